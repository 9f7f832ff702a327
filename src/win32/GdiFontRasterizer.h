#pragma once
#include <cstdint>
#include <string>

#include "engine/FontRasterizer.h"

// Text on Windows: GDI with NONANTIALIASED_QUALITY, so glyphs come out aliased whatever
// the system's font smoothing; the height is the point size at the screen's dots per
// inch, as the board's font would be. Keeps one memory DC, the last font and a DIB
// section that grows as needed.
class GdiFontRasterizer : public FontRasterizer {
 public:
  GdiFontRasterizer();  // throws Exception when no memory DC can be made
  ~GdiFontRasterizer() override;
  GdiFontRasterizer(const GdiFontRasterizer&) = delete;
  GdiFontRasterizer& operator=(const GdiFontRasterizer&) = delete;

  TTextExtent MeasureText(const TFont32& font, std::u16string_view text) override;
  void RenderText(const TFont32& font, std::u16string_view text, TBitmap32& target, std::int32_t x,
                  std::int32_t y) override;

 private:
  void SelectFont(const TFont32& font);
  void EnsureCanvas(std::int32_t width, std::int32_t height);

  void* dc_ = nullptr;    // HDC
  void* font_ = nullptr;  // HFONT selected into dc_
  void* oldFont_ = nullptr;
  TFont32 fontKey_;
  void* canvas_ = nullptr;  // HBITMAP, 32-bit top-down DIB section
  void* oldCanvas_ = nullptr;
  std::uint32_t* canvasBits_ = nullptr;
  std::int32_t canvasWidth_ = 0;
  std::int32_t canvasHeight_ = 0;
};
