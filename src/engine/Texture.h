#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Bitmap32.h"

using TBitmap32List = std::vector<TBitmap32>;

// A paint source: a plain colour, or a private copy of one of the engine's textures,
// tiled from the picture's top-left corner.
class TTexture {
 public:
  bool IsColor = true;
  TColor32 Color = 0x00000000u;  // kept while the source is a texture
  TBitmap32 Bitmap;              // the texture's pixels (empty for a colour)
  std::int32_t TextureIndex = -1;

  void SetColor(TColor32 c);
  // Index into a texture list (the engine's lTextures); out of range changes nothing.
  void SetTextureIndex(std::int32_t i, const TBitmap32List& textures);
  // Copies source pixel for pixel; IsColor becomes false even when the copy throws.
  void AssignTexture(const TBitmap32& source);
  void SetIsColor(bool b) { IsColor = b; }

  // Six-character token of the drawing commands: "BBGGRR" (a Windows colour value in
  // hexadecimal) or "T" + index digits + the colour digits, cut to six.
  std::u16string ToText() const;
  // Reads a token; shorter than six characters: no change; an unreadable colour: white;
  // a texture token with an unreadable or unknown index (in textures): no change.
  void FromText(std::u16string_view s, const TBitmap32List& textures);
};
