#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/FontRasterizer.h"
#include "headless/GlyphCache.h"

// Text natively: FreeType glyphs in monochrome, faces found through fontconfig. The
// board's nine font names are mapped to Debian's free stand-ins (Arial to Liberation
// Sans, and so on), the same ones the Wine test prefix substitutes, so native and Wine
// text have alike measures. Sizes are points at 96 dots per inch.
class FreeTypeFontRasterizer : public FontRasterizer {
 public:
  // Rasterised glyphs are kept up to glyphCacheBytes, the least recently used dropped
  // first. Throws Exception when FreeType cannot start.
  explicit FreeTypeFontRasterizer(std::size_t glyphCacheBytes = TGlyphCache::kDefaultBudget);
  ~FreeTypeFontRasterizer() override;
  FreeTypeFontRasterizer(const FreeTypeFontRasterizer&) = delete;
  FreeTypeFontRasterizer& operator=(const FreeTypeFontRasterizer&) = delete;

  TTextExtent MeasureText(const TFont32& font, std::u16string_view text) override;
  void RenderText(const TFont32& font, std::u16string_view text, TBitmap32& target, std::int32_t x,
                  std::int32_t y) override;

  // The family asked of fontconfig for a font name (names outside the list as they are).
  static std::string StandInFamily(std::u16string_view name);
  // The family of the face actually used for font.
  std::string FaceFamily(const TFont32& font);
  // What the kept glyphs take, within the budget given at construction.
  std::size_t GlyphCacheBytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
