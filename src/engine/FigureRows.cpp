#include "engine/FigureRows.h"

#include <algorithm>
#include <array>

#include "engine/Bezier.h"
#include "engine/OutlineAA.h"
#include "engine/PaintMask.h"
#include "engine/Simd.h"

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

// The mask's values at a row's rim pixels: the output's alpha and, for a border-and-fill
// figure, the fill's weight, and which of them a rim has set. One line the picture's width,
// zero where no rim reached, so only the rim's pixels are written and read; a row's rim
// pixels lie in two column ranges, left and right of the middle of the row's spans (where
// a convex shape's outline passes twice).
constexpr std::uint32_t AlphaSet = 1u << 16, MixSet = 1u << 17;

// The blends of one shape's outline within an area, in the order the outline passes them,
// grouped by row: a row's blends are made into the line when the row is painted, so the
// outline's walk round the picture writes a small list instead of cells all over a
// picture-sized plane.
class TRimBlends {
 public:
  struct TBlend {
    std::int32_t X;
    std::uint32_t Weight;
  };

  // Records the blends of shape's outline within area (of a picture of width x height).
  // Returns the rectangle the outline touches, inside area or not.
  TRect Trace(const TShapeRows& shape, std::int32_t width, std::int32_t height, const TRect& area) {
    area_ = area;
    traced_.clear();
    auto plot = [&](std::int32_t x, std::int32_t y, std::uint32_t w) {
      if (std::uint32_t(x - area.Left) >= std::uint32_t(area.Width()) ||
          std::uint32_t(y - area.Top) >= std::uint32_t(area.Height()))
        return;
      traced_.push_back({y - area.Top, x, w});
    };
    const TRect touched = outline::Trace(shape.Vertices(), width, height, 255, plot);
    starts_.clear();
    if (traced_.empty()) return touched;  // a rectangle, or an outline outside area
    // Grouped by row, a stable counting sort: each pixel keeps its blends' order.
    const std::size_t rows = std::size_t(std::max(area.Height(), 0));
    starts_.assign(rows + 1, 0);
    for (const TTraced& t : traced_) ++starts_[std::size_t(t.Row) + 1];
    for (std::size_t y = 0; y < rows; ++y) starts_[y + 1] += starts_[y];
    next_.assign(starts_.begin(), starts_.end() - 1);
    blends_.resize(traced_.size());
    for (const TTraced& t : traced_) blends_[next_[std::size_t(t.Row)]++] = {t.X, t.Weight};
    return touched;
  }
  // Row y's blends (y within the area traced).
  std::span<const TBlend> Row(std::int32_t y) const {
    if (starts_.empty()) return {};
    const std::size_t r = std::size_t(y - area_.Top);
    return {blends_.data() + starts_[r], blends_.data() + starts_[r + 1]};
  }

 private:
  struct TTraced {
    std::int32_t Row, X;
    std::uint32_t Weight;
  };
  TRect area_;
  std::vector<TTraced> traced_;
  std::vector<TBlend> blends_;
  std::vector<std::uint32_t> starts_, next_;
};

// Makes blends into line's values at shift (bits 0 or 8, set marked by bit), towards white
// or black; a pixel's first blend starts from start(x). Notes the columns in ranges by
// side of middle.
template <bool White, class Start>
void BlendRow(std::uint32_t* line, std::span<const TRimBlends::TBlend> blends, std::uint32_t bit, int shift,
              Start start, std::int32_t middle, std::array<TColumns, 2>& ranges) {
  if (blends.empty()) return;
  // The ranges' ends in locals: through the array each blend would wait for the last.
  std::int32_t left0 = ranges[0].Left, right0 = ranges[0].Right, left1 = ranges[1].Left, right1 = ranges[1].Right;
  for (const TRimBlends::TBlend& b : blends) {
    std::uint32_t& c = line[b.X];
    std::uint32_t v = (c & bit) ? (c >> shift) & 0xFFu : start(b.X);
    if (b.X < middle) {
      left0 = std::min(left0, b.X);
      right0 = std::max(right0, b.X + 1);
    } else {
      left1 = std::min(left1, b.X);
      right1 = std::max(right1, b.X + 1);
    }
    v = White ? TowardsWhite(v, b.Weight) : TowardsBlack(v, b.Weight);
    c = (c & ~(0xFFu << shift)) | bit | (v << shift);
  }
  ranges = {TColumns{left0, right0}, TColumns{left1, right1}};
}

// Columns x to end - 1 of a row in one colour, the alpha alone varying: a rim's value where
// one was set, else 255 within columns o0 to o1 - 1 (the outer span) and 0 outside; and 0
// within i0 to i1 - 1 (a ring's inner span) whatever the rim. The cells read are cleared.
struct TColourRim {
  std::uint32_t* Cells;
  TColor32* Out;
  TColor32 Rgb;
  std::int32_t O0, O1, I0, I1;
};

void PaintColourRimPlain(const TColourRim& r, std::int32_t x, std::int32_t end) {
  for (; x < end; ++x) {
    const std::uint32_t c = r.Cells[x];
    r.Cells[x] = 0;
    std::uint32_t a = (c & AlphaSet) ? (c & 0xFFu) : (x >= r.O0 && x < r.O1 ? 255u : 0u);
    if (x >= r.I0 && x < r.I1) a = 0;
    r.Out[x] = r.Rgb | (a << 24);
  }
}

#if PICTAVO_HAVE_SSE2
// Four columns at a time; returns the first column not done.
PICTAVO_SSE2 std::int32_t PaintColourRimSse2(const TColourRim& r, std::int32_t x, std::int32_t end) {
  const __m128i four = _mm_set1_epi32(4), low = _mm_set1_epi32(0xFF), set = _mm_set1_epi32(AlphaSet);
  // Spans lie within the picture, so their starts less one do not wrap.
  const __m128i o0 = _mm_set1_epi32(r.O0 - 1), o1 = _mm_set1_epi32(r.O1);
  const __m128i i0 = _mm_set1_epi32(r.I0 - 1), i1 = _mm_set1_epi32(r.I1);
  const __m128i rgb = _mm_set1_epi32(std::int32_t(r.Rgb));
  __m128i xs = _mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3));
  for (; x + 4 <= end; x += 4, xs = _mm_add_epi32(xs, four)) {
    __m128i* cells = reinterpret_cast<__m128i*>(r.Cells + x);
    const __m128i c = _mm_loadu_si128(cells);
    _mm_storeu_si128(cells, _mm_setzero_si128());
    const __m128i inOuter = _mm_and_si128(_mm_cmpgt_epi32(xs, o0), _mm_cmplt_epi32(xs, o1));
    const __m128i inInner = _mm_and_si128(_mm_cmpgt_epi32(xs, i0), _mm_cmplt_epi32(xs, i1));
    const __m128i isSet = _mm_cmpeq_epi32(_mm_and_si128(c, set), set);
    const __m128i a = _mm_or_si128(_mm_and_si128(isSet, c), _mm_andnot_si128(isSet, inOuter));
    const __m128i alpha = _mm_slli_epi32(_mm_andnot_si128(inInner, _mm_and_si128(a, low)), 24);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.Out + x), _mm_or_si128(rgb, alpha));
  }
  return x;
}
#endif

// sse: whether the SSE2 kernel may run (most rims are a few pixels: only longer ones take it).
void PaintColourRim(const TColourRim& r, std::int32_t x, std::int32_t end, bool sse) {
#if PICTAVO_HAVE_SSE2
  if (sse && end - x >= 8) x = PaintColourRimSse2(r, x, end);
#endif
  PaintColourRimPlain(r, x, end);
}

}  // namespace

TFigureTouched PaintFigureRows(TBitmap32& dst, const TRect& area, TFigurePaint kind, const TShapeRows& outer,
                               const TShapeRows& inner, const TTexture& source, const TTexture& fill) {
  // Drawing happens on one thread and is not re-entrant.
  static TRimBlends outerBlends, innerBlends;
  static std::vector<std::uint32_t> rimLine;
  const std::int32_t w = dst.Width(), h = dst.Height();
  if (rimLine.size() < std::size_t(std::max(w, 0))) rimLine.resize(std::size_t(w), 0);
  const bool sse = UseSse2();
  const bool ring = kind == TFigurePaint::Ring;
  const bool filledBorder = kind == TFigurePaint::FilledBorder;
  TFigureTouched touched;
  touched.Outer = Union(outer.Filled(), outerBlends.Trace(outer, w, h, area));
  // A ring's inner shape goes over the outer one black: where its spans are, the mask ends
  // black whatever the rims did, so they are not written here. The fill's weight matters
  // only where the inner shape touches, which its outline's pixels all do.
  if (ring || filledBorder) touched.Inner = Union(inner.Filled(), innerBlends.Trace(inner, w, h, area));
  const TRect fillArea = Intersect(touched.Inner, area);

  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const std::span<const TSpan> so = outer.Spans(y);
    const bool mixing = filledBorder && y >= fillArea.Top && y < fillArea.Bottom;
    const std::span<const TSpan> si = ring || mixing ? inner.Spans(y) : std::span<const TSpan>();
    auto inOuter = [&](std::int32_t x) -> std::uint32_t { return outer.Covers(x, y) ? 255 : 0; };
    auto inInner = [&](std::int32_t x) -> std::uint32_t { return inner.Covers(x, y) ? 255 : 0; };
    // The rims' blends of this row, outer first, as drawing them into the mask would.
    std::uint32_t* cells = rimLine.data();
    std::array<TColumns, 2> ranges;
    const std::int32_t middle = outer.Middle(y);
    BlendRow<true>(cells, outerBlends.Row(y), AlphaSet, 0, inOuter, middle, ranges);
    if (ring) BlendRow<false>(cells, innerBlends.Row(y), AlphaSet, 0, inOuter, middle, ranges);
    if (filledBorder) BlendRow<true>(cells, innerBlends.Row(y), MixSet, 8, inInner, middle, ranges);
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
    if (ranges[0].Empty() && ranges[1].Empty()) {  // no rim on this row: a rectangle's rows
      runs(area.Left, area.Right);
      continue;
    }
    TColor32* out = dst.Row(y).data();
    const TShapeRows::TRowSpan& outerRow = outer.Row(y);
    const TShapeRows::TRowSpan& innerRow = inner.Row(y);
    // The common case: one colour, the alpha alone varies, each shape one span or none.
    const bool colourRim = !mixing && source.IsColor && outerRow.Single && (!ring || innerRow.Single);
    const std::int32_t innerX0 = ring ? innerRow.X0 : 0, innerX1 = ring ? innerRow.X1 : 0;
    const TColourRim colour{cells, out, source.Color & 0x00FFFFFFu, outerRow.X0, outerRow.X1, innerX0, innerX1};
    auto rim = [&](std::int32_t x, std::int32_t end) {
      if (colourRim) return PaintColourRim(colour, x, end, sse);
      for (; x < end; ++x) {
        const std::uint32_t c = cells[x];
        cells[x] = 0;
        std::uint32_t a = (c & AlphaSet) ? (c & 0xFFu) : baseAlpha(x);
        if (ring && inner.Covers(x, y)) a = 0;
        TColor32 rgb = SourceColourAt(source, x, y, out[x]);
        if (mixing) {
          const std::uint32_t w = (c & MixSet) ? ((c >> 8) & 0xFFu) : baseMix(x);
          if (w != 0) rgb = LerpColor(rgb, SourceColourAt(fill, x, y, out[x]), w) & 0x00FFFFFFu;
        }
        out[x] = rgb | (a << 24);
      }
    };
    std::int32_t x = area.Left;
    for (const TColumns& r : ranges) {
      if (r.Empty()) continue;
      runs(x, r.Left);
      rim(r.Left, r.Right);
      x = r.Right;
    }
    runs(x, area.Right);
  }
  return touched;
}
