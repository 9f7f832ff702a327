// TdmCommonGraphics::FloodFill: the bucket tool.
#include <algorithm>

#include "engine/CommonGraphics.h"
#include "engine/FloodFill.h"
#include "engine/Guarded.h"

namespace {

// The search's visited map, the span list and the mask live on between fills (the
// engine is used from one thread): a fill then allocates nothing once the sizes are
// known, and its cost follows the region's size, not the picture's. The mask stays all
// black: the region is painted as white spans over it.
struct TFillWork {
  TFloodFiller filler;
  std::vector<TSpan> spans;
  TBitmap32 mask;
};
TFillWork& Work() {
  static TFillWork work;
  return work;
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
                                   TBitmap32& dst, const TTexture& source, const TRect* dstTransparentOutside) {
  TRect touched;
  Guarded(u"TdmCommonGraphics.FloodFill()", [&] {
    TFillWork& work = Work();
    if (work.mask.Width() != dst.Width() || work.mask.Height() != dst.Height())
      work.mask.SetSize(dst.Width(), dst.Height(), clBlack32);
    work.spans.clear();
    touched = Intersect(work.filler.FindRegion(composite, x, y, tolerance, work.spans), dst.BoundsRect());
    // An image control larger than the picture: the region is cut to dst, anchored at
    // the top-left corner like the picture in the control.
    std::erase_if(work.spans, [&](TSpan& s) {
      s.X1 = std::min(s.X1, dst.Width());
      return s.Y >= dst.Height() || s.X0 >= s.X1;
    });
    // The region white on the black mask is what the source is painted through: given as
    // white spans, the mask is not read (nor written) there, so it stays black.
    std::sort(work.spans.begin(), work.spans.end(),
              [](const TSpan& a, const TSpan& b) { return a.Y != b.Y ? a.Y < b.Y : a.X0 < b.X0; });
    ClearOutside(dst, touched, clTransparent32, dstTransparentOutside);
    PaintThroughMask(dst, work.mask, source, touched, work.spans);
  });
  return touched;
}
