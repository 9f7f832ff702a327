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
  std::vector<TSpan> spans, sorted;
  std::vector<std::size_t> rowStarts;
  TBitmap32 mask;
};
TFillWork& Work() {
  static TFillWork work;
  return work;
}

// Orders spans by row, then by column. Spans of rows [0, rows) are counted into their
// rows (a region has many rows and few spans in each), then each row's spans sorted.
void SortByRow(std::vector<TSpan>& spans, std::int32_t rows, std::vector<TSpan>& sorted,
               std::vector<std::size_t>& starts) {
  if (std::any_of(spans.begin(), spans.end(), [&](const TSpan& s) { return s.Y < 0 || s.Y >= rows; })) {
    std::sort(spans.begin(), spans.end(),
              [](const TSpan& a, const TSpan& b) { return a.Y != b.Y ? a.Y < b.Y : a.X0 < b.X0; });
    return;
  }
  starts.assign(std::size_t(rows) + 1, 0);
  for (const TSpan& s : spans) ++starts[std::size_t(s.Y) + 1];
  for (std::size_t y = 1; y < starts.size(); ++y) starts[y] += starts[y - 1];
  sorted.resize(spans.size());
  for (const TSpan& s : spans) sorted[starts[std::size_t(s.Y)]++] = s;
  // Each row's spans now end where the next row's begin.
  std::size_t begin = 0;
  for (std::size_t y = 0; y < std::size_t(rows); ++y) {
    const std::size_t end = starts[y];
    if (end - begin > 1)
      std::sort(sorted.begin() + std::ptrdiff_t(begin), sorted.begin() + std::ptrdiff_t(end),
                [](const TSpan& a, const TSpan& b) { return a.X0 < b.X0; });
    begin = end;
  }
  spans.swap(sorted);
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
    SortByRow(work.spans, dst.Height(), work.sorted, work.rowStarts);
    ClearOutside(dst, touched, clTransparent32, dstTransparentOutside);
    PaintThroughMask(dst, work.mask, source, touched, work.spans);
  });
  return touched;
}
