// TdmCommonGraphics::FloodFill: the bucket tool.
#include "engine/CommonGraphics.h"
#include "engine/FloodFill.h"
#include "engine/Guarded.h"

namespace {

// The search's visited map and span list live on between fills: the engine is used
// from one thread, and a fill then allocates nothing once the sizes are known.
TFloodFiller& Filler() {
  static TFloodFiller filler;
  return filler;
}
std::vector<TSpan>& RegionSpans() {
  static std::vector<TSpan> spans;
  return spans;
}

}  // namespace

TRect TdmCommonGraphics::FloodFill(std::int32_t x, std::int32_t y, std::int32_t tolerance, const TImage32& image,
                                   TBitmap32& dst, const TTexture& source) {
  TRect touched;
  Guarded(u"TdmCommonGraphics.FloodFill()", [&] {
    TBitmap32 composite(image.Width(), image.Height(), clTransparent32);
    image.RenderTo(composite);
    touched = FloodFill(x, y, tolerance, composite, dst, source);
  });
  return touched;
}

TRect TdmCommonGraphics::FloodFill(std::int32_t x, std::int32_t y, std::int32_t tolerance, const TBitmap32& composite,
                                   TBitmap32& dst, const TTexture& source) {
  TRect touched;
  Guarded(u"TdmCommonGraphics.FloodFill()", [&] {
    // The region becomes white on black: the mask the source is painted through.
    TBitmap32 visited(composite.Width(), composite.Height(), clBlack32);
    std::vector<TSpan>& spans = RegionSpans();
    spans.clear();
    touched = Filler().FindRegion(composite, x, y, tolerance, spans);
    FillSpans(visited, spans, clWhite32);
    visited.Changed();
    if (visited.Width() == dst.Width() && visited.Height() == dst.Height()) {
      PaintThroughMask(dst, visited, source);
    } else {
      // An image control of another size than the picture: the mask is cut or padded
      // to dst, anchored at the top-left corner like the picture in the control.
      TBitmap32 mask(dst.Width(), dst.Height(), clBlack32);
      for (const TSpan& s : spans)
        if (s.Y < mask.Height()) mask.FillRect({s.X0, s.Y, s.X1, s.Y + 1}, clWhite32);
      PaintThroughMask(dst, mask, source);
    }
    touched = Intersect(touched, dst.BoundsRect());
  });
  return touched;
}
