#pragma once
#include <cstdint>
#include <string_view>

#include "engine/Bitmap32.h"

struct TTextExtent {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  friend bool operator==(const TTextExtent&, const TTextExtent&) = default;
};

// Text rasterising, one line at a time, aliased (no font smoothing): GDI on Windows,
// FreeType natively. font.Size is in points at the screen's resolution; name, bold,
// italic and underline are honoured (font.Color is not: the engine draws coverage).
class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // Advance width of the line and the font's line height, in pixels.
  virtual TTextExtent MeasureText(const TFont32& font, std::u16string_view text) = 0;
  // Draws the line in opaque white with the top-left corner of its box at (x, y),
  // clipped to target; pixels the glyphs do not cover stay as they were.
  virtual void RenderText(const TFont32& font, std::u16string_view text, TBitmap32& target, std::int32_t x,
                          std::int32_t y) = 0;
};
