// TdmCommonGraphics::DrawFigure: rectangles and ellipses in three styles.
#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/Bezier.h"
#include "engine/CommonGraphics.h"
#include "engine/Exception.h"
#include "engine/Guarded.h"
#include "engine/Scanline.h"

namespace {

// Draws the shape of box in colour: a rectangle as an exact opaque fill of its columns
// and rows, an ellipse from its Bezier outline. Returns the rectangle touched.
TRect DrawShape(TBitmap32& bitmap, const TRect& box, bool isEllipse, TColor32 color) {
  if (!isEllipse) {
    bitmap.FillRect(box, color);
    return Intersect(box, bitmap.BoundsRect());
  }
  return DrawEllipse(bitmap, ToFixedRect(box), color);
}

std::int32_t ClampToInt32(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Where drawing the shape of box can touch: the antialiased edge of an ellipse reaches
// one pixel beyond its box.
TRect ShapeBounds(const TBitmap32& bitmap, const TRect& box, bool isEllipse) {
  const std::int64_t m = isEllipse ? 1 : 0;
  return Intersect(TRect{ClampToInt32(box.Left - m), ClampToInt32(box.Top - m), ClampToInt32(box.Right + m),
                         ClampToInt32(box.Bottom + m)},
                   bitmap.BoundsRect());
}

// Within area: the colour channels of dst move towards the layer's by the layer's alpha
// a, each dst + (layer - dst) * a / 255; dst's alpha stays.
void BlendFillOver(TBitmap32& dst, const TBitmap32& layer, const TRect& area) {
  using TBytes = std::uint8_t __attribute__((vector_size(16)));
  using TWords = std::uint32_t __attribute__((vector_size(16)));
  using TWide = std::uint16_t __attribute__((vector_size(32)));
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const TColor32* l = layer.Row(y).data();
    TColor32* d = dst.Row(y).data();
    std::int32_t x = area.Left;
    for (; x + 4 <= area.Right; x += 4) {  // four pixels, sixteen channels at a time
      TWords lv;
      TBytes lb, db, ab;
      std::memcpy(&lv, l + x, 16);
      std::memcpy(&lb, l + x, 16);
      std::memcpy(&db, d + x, 16);
      // Each pixel's alpha in its three colour bytes, 0 in its alpha byte (which so
      // keeps dst's value).
      TWords a = lv >> 24;
      a = a | (a << 8) | (a << 16);
      std::memcpy(&ab, &a, 16);
      TWide w = __builtin_convertvector(ab, TWide);
      w = w + (w >> 7);  // 0..255 to 0..256
      const TWide out = (__builtin_convertvector(db, TWide) * (256 - w) + __builtin_convertvector(lb, TWide) * w) >> 8;
      const TBytes ob = __builtin_convertvector(out, TBytes);
      std::memcpy(d + x, &ob, 16);
    }
    for (; x < area.Right; ++x)
      d[x] = (LerpColor(d[x], l[x], AlphaComponent(l[x])) & 0x00FFFFFFu) | (d[x] & 0xFF000000u);
  }
}

}  // namespace

TRect TdmCommonGraphics::DrawFigure(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TBitmap32& dst,
                                    TBitmap32& mask, bool isEllipse, std::int32_t penWidth, std::uint8_t style,
                                    const TTexture& primary, const TTexture& secondary, TDirtyArea* dirty) {
  TRect touched;
  Guarded(u"TdmCommonGraphics.DrawFigure()", [&] {
    TDirtyArea knownArea;
    const TDirtyArea* known = TakeDirty(dirty, knownArea, dst, mask);
    if (x1 == x2 || y1 == y2) {
      if (known)
        dst.FillRect(known->Dst, clTransparent32);
      else
        dst.Clear(clTransparent32);
      dst.Changed();
      if (known) *dirty = {TRect{}, known->Mask};
      return;
    }
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const TTexture* border = &primary;
    const TTexture* fill = &secondary;
    // Too thick a border leaves no inside: the figure is one shape in the border's source.
    const std::int64_t twice = 2 * std::int64_t(penWidth);
    if ((style == 1 || style == 2) && (twice >= std::int64_t(x2) - x1 || twice >= std::int64_t(y2) - y1)) {
      style = 0;
      std::swap(border, fill);
    }
    if (mask.Width() != dst.Width() || mask.Height() != dst.Height())
      throw Exception(u"The mask and the output differ in size");
    const TRect outer{x1, y1, x2, y2};
    const TRect inner{ClampToInt32(std::int64_t(x1) + penWidth), ClampToInt32(std::int64_t(y1) + penWidth),
                      ClampToInt32(std::int64_t(x2) - penWidth), ClampToInt32(std::int64_t(y2) - penWidth)};
    // Nothing outside the outer shape's reach can become visible.
    const TRect area = ShapeBounds(dst, outer, isEllipse);
    const TRect* maskKnown = known ? &known->Mask : nullptr;
    const TRect* dstKnown = known ? &known->Dst : nullptr;

    // The mask is cleared in two steps: outside the figure's reach only what may not be
    // black yet is written.
    auto clearMask = [&] {
      ClearOutside(mask, area, clBlack32, maskKnown);
      mask.FillRect(area, clBlack32);
    };
    if (style != 2) {
      // A rectangle's white fill covers its whole area anyway.
      if (isEllipse)
        clearMask();
      else
        ClearOutside(mask, area, clBlack32, maskKnown);
      touched = DrawShape(mask, outer, isEllipse, clWhite32);
      if (style != 0) DrawShape(mask, inner, isEllipse, clBlack32);
      mask.Changed();
      ClearOutside(dst, area, clTransparent32, dstKnown);
      PaintThroughMask(dst, mask, style == 0 ? *fill : *border, area);
      if (known) *dirty = {area, area};
      return;
    }

    TImage32* image = OffscreenImage();
    TBitmap32* layer = OffscreenLayerBitmap();
    if (!image || !layer || layer->Width() != dst.Width() || layer->Height() != dst.Height())
      throw Exception(u"The off-screen image is missing or not the picture's size");
    struct TEndUpdate {
      TBitmap32& b;
      ~TEndUpdate() { b.EndUpdate(); }
    };
    if (!isEllipse && !(!fill->IsColor && fill->Bitmap.Empty())) {
      // A rectangle's shapes are exact: the mask is white over all of it, the fill shows
      // opaque inside the inner one (what the layer blended at full alpha gives), the
      // border in the ring around it.
      ClearOutside(mask, area, clBlack32, maskKnown);
      touched = DrawShape(mask, outer, false, clWhite32);
      mask.Changed();
      const TRect fillArea = Intersect(inner, area);
      {
        dst.BeginUpdate();
        TEndUpdate endUpdate{dst};
        ClearOutside(dst, area, clTransparent32, dstKnown);
        for (const TRect& band : BandsOutside(area, fillArea)) PaintThroughMask(dst, mask, *border, band);
        PaintThroughMask(dst, mask, *fill, fillArea);
      }
      dst.Changed();
      if (known) *dirty = {area, area};
      return;
    }
    // The fill cut to the inner shape goes on the off-screen layer; the border source
    // through the outer shape into dst; then the layer over dst within the inner shape
    // (outside it the layer's alpha is 0 and would leave dst as it is).
    clearMask();
    const TRect innerTouched = DrawShape(mask, inner, isEllipse, clWhite32);
    const TRect fillArea = Intersect(innerTouched, area);
    mask.Changed();
    PaintThroughMask(*layer, mask, *fill, fillArea);
    mask.FillRect(innerTouched, clBlack32);  // all black again
    touched = DrawShape(mask, outer, isEllipse, clWhite32);
    mask.Changed();
    {
      dst.BeginUpdate();
      TEndUpdate endUpdate{dst};
      ClearOutside(dst, area, clTransparent32, dstKnown);
      PaintThroughMask(dst, mask, *border, area);
      BlendFillOver(dst, *layer, fillArea);
    }
    dst.Changed();
    if (known) *dirty = {area, area};
  });
  return touched;
}
