// TdmCommonGraphics::DrawText: the text tool.
#include "engine/CommonGraphics.h"
#include "engine/Exception.h"
#include "engine/Guarded.h"
#include "engine/Scanline.h"
#include "engine/Text.h"

// Renders the text into the blackened mask, paints source through it into dst and returns the
// rectangle drawn, caret included.
TRect TdmCommonGraphics::DrawText(std::int32_t x, std::int32_t y, TBitmap32& dst, TBitmap32& mask,
                                  const std::u16string& text, const TTexture& source, bool showCaret,
                                  TDirtyArea* dirty) {
  TRect touched;
  Guarded(u"TdmCommonGraphics.DrawText()", [&] {
    TDirtyArea knownArea;
    const TDirtyArea* known = TakeDirty(dirty, knownArea, dst, mask);
    TRect maskDirty = known ? known->Mask : mask.BoundsRect();
    if (text.empty()) {
      if (known)
        dst.FillRect(known->Dst, clTransparent32);
      else
        dst.Clear(clTransparent32);
      if (!showCaret) {  // the mask is not touched
        // dst is all transparent now, so its area is empty, while the mask keeps the area it came
        // with.
        if (known) *dirty = {TRect{}, maskDirty};
        return dst.Changed();
      }
    }
    if (!fontRasterizer_) throw Exception(u"No font rasteriser");
    std::int32_t w = 0, h = 0;
    if (text.empty()) {
      // w stays 0, so the paint step is skipped and the caret stands at x itself.
      h = CaretTextHeight(*fontRasterizer_, dst.Font);
    } else {
      if (mask.Width() != dst.Width() || mask.Height() != dst.Height())
        throw Exception(u"The mask and the output differ in size");
      // Only the text's block can become visible: outside it the mask and dst are
      // cleared (without a TDirtyArea, at the cost of a read where they already are).
      mask.Font = dst.Font;
      const TTextExtent size = TextBlockSize(*fontRasterizer_, mask.Font, text);
      // Cut to the picture: at x 90, text 20 wide on a mask 100 wide leaves columns 90 to 99.
      const TRect block = Intersect(TRect{x, y, x + size.Width, y + size.Height}, mask.BoundsRect());
      ClearOutside(mask, block, clBlack32, known ? &known->Mask : nullptr);
      mask.FillRect(block, clBlack32);
      maskDirty = block;
      const TTextBlock drawn = RenderTextSupersampled(*fontRasterizer_, mask.Font, text, mask, x, y);
      w = drawn.Width;
      h = drawn.Height;
      touched = drawn.Touched;
      mask.Changed();
      ClearOutside(dst, touched, clTransparent32, known ? &known->Dst : nullptr);
    }
    if (w > 0) PaintThroughMask(dst, mask, source, touched);
    // The caret goes into dst alone, after the text; joining its rectangle to touched lets the
    // next call clear it through dirty.
    if (showCaret) touched = Union(touched, DrawCaret(dst, x + w, y, h));
    dst.Changed();
    if (known) *dirty = {touched, maskDirty};
  });
  return touched;
}

// Gives the height DrawText uses for the caret of an empty text, but 0 where DrawText would throw
// for want of a rasteriser.
std::int32_t TdmCommonGraphics::TextLineHeight(const TFont32& font) {
  return fontRasterizer_ ? CaretTextHeight(*fontRasterizer_, font) : 0;
}
