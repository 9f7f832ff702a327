/*
 * Measures and draws one line of text with monochrome glyphs. Both public text calls take the same
 * path: FaceFor finds or opens the face and sets it to the font's size, then Glyph supplies each
 * code point from the cache or rasterises it. Because they add up the same rounded advances, the
 * drawn width equals the measured one. Faces stay open as long as the rasterizer lives, and a
 * face's metrics belong to the size it was last set to, so FaceFor has to run before Glyph or any
 * use of them.
 */
#include "headless/FreeTypeFontRasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/Exception.h"
#include "engine/TextCodec.h"
#include "headless/GlyphCache.h"

namespace {

constexpr int kScreenDpi = 96;

std::string Lower(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out += c < 128 ? char(c >= 'A' && c <= 'Z' ? c + 32 : c) : '?';
  return out;
}

// Code points of UTF-16 text; a lone surrogate stands for itself.
std::vector<char32_t> CodePoints(std::u16string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
  return out;
}

// An opened face with its line metrics in pixels. They are meaningful only once PixelSize is not
// 0, since Open leaves them unset and SetPixelSize fills them in.
struct TFace {
  FT_Face Face = nullptr;
  bool SynthBold = false;
  bool SynthItalic = false;
  std::string Family;
  std::int32_t PixelSize = 0;  // the size the face is set to now
  std::int32_t Ascent = 0, Descent = 0, UnderlineTop = 0, UnderlineHeight = 1;
  std::uint32_t Id = 0;  // the face's part of its glyphs' keys
};

}  // namespace

struct FreeTypeFontRasterizer::Impl {
  explicit Impl(std::size_t glyphBudget) : glyphs(glyphBudget) {}

  FT_Library library = nullptr;
  std::map<std::tuple<std::string, bool, bool>, TFace> faces;
  TGlyphCache glyphs;  // keys: face id, pixel size, code point

  ~Impl() {
    // Faces go first: FT_Done_FreeType destroys the library's remaining faces itself, and closing
    // them afterwards would touch freed memory.
    for (auto& [key, face] : faces)
      if (face.Face) FT_Done_Face(face.Face);
    if (library) FT_Done_FreeType(library);
  }

  TFace& FaceFor(const TFont32& font) {
    const std::string family = StandInFamily(font.Name);
    const auto key = std::make_tuple(family, font.Bold, font.Italic);
    auto it = faces.find(key);
    if (it == faces.end()) {
      it = faces.emplace(key, Open(family, font.Bold, font.Italic)).first;
      // The count after insertion: the first face gets 1, the next 2. Faces are not removed, so an
      // id is not reused and cached glyphs cannot be mixed up.
      it->second.Id = std::uint32_t(faces.size());
    }
    TFace& face = it->second;
    // Points to pixels, rounded to the nearest: size 8 gives (768 + 36) / 72 = 11, size 10 gives
    // 13. Sizes below 1 count as 1.
    SetPixelSize(face, std::max(1, (std::max(font.Size, 1) * kScreenDpi + 36) / 72));
    return face;
  }

  // Asks fontconfig for the closest match, which may be another family or lack the wanted weight
  // or slant, so the match's own values are read back. Throws when nothing matches or the file
  // does not open.
  TFace Open(const std::string& family, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) throw Exception(u"No font found");
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    TFace face;
    face.Family = matchedFamily ? reinterpret_cast<const char*>(matchedFamily) : family;
    // file and matchedFamily point into match, so it is destroyed only after the family is copied
    // and the face opened. A match without a file counts as an error.
    const FT_Error error = file ? FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face.Face) : 1;
    FcPatternDestroy(match);
    if (error) throw Exception(u"Cannot open the font");
    // What the family lacks is made up from the regular face, as GDI does.
    face.SynthBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    // Only an upright match is sheared; an oblique one is slanted already.
    face.SynthItalic = italic && slant == FC_SLANT_ROMAN;
    return face;
  }

  static void SetPixelSize(TFace& face, std::int32_t pixels) {
    // One face serves several sizes in turn, so the metrics are worked out again only when the
    // size changes.
    if (face.PixelSize == pixels) return;
    if (FT_Set_Pixel_Sizes(face.Face, 0, FT_UInt(pixels))) throw Exception(u"Cannot size the font");
    face.PixelSize = pixels;
    const FT_Face f = face.Face;
    const double scale = double(pixels) / f->units_per_EM;
    // Line height like GDI's: the Windows ascent and descent of the OS/2 table.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      // With 2048 units per em, an ascent of 1854 at 13 pixels is 11.77, rounded to 12.
      face.Ascent = std::int32_t(std::lround(os2->usWinAscent * scale));
      face.Descent = std::int32_t(std::lround(os2->usWinDescent * scale));
    } else {
      // FreeType's metrics are in 64ths of a pixel, here rounded up: 705 becomes 12. The descender
      // is negative below the baseline, hence the sign change.
      face.Ascent = std::int32_t((f->size->metrics.ascender + 63) >> 6);
      face.Descent = std::int32_t((-f->size->metrics.descender + 63) >> 6);
    }
    face.UnderlineHeight = std::max(1, std::int32_t(std::lround(f->underline_thickness * scale)));
    // underline_position is the middle of the stroke, negative below the baseline. It is put at
    // least one pixel down, then half the thickness is taken off to get the top edge.
    face.UnderlineTop =
        face.Ascent + std::max(1, std::int32_t(std::lround(-f->underline_position * scale))) - face.UnderlineHeight / 2;
    // Keeps the underline inside the line height that MeasureText reports.
    face.UnderlineTop = std::min(face.UnderlineTop, face.Ascent + face.Descent - face.UnderlineHeight);
  }

  // The reference lasts until the next glyph is added, so callers finish with one before asking
  // for another. A character that fails to load is cached as an empty glyph with no advance and is
  // not tried again; one that only fails to render keeps its advance.
  const TGlyph& Glyph(TFace& face, char32_t c) {
    const TGlyphKey key{face.Id, face.PixelSize, c};
    if (const TGlyph* held = glyphs.Find(key)) return *held;
    TGlyph glyph;
    const FT_Face f = face.Face;
    // Embedded bitmaps are refused because the shear and the emboldening below need an outline.
    if (FT_Load_Char(f, c, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) == 0) {
      FT_GlyphSlot slot = f->glyph;
      FT_Pos advance = slot->advance.x;
      if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (face.SynthItalic) {
          FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
          FT_Outline_Transform(&slot->outline, &shear);
        }
        if (face.SynthBold) {
          // A 24th of the em height, but at least one pixel (64): at 13 pixels 832 / 24 = 34 is
          // raised to 64, at 48 pixels it is 128, two pixels.
          const FT_Pos strength = std::max<FT_Pos>(64, FT_MulFix(f->units_per_EM, f->size->metrics.y_scale) / 24);
          FT_Outline_Embolden(&slot->outline, strength);
          advance += strength;
        }
      }
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        glyph.Left = slot->bitmap_left;
        glyph.Top = slot->bitmap_top;
        glyph.Width = std::int32_t(bm.width);
        glyph.Height = std::int32_t(bm.rows);
        glyph.Bits.resize(std::size_t(glyph.Width) * glyph.Height);
        for (std::int32_t y = 0; y < glyph.Height; ++y) {
          // Rows are pitch bytes apart, not Width, and hold eight pixels a byte with the leftmost
          // in the high bit: x = 10 is bit 5 of byte 1.
          const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
          for (std::int32_t x = 0; x < glyph.Width; ++x)
            glyph.Bits[std::size_t(y) * glyph.Width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
      }
      glyph.Advance = std::int32_t((advance + 32) >> 6);
    }
    return glyphs.Add(key, std::move(glyph));
  }
};

FreeTypeFontRasterizer::FreeTypeFontRasterizer(std::size_t glyphCacheBytes)
    : impl_(std::make_unique<Impl>(glyphCacheBytes)) {
  if (FT_Init_FreeType(&impl_->library)) throw Exception(u"FreeType cannot start");
  FcInit();
}

// Defined here because unique_ptr can destroy Impl only where the type is complete.
FreeTypeFontRasterizer::~FreeTypeFontRasterizer() = default;

std::string FreeTypeFontRasterizer::StandInFamily(std::u16string_view name) {
  static const std::map<std::string, std::string> standIns = {{"arial", "Liberation Sans"},
                                                              {"comic sans ms", "Comic Neue"},
                                                              {"courier new", "Liberation Mono"},
                                                              {"garamond", "EB Garamond"},
                                                              {"microsoft sans serif", "DejaVu Sans"},
                                                              {"tahoma", "DejaVu Sans"},
                                                              {"times new roman", "Liberation Serif"},
                                                              {"trebuchet ms", "DejaVu Sans"},
                                                              {"verdana", "DejaVu Sans"}};
  const auto it = standIns.find(Lower(name));
  return it != standIns.end() ? it->second : Utf16ToUtf8(name);
}

std::size_t FreeTypeFontRasterizer::GlyphCacheBytes() const {
  return impl_->glyphs.Bytes();
}

std::string FreeTypeFontRasterizer::FaceFamily(const TFont32& font) {
  return impl_->FaceFor(font).Family;
}

// The height is that of the font's line, whatever the text, so empty text measures 0 wide but a
// full line high.
TTextExtent FreeTypeFontRasterizer::MeasureText(const TFont32& font, std::u16string_view text) {
  TFace& face = impl_->FaceFor(font);
  std::int32_t width = 0;
  for (char32_t c : CodePoints(text)) width += impl_->Glyph(face, c).Advance;
  return {width, face.Ascent + face.Descent};
}

// x and y are the top left of the line, not the baseline. Only ink pixels are written, in white,
// so the target's other pixels stay as they were.
void FreeTypeFontRasterizer::RenderText(const TFont32& font, std::u16string_view text, TBitmap32& target,
                                        std::int32_t x, std::int32_t y) {
  TFace& face = impl_->FaceFor(font);
  const std::int32_t baseline = y + face.Ascent;
  std::int32_t pen = x;
  for (char32_t c : CodePoints(text)) {
    const TGlyph& g = impl_->Glyph(face, c);
    const std::int32_t left = pen + g.Left, top = baseline - g.Top;
    const TRect area = Intersect(TRect{left, top, left + g.Width, top + g.Height}, target.BoundsRect());
    for (std::int32_t ty = area.Top; ty < area.Bottom; ++ty) {
      // Starts at the first visible row of the glyph: when the target's top edge cuts off three
      // rows, ty - top begins at 3.
      const std::uint8_t* bits = g.Bits.data() + std::size_t(ty - top) * g.Width;
      TColor32* row = target.Row(ty).data();
      for (std::int32_t tx = area.Left; tx < area.Right; ++tx)
        if (bits[tx - left]) row[tx] = clWhite32;
    }
    pen += g.Advance;
  }
  if (font.Underline && pen > x)
    target.FillRect({x, y + face.UnderlineTop, pen, y + face.UnderlineTop + face.UnderlineHeight}, clWhite32);
}
