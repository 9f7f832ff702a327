#include "engine/FigureRows.h"

#include <algorithm>
#include <array>

#include "engine/Bezier.h"
#include "engine/OutlineAA.h"
#include "engine/PaintMask.h"

void TShapeRows::Clear(std::int32_t height) {
  spans_.clear();
  vertices_.clear();
  filled_ = {};
  IndexRows(height);
}

TRect TShapeRows::Ellipse(const TRect& box, std::int32_t width, std::int32_t height) {
  spans_.clear();
  vertices_.clear();
  const TRect bounds{0, 0, width, height};
  const std::span<const TFixedPoint> vertices = BezierShapePolygon(EllipseControlPoints(ToFixedRect(box)), bounds);
  filled_ = vertices.empty() ? TRect{} : ScanPolygonEvenOdd(vertices, bounds, spans_);
  vertices_.assign(vertices.begin(), vertices.end());
  IndexRows(height);
  return filled_;
}

TRect TShapeRows::Rectangle(const TRect& box, std::int32_t width, std::int32_t height) {
  spans_.clear();
  vertices_.clear();
  filled_ = Intersect(box, TRect{0, 0, width, height});
  for (std::int32_t y = filled_.Top; y < filled_.Bottom; ++y) spans_.push_back({y, filled_.Left, filled_.Right});
  IndexRows(height);
  return filled_;
}

void TShapeRows::IndexRows(std::int32_t height) {
  const std::size_t rows = std::size_t(std::max(height, 0));
  spanRows_.assign(rows + 1, 0);
  for (const TSpan& s : spans_) ++spanRows_[std::size_t(s.Y) + 1];
  for (std::size_t y = 0; y < rows; ++y) spanRows_[y + 1] += spanRows_[y];
  rows_.assign(rows, TRowSpan{});
  for (std::size_t y = 0; y < rows; ++y) {
    const std::span<const TSpan> row = Spans(std::int32_t(y));
    if (row.empty()) continue;
    rows_[y] = {row.front().X0, row.front().X1, row.front().X0 + (row.back().X1 - row.front().X0) / 2, row.size() == 1};
  }
}

bool TShapeRows::CoversAny(std::int32_t x, std::int32_t y) const {
  for (const TSpan& s : Spans(y)) {
    if (x < s.X0) return false;
    if (x < s.X1) return true;
  }
  return false;
}

namespace {

// The first span end past x (spans left to right), or INT32_MAX.
std::int32_t NextCut(std::span<const TSpan> spans, std::int32_t x) {
  for (const TSpan& s : spans) {
    if (s.X0 > x) return s.X0;
    if (s.X1 > x) return s.X1;
  }
  return INT32_MAX;
}

// One blend of the line's share w into a grey mask value v, towards white or black: a
// channel of LerpColor.
std::uint8_t TowardsWhite(std::uint32_t v, std::uint32_t w) {
  const std::uint32_t a = w + (w >> 7);
  return std::uint8_t((v * (256 - a) + 255 * a) >> 8);
}
std::uint8_t TowardsBlack(std::uint32_t v, std::uint32_t w) {
  const std::uint32_t a = w + (w >> 7);
  return std::uint8_t((v * (256 - a)) >> 8);
}

// A column range of one row, empty or Left to Right - 1.
struct TColumns {
  std::int32_t Left = INT32_MAX, Right = INT32_MIN;
  bool Empty() const { return Right <= Left; }
  void Add(std::int32_t x) {
    Left = std::min(Left, x);
    Right = std::max(Right, x + 1);
  }
};

// The rim pixels of a figure, each with the mask's values there: the output's alpha and,
// for a border-and-fill figure, the fill's weight, and which of them a rim has set. Zero
// where no rim reached: a plane the picture's size kept zero between figures, so only the
// rim's pixels are written and read. A row's rim pixels lie in two column ranges, left and
// right of the middle of the row's spans (where a convex shape's outline passes twice).
class TRimPlane {
 public:
  static constexpr std::uint32_t AlphaSet = 1u << 16, MixSet = 1u << 17;

  void Fit(std::int32_t width, std::int32_t height) {
    width_ = std::size_t(width);
    const std::size_t rows = std::size_t(std::max(height, 0));
    if (cells_.size() < width_ * rows) cells_.resize(width_ * rows, 0);
    if (ranges_.size() < rows) ranges_.resize(rows);
  }
  std::uint32_t* Row(std::int32_t y) { return cells_.data() + std::size_t(y) * width_; }
  // Notes x as a rim pixel of row y whose spans' middle is middle.
  void Touch(std::int32_t y, std::int32_t x, std::int32_t middle) { ranges_[std::size_t(y)][x >= middle].Add(x); }
  const std::array<TColumns, 2>& Ranges(std::int32_t y) const { return ranges_[std::size_t(y)]; }
  void ClearRow(std::int32_t y) {
    std::uint32_t* row = Row(y);
    for (TColumns& r : ranges_[std::size_t(y)]) {
      if (!r.Empty()) std::fill(row + r.Left, row + r.Right, 0u);
      r = TColumns{};
    }
  }

 private:
  std::size_t width_ = 0;
  std::vector<std::uint32_t> cells_;
  std::vector<std::array<TColumns, 2>> ranges_;
};

// Blends the outline of shape into the plane's values at shift (bits 0 or 8, set marked by
// bit), within area; a pixel's first blend starts from start(x, y). Rows are split by the
// spans of rowsOf. Returns the rectangle the shape touches (its spans and its outline).
template <bool White, class Start>
TRect BlendRim(TRimPlane& plane, const TShapeRows& shape, const TShapeRows& rowsOf, std::int32_t width,
               std::int32_t height, const TRect& area, std::uint32_t bit, int shift, Start start) {
  auto plot = [&](std::int32_t x, std::int32_t y, std::uint32_t w) {
    if (std::uint32_t(x - area.Left) >= std::uint32_t(area.Width()) ||
        std::uint32_t(y - area.Top) >= std::uint32_t(area.Height()))
      return;
    std::uint32_t& c = plane.Row(y)[x];
    const std::uint32_t first = start(x, y);
    std::uint32_t v = (c & bit) ? (c >> shift) & 0xFFu : first;
    plane.Touch(y, x, rowsOf.Middle(y));
    v = White ? TowardsWhite(v, w) : TowardsBlack(v, w);
    c = (c & ~(0xFFu << shift)) | bit | (v << shift);
  };
  return Union(shape.Filled(), outline::Trace(shape.Vertices(), width, height, 255, plot));
}

}  // namespace

TFigureTouched PaintFigureRows(TBitmap32& dst, const TRect& area, TFigurePaint kind, const TShapeRows& outer,
                               const TShapeRows& inner, const TTexture& source, const TTexture& fill) {
  static TRimPlane plane;  // drawing happens on one thread and is not re-entrant
  const std::int32_t w = dst.Width(), h = dst.Height();
  plane.Fit(w, h);
  const bool ring = kind == TFigurePaint::Ring;
  const bool filledBorder = kind == TFigurePaint::FilledBorder;
  auto inOuter = [&](std::int32_t x, std::int32_t y) -> std::uint32_t { return outer.Covers(x, y) ? 255 : 0; };
  auto inInner = [&](std::int32_t x, std::int32_t y) -> std::uint32_t { return inner.Covers(x, y) ? 255 : 0; };
  TFigureTouched touched;
  touched.Outer = BlendRim<true>(plane, outer, outer, w, h, area, TRimPlane::AlphaSet, 0, inOuter);
  // A ring's inner shape goes over the outer one black: where its spans are, the mask ends
  // black whatever the rims did, so they are not written here. The fill's weight matters
  // only where the inner shape touches, which its outline's pixels all do.
  if (ring) touched.Inner = BlendRim<false>(plane, inner, outer, w, h, area, TRimPlane::AlphaSet, 0, inOuter);
  if (filledBorder) touched.Inner = BlendRim<true>(plane, inner, outer, w, h, area, TRimPlane::MixSet, 8, inInner);
  const TRect fillArea = Intersect(touched.Inner, area);

  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const std::span<const TSpan> so = outer.Spans(y);
    const bool mixing = filledBorder && y >= fillArea.Top && y < fillArea.Bottom;
    const std::span<const TSpan> si = ring || mixing ? inner.Spans(y) : std::span<const TSpan>();
    // What the mask holds where no rim reached.
    auto baseAlpha = [&](std::int32_t x) -> std::uint32_t {
      return !(ring && inner.Covers(x, y)) && outer.Covers(x, y) ? 255 : 0;
    };
    auto baseMix = [&](std::int32_t x) -> std::uint32_t {
      return x >= fillArea.Left && x < fillArea.Right && inner.Covers(x, y) ? 255 : 0;
    };
    // The first column past x where the mask's value can change outside the rim.
    auto nextCut = [&](std::int32_t x) {
      std::int32_t cut = std::min(NextCut(so, x), NextCut(si, x));
      if (mixing) {
        if (fillArea.Left > x)
          cut = std::min(cut, fillArea.Left);
        else if (fillArea.Right > x)
          cut = std::min(cut, fillArea.Right);
      }
      return cut;
    };
    auto runs = [&](std::int32_t x, std::int32_t end) {
      while (x < end) {
        const std::int32_t cut = std::min(end, nextCut(x));
        PaintSourceRun(dst, mixing && baseMix(x) == 255 ? fill : source, y, x, cut, baseAlpha(x) == 255);
        x = cut;
      }
    };
    // The rim's cells of rows ahead are fetched while this row's runs are written.
    if (y + 8 < area.Bottom)
      for (const TColumns& r : plane.Ranges(y + 8))
        if (!r.Empty()) __builtin_prefetch(plane.Row(y + 8) + r.Left);
    TColor32* out = dst.Row(y).data();
    const std::uint32_t* cells = plane.Row(y);
    auto rim = [&](std::int32_t x, std::int32_t end) {
      if (!ring && !mixing && source.IsColor) {
        // The common case: one colour, the alpha alone varies.
        const TColor32 rgb = source.Color & 0x00FFFFFFu;
        for (; x < end; ++x) {
          const std::uint32_t c = cells[x];
          out[x] = rgb | (((c & TRimPlane::AlphaSet) ? (c & 0xFFu) : baseAlpha(x)) << 24);
        }
        return;
      }
      for (; x < end; ++x) {
        const std::uint32_t c = cells[x];
        std::uint32_t a = (c & TRimPlane::AlphaSet) ? (c & 0xFFu) : baseAlpha(x);
        if (ring && inner.Covers(x, y)) a = 0;
        TColor32 rgb = SourceColourAt(source, x, y, out[x]);
        if (mixing) {
          const std::uint32_t w = (c & TRimPlane::MixSet) ? ((c >> 8) & 0xFFu) : baseMix(x);
          if (w != 0) rgb = LerpColor(rgb, SourceColourAt(fill, x, y, out[x]), w) & 0x00FFFFFFu;
        }
        out[x] = rgb | (a << 24);
      }
    };
    std::int32_t x = area.Left;
    for (int side = 0; side < 2; ++side) {
      const TColumns& r = plane.Ranges(y)[side];
      if (r.Empty()) continue;
      runs(x, r.Left);
      rim(r.Left, r.Right);
      x = r.Right;
    }
    runs(x, area.Right);
    plane.ClearRow(y);
  }
  return touched;
}
