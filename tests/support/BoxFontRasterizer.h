#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Bitmap32.h"
#include "engine/FontRasterizer.h"

// Text as boxes: every character a solid block, so text commands draw the same natively
// and under Wine without real fonts. Records the fonts it was asked to draw in.
class BoxFontRasterizer : public FontRasterizer {
 public:
  std::vector<TFont32> fonts;
  TTextExtent MeasureText(const TFont32& font, std::u16string_view text) override {
    return {std::int32_t(text.size()) * font.Size / 2, font.Size};
  }
  void RenderText(const TFont32& font, std::u16string_view text, TBitmap32& target, std::int32_t x,
                  std::int32_t y) override {
    fonts.push_back(font);
    const std::int32_t w = font.Size / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::int32_t left = x + std::int32_t(i) * w;
      target.FillRect({left, y + 1, left + w - 1, y + font.Size - 1}, clWhite32);
    }
  }
};
