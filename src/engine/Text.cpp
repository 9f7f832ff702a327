/*
 * Measures a line of text, draws it smoothed in white onto a bitmap, and draws a two-column caret.
 * Measuring and drawing take their size from the same double-size work area, so both give the same
 * block for the same font and text. Drawing rasterises into one work bitmap that all calls share,
 * so two threads must not draw text at once.
 */
#include "engine/Text.h"

#include <algorithm>
#include <string>

#include "engine/Blend.h"

namespace {

// The double-size work bitmap, reused from key press to key press.
TBitmap32& WorkBitmap() {
  static TBitmap32 work;
  return work;
}

}  // namespace

namespace {

TFont32 Doubled(const TFont32& font) {
  TFont32 doubled = font;
  doubled.Size = font.Size * 2;
  return doubled;
}

// The clamp and the added 2 keep both sides at 2 or more, so a halved block is at least 1 x 1. An
// extent of 101 x 40 gives 103 x 42 here and a block of 51 x 21.
TTextExtent DoubleSizeWorkArea(FontRasterizer& rasterizer, const TFont32& doubled, std::u16string_view text) {
  std::u16string withSpace(text);
  withSpace += u' ';
  const TTextExtent extent = rasterizer.MeasureText(doubled, withSpace);
  return {std::max(extent.Width, 0) + 2, std::max(extent.Height, 0) + 2};
}

}  // namespace

TTextExtent TextBlockSize(FontRasterizer& rasterizer, const TFont32& font, std::u16string_view text) {
  const TTextExtent work = DoubleSizeWorkArea(rasterizer, Doubled(font), text);
  return {work.Width / 2, work.Height / 2};
}

TTextBlock RenderTextSupersampled(FontRasterizer& rasterizer, const TFont32& font, std::u16string_view text,
                                  TBitmap32& target, std::int32_t x, std::int32_t y) {
  const TFont32 doubled = Doubled(font);
  const TTextExtent area = DoubleSizeWorkArea(rasterizer, doubled, text);
  const std::int32_t w2 = area.Width, h2 = area.Height;

  TTextBlock block;
  block.Width = w2 / 2;
  block.Height = h2 / 2;
  const TRect dest = Intersect(TRect{x, y, x + block.Width, y + block.Height}, target.BoundsRect());
  // Off the target, the block still reports its full size, with Touched left at its default.
  if (dest.IsEmpty()) return block;

  // Only the part of the double-size line that lands on the target is rasterised: a long
  // line at a large size would otherwise cost seconds for pixels nobody sees.
  const std::int32_t offsetX = 2 * (dest.Left - x), offsetY = 2 * (dest.Top - y);
  TBitmap32& work = WorkBitmap();
  work.SetSize(2 * dest.Width(), 2 * dest.Height(), clTransparent32);
  // The negative offset puts the first visible pixel at the work bitmap's origin: with x = -5 and
  // dest.Left = 0, the text is drawn from -10.
  rasterizer.RenderText(doubled, text, work, -offsetX, -offsetY);

  for (std::int32_t ty = dest.Top; ty < dest.Bottom; ++ty) {
    const std::int32_t by = ty - dest.Top;
    const TColor32* r0 = work.Row(2 * by).data();
    const TColor32* r1 = work.Row(2 * by + 1).data();
    TColor32* out = target.Row(ty).data();
    for (std::int32_t tx = dest.Left; tx < dest.Right; ++tx) {
      const std::int32_t bx = 2 * (tx - dest.Left);
      // The sum is at most 1020, so the average fits 0 to 255; one full pixel of four gives 63.
      const std::uint32_t a =
          (BlueComponent(r0[bx]) + BlueComponent(r0[bx + 1]) + BlueComponent(r1[bx]) + BlueComponent(r1[bx + 1])) / 4;
      if (a != 0) out[tx] = BlendPixel(out[tx], clWhite32, a);
    }
  }
  block.Touched = dest;
  return block;
}

std::int32_t CaretTextHeight(FontRasterizer& rasterizer, const TFont32& font) {
  return rasterizer.MeasureText(font, u"_|").Height;
}

TRect DrawCaret(TBitmap32& target, std::int32_t x, std::int32_t y, std::int32_t h) {
  // Rows y to y + h, both ends included.
  const TRect black = Intersect(TRect{x, y, x + 1, y + h + 1}, target.BoundsRect());
  // Each column is clipped on its own: at x = -1 only the white one is drawn.
  const TRect white = Intersect(TRect{x + 1, y, x + 2, y + h + 1}, target.BoundsRect());
  target.FillRect(black, clBlack32);
  target.FillRect(white, clWhite32);
  return Union(black, white);
}
