/*
 * Switches a paint source between a plain colour and a copied texture, and turns its state into a
 * short token and back. SetTextureIndex copies through AssignTexture, which leaves the index
 * alone, and SetColor drops the index again. FromText looks at the first character to choose which
 * of the two setters runs.
 */
#include "engine/Texture.h"

namespace {

// Value of a run of hexadecimal digits (either case), or -1 when any is not one.
std::int64_t HexValue(std::u16string_view s) {
  if (s.empty()) return -1;
  std::int64_t v = 0;
  for (char16_t ch : s) {
    int d;
    if (ch >= u'0' && ch <= u'9')
      d = ch - u'0';
    else if (ch >= u'A' && ch <= u'F')
      d = ch - u'A' + 10;
    else if (ch >= u'a' && ch <= u'f')
      d = ch - u'a' + 10;
    else
      return -1;
    v = v * 16 + d;
  }
  return v;
}

std::u16string Hex(std::uint32_t v, int minDigits) {
  static constexpr char16_t digits[] = u"0123456789ABCDEF";
  char16_t buffer[8];
  int n = 0;
  do {
    buffer[7 - n++] = digits[v & 15];
    v >>= 4;
  } while (v != 0);
  while (n < minDigits && n < 8) buffer[7 - n++] = u'0';
  return std::u16string(buffer + 8 - n, buffer + 8);
}

}  // namespace

void TTexture::SetColor(TColor32 c) {
  Color = c;
  TextureIndex = -1;
  IsColor = true;
}

void TTexture::SetTextureIndex(std::int32_t i, const TBitmap32List& textures) {
  if (i < 0 || i >= static_cast<std::int32_t>(textures.size())) return;
  AssignTexture(textures[std::size_t(i)]);
  // Set after the copy, so a copy that throws leaves the old index.
  TextureIndex = i;
}

void TTexture::AssignTexture(const TBitmap32& source) {
  struct Finally {
    TTexture& t;
    ~Finally() {
      t.Bitmap.EndUpdate();
      t.IsColor = false;
    }
  };
  Bitmap.BeginUpdate();
  // Declared after BeginUpdate, so its destructor pairs that call with EndUpdate on a throw too.
  Finally done{*this};
  Bitmap.SetPixels(source);
}

std::u16string TTexture::ToText() const {
  const std::uint32_t windowsColor =
      (TColor32(BlueComponent(Color)) << 16) | (TColor32(GreenComponent(Color)) << 8) | RedComponent(Color);
  // Red FF, green 80, blue 00 give 0x0080FF, padded to "0080FF".
  std::u16string colour = Hex(windowsColor, 6);
  if (TextureIndex < 0) return colour;
  std::u16string token(1, u'T');
  token.append(Hex(static_cast<std::uint32_t>(TextureIndex), 2));
  token.append(colour);
  // Index 3 with colour 0080FF makes "T030080FF", cut to "T03008".
  token.resize(6);
  return token;
}

void TTexture::FromText(std::u16string_view s, const TBitmap32List& textures) {
  if (s.size() < 6) return;
  s = s.substr(0, 6);
  if (s[0] == u'T') {
    // Unreadable digits arrive as -1, which the range check in SetTextureIndex turns away.
    SetTextureIndex(static_cast<std::int32_t>(HexValue(s.substr(1, 2))), textures);
    return;
  }
  std::int64_t v = HexValue(s);
  if (v < 0) v = 0xFFFFFF;
  const auto w = static_cast<std::uint32_t>(v);
  SetColor(
      Color32(static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w >> 16)));
}
