// TdmCommonGraphics::DrawText: the text tool.
#include "engine/CommonGraphics.h"
#include "engine/Exception.h"
#include "engine/Guarded.h"
#include "engine/Text.h"

TRect TdmCommonGraphics::DrawText(std::int32_t x, std::int32_t y, TBitmap32& dst, TBitmap32& mask,
                                  const std::u16string& text, const TTexture& source, bool showCaret) {
  TRect touched;
  Guarded(u"TdmCommonGraphics.DrawText()", [&] {
    if (text.empty()) {
      dst.Clear(clTransparent32);
      if (!showCaret) return dst.Changed();  // the mask is not touched
    }
    if (!fontRasterizer_) throw Exception(u"No font rasteriser");
    std::int32_t w = 0, h = 0;
    if (text.empty()) {
      h = CaretTextHeight(*fontRasterizer_, dst.Font);
    } else {
      mask.Clear(clBlack32);
      mask.Font = dst.Font;
      const TTextBlock block = RenderTextSupersampled(*fontRasterizer_, mask.Font, text, mask, x, y);
      w = block.Width;
      h = block.Height;
      touched = block.Touched;
      mask.Changed();
    }
    if (w > 0) PaintThroughMask(dst, mask, source);
    if (showCaret) touched = Union(touched, DrawCaret(dst, x + w, y, h));
    dst.Changed();
  });
  return touched;
}
