// TdmCommonGraphics::DrawFigure: rectangles and ellipses in three styles.
#include <algorithm>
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

// Where drawing the shape of box can touch: the antialiased edge of an ellipse reaches
// one pixel beyond its box.
TRect ShapeBounds(const TBitmap32& bitmap, const TRect& box, bool isEllipse) {
  const std::int32_t m = isEllipse ? 1 : 0;
  return Intersect(TRect{box.Left - m, box.Top - m, box.Right + m, box.Bottom + m}, bitmap.BoundsRect());
}

std::int32_t ClampToInt32(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Within area: dst := base with layer blended over it by the layer's alpha (the two
// bitmaps of the off-screen image), each channel base + (layer - base) * a / 255.
void ComposeOffscreen(TBitmap32& dst, const TBitmap32& base, const TBitmap32& layer, const TRect& area) {
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const TColor32* b = base.Row(y).data();
    const TColor32* l = layer.Row(y).data();
    TColor32* d = dst.Row(y).data();
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      d[x] = LerpColor(b[x], l[x], AlphaComponent(l[x]));
    }
  }
}

// Within area: the alpha of dst := the mask's intensity.
void AlphaFromMask(TBitmap32& dst, const TBitmap32& mask, const TRect& area) {
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const TColor32* m = mask.Row(y).data();
    TColor32* d = dst.Row(y).data();
    for (std::int32_t x = area.Left; x < area.Right; ++x)
      d[x] = (d[x] & 0x00FFFFFFu) | (TColor32(Intensity(m[x])) << 24);
  }
}

}  // namespace

TRect TdmCommonGraphics::DrawFigure(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TBitmap32& dst,
                                    TBitmap32& mask, bool isEllipse, std::int32_t penWidth, std::uint8_t style,
                                    const TTexture& primary, const TTexture& secondary) {
  TRect touched;
  Guarded(u"TdmCommonGraphics.DrawFigure()", [&] {
    if (x1 == x2 || y1 == y2) {
      dst.Clear(clTransparent32);
      dst.Changed();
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

    // The mask is cleared in two steps: outside the figure's reach only rows that are
    // not black yet are written.
    auto clearMask = [&] {
      FillOutside(mask, area, clBlack32);
      mask.FillRect(area, clBlack32);
    };
    if (style != 2) {
      clearMask();
      touched = DrawShape(mask, outer, isEllipse, clWhite32);
      if (style != 0) DrawShape(mask, inner, isEllipse, clBlack32);
      mask.Changed();
      FillOutside(dst, area, clTransparent32);
      PaintThroughMask(dst, mask, style == 0 ? *fill : *border, area);
      return;
    }

    TImage32* image = OffscreenImage();
    TBitmap32* layer = OffscreenLayerBitmap();
    if (!image || !layer || layer->Width() < area.Right || layer->Height() < area.Bottom ||
        image->Bitmap.Width() < area.Right || image->Bitmap.Height() < area.Bottom)
      throw Exception(u"The off-screen image is missing or too small");
    // The fill cut to the inner shape, on the layer over the border's source.
    clearMask();
    const TRect innerTouched = DrawShape(mask, inner, isEllipse, clWhite32);
    mask.Changed();
    PaintThroughMask(*layer, mask, *fill, area);
    PaintThroughMask(image->Bitmap, mask, *border, area);  // its alpha plays no part
    {
      dst.BeginUpdate();
      struct TEndUpdate {
        TBitmap32& b;
        ~TEndUpdate() { b.EndUpdate(); }
      } endUpdate{dst};
      ComposeOffscreen(dst, image->Bitmap, *layer, area);
      // The whole figure's outline gives the alpha.
      mask.FillRect(innerTouched, clBlack32);  // the mask is all black again
      touched = DrawShape(mask, outer, isEllipse, clWhite32);
      mask.Changed();
      AlphaFromMask(dst, mask, area);
      FillOutside(dst, area, clTransparent32);
    }
    dst.Changed();
  });
  return touched;
}
