// TdmCommonGraphics::DrawFigure: rectangles and ellipses in three styles.
#include <algorithm>
#include <utility>

#include "engine/Bezier.h"
#include "engine/CommonGraphics.h"
#include "engine/Exception.h"
#include "engine/FigureRows.h"
#include "engine/Guarded.h"
#include "engine/PaintMask.h"
#include "engine/Polygon.h"
#include "engine/Scanline.h"
#include "engine/Simd.h"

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

#if PICTAVO_HAVE_SSE2
// Two pixels as 16-bit lanes: (d * (256 - w) + l * w) >> 8, w the alpha bytes scaled to
// 0..256.
PICTAVO_SSE2 inline __m128i LerpLanes(__m128i aBytes, __m128i lBytes, __m128i dBytes) {
  const __m128i w = _mm_add_epi16(aBytes, _mm_srli_epi16(aBytes, 7));
  const __m128i sum =
      _mm_add_epi16(_mm_mullo_epi16(dBytes, _mm_sub_epi16(_mm_set1_epi16(256), w)), _mm_mullo_epi16(lBytes, w));
  return _mm_srli_epi16(sum, 8);
}

// Four pixels at a time, each channel as a 16-bit lane: (d * (256 - w) + l * w) >> 8 with
// w the layer's alpha scaled to 0..256 in the colour lanes and 0 in the alpha lane (which
// so keeps dst's value). Returns the pixels done.
PICTAVO_SSE2 std::int32_t BlendFillOverSse2(TColor32* d, const TColor32* l, std::int32_t n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  const __m128i ones = _mm_set1_epi32(-1);
  std::int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i lv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(lv, rgb), ones)) == 0xFFFF) {
      // All four opaque (most of a fill): w is 256, the layer's colour exactly.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_or_si128(_mm_and_si128(lv, rgb), _mm_andnot_si128(rgb, dv)));
      continue;
    }
    __m128i a = _mm_srli_epi32(lv, 24);
    a = _mm_or_si128(a, _mm_or_si128(_mm_slli_epi32(a, 8), _mm_slli_epi32(a, 16)));
    const __m128i lo = LerpLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(lv, zero), _mm_unpacklo_epi8(dv, zero));
    const __m128i hi = LerpLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(lv, zero), _mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
  return i;
}
#endif

// Within area: the colour channels of dst move towards the layer's by the layer's alpha
// a, each dst + (layer - dst) * a / 255 (as LerpColor); dst's alpha stays.
void BlendFillOver(TBitmap32& dst, const TBitmap32& layer, const TRect& area) {
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const TColor32* l = layer.Row(y).data() + area.Left;
    TColor32* d = dst.Row(y).data() + area.Left;
    const std::int32_t n = area.Width();
    std::int32_t x = 0;
#if PICTAVO_HAVE_SSE2
    if (UseSse2()) x = BlendFillOverSse2(d, l, n);
#endif
    for (; x < n; ++x) d[x] = (LerpColor(d[x], l[x], AlphaComponent(l[x])) & 0x00FFFFFFu) | (d[x] & 0xFF000000u);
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
    TImage32* image = OffscreenImage();
    TBitmap32* layer = OffscreenLayerBitmap();
    if (style == 2 && (!image || !layer || layer->Width() != dst.Width() || layer->Height() != dst.Height()))
      throw Exception(u"The off-screen image is missing or not the picture's size");
    struct TEndUpdate {
      TBitmap32& b;
      ~TEndUpdate() { b.EndUpdate(); }
    };
    if (style != 2 || !(!fill->IsColor && fill->Bitmap.Empty())) {
      // Painted row by row from the shapes; the mask is not used.
      static TShapeRows outerRows, innerRows;
      auto shape = [&](TShapeRows& rows, const TRect& box) {
        return isEllipse ? rows.Ellipse(box, dst.Width(), dst.Height())
                         : rows.Rectangle(box, dst.Width(), dst.Height());
      };
      shape(outerRows, outer);
      const TFigurePaint kind = style == 0   ? TFigurePaint::Shape
                                : style == 2 ? TFigurePaint::FilledBorder
                                             : TFigurePaint::Ring;
      if (kind == TFigurePaint::Shape)
        innerRows.Clear(dst.Height());
      else
        shape(innerRows, inner);
      {
        dst.BeginUpdate();
        TEndUpdate endUpdate{dst};
        ClearOutside(dst, area, clTransparent32, dstKnown);
        touched = PaintFigureRows(dst, area, kind, outerRows, innerRows, style == 0 ? *fill : *border, *fill).Outer;
      }
      dst.Changed();
      if (known) *dirty = {area, known->Mask};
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
