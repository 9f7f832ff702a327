#pragma once
#include <cstdint>
#include <string_view>

#include "engine/Bitmap32.h"
#include "engine/FontRasterizer.h"

struct TTextBlock {
  std::int32_t Width = 0;  // block size: the text plus one space
  std::int32_t Height = 0;
  TRect Touched;  // the part of the target written
};

// The block of a line: half of (W2 + 2) x (H2 + 2), rounded down, with W2 x H2 the
// extent of the text followed by one space at twice the font's size.
TTextExtent TextBlockSize(FontRasterizer& rasterizer, const TFont32& font, std::u16string_view text);

// Draws text in white onto target at (x, y), blended by its coverage, smoothed by
// 2 x 2 supersampling: the line is rasterised aliased at twice the font's size into a
// block of (W2 + 2) x (H2 + 2), W2 x H2 the double-size extent of the text followed by
// one space; each target pixel takes the average blue of its 2 x 2 as alpha.
TTextBlock RenderTextSupersampled(FontRasterizer& rasterizer, const TFont32& font, std::u16string_view text,
                                  TBitmap32& target, std::int32_t x, std::int32_t y);

// Height of "_|" in font: the caret's height for an empty line.
std::int32_t CaretTextHeight(FontRasterizer& rasterizer, const TFont32& font);

// The caret of the text preview: a line in opaque black at column x and one in opaque
// white at x + 1, rows y to y + h inclusive, written without blending, clipped.
TRect DrawCaret(TBitmap32& target, std::int32_t x, std::int32_t y, std::int32_t h);
