// TdmCommonGraphics::DrawFigure: rectangles and ellipses in three styles.
#include <algorithm>
#include <utility>

#include "engine/Bezier.h"
#include "engine/CommonGraphics.h"
#include "engine/Exception.h"
#include "engine/Guarded.h"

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

std::int32_t ClampToInt32(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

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
    const TRect outer{x1, y1, x2, y2};
    const TRect inner{ClampToInt32(std::int64_t(x1) + penWidth), ClampToInt32(std::int64_t(y1) + penWidth),
                      ClampToInt32(std::int64_t(x2) - penWidth), ClampToInt32(std::int64_t(y2) - penWidth)};

    if (style != 2) {
      mask.Clear(clBlack32);
      touched = DrawShape(mask, outer, isEllipse, clWhite32);
      if (style != 0) DrawShape(mask, inner, isEllipse, clBlack32);
      mask.Changed();
      PaintThroughMask(dst, mask, style == 0 ? *fill : *border);
      return;
    }

    TImage32* image = OffscreenImage();
    TBitmap32* layer = OffscreenLayerBitmap();
    if (!image || !layer) throw Exception(u"The off-screen image is missing");
    // The fill, cut to the inner shape, on a layer over the border's source.
    mask.Clear(clBlack32);
    DrawShape(mask, inner, isEllipse, clWhite32);
    mask.Changed();
    TileTexure(*layer, *fill);
    SetAlphaFromMask(*layer, mask);
    TileTexure(image->Bitmap, *border);
    {
      dst.BeginUpdate();
      struct TEndUpdate {
        TBitmap32& b;
        ~TEndUpdate() { b.EndUpdate(); }
      } endUpdate{dst};
      image->RenderTo(dst);
      // The whole figure's outline gives the alpha.
      mask.Clear(clBlack32);
      touched = DrawShape(mask, outer, isEllipse, clWhite32);
      mask.Changed();
      SetAlphaFromMask(dst, mask);
    }
    dst.Changed();
  });
  return touched;
}
