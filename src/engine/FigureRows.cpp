#include "engine/FigureRows.h"

#include <algorithm>

#include "engine/Bezier.h"
#include "engine/PaintMask.h"

void TShapeRows::Clear(std::int32_t height) {
  spans_.clear();
  dots_.clear();
  IndexRows(height);
}

TRect TShapeRows::Ellipse(const TRect& box, std::int32_t width, std::int32_t height) {
  Clear(height);
  const TRect bounds{0, 0, width, height};
  const std::span<const TFixedPoint> vertices = BezierShapePolygon(EllipseControlPoints(ToFixedRect(box)), bounds);
  if (vertices.empty()) return {};
  const TRect filled = ScanPolygonEvenOdd(vertices, bounds, spans_);
  const TRect rim = TracePolygonOutlineAA(vertices, width, height, dots_);
  IndexRows(height);
  return Union(filled, rim);
}

TRect TShapeRows::Rectangle(const TRect& box, std::int32_t width, std::int32_t height) {
  Clear(height);
  const TRect r = Intersect(box, TRect{0, 0, width, height});
  for (std::int32_t y = r.Top; y < r.Bottom; ++y) spans_.push_back({y, r.Left, r.Right});
  IndexRows(height);
  return r;
}

void TShapeRows::IndexRows(std::int32_t height) {
  const std::size_t rows = std::size_t(std::max(height, 0));
  spanRows_.assign(rows + 1, 0);
  rimRows_.assign(rows + 1, 0);
  // Spans come row by row; dots are sorted by row, stably, as a pixel's blends do not
  // commute.
  for (const TSpan& s : spans_) ++spanRows_[std::size_t(s.Y) + 1];
  for (const TRimDot& d : dots_) ++rimRows_[std::size_t(d.Y) + 1];
  for (std::size_t y = 0; y < rows; ++y) {
    spanRows_[y + 1] += spanRows_[y];
    rimRows_[y + 1] += rimRows_[y];
  }
  rim_.resize(dots_.size());
  std::vector<std::uint32_t>& next = rimNext_;
  next.assign(rimRows_.begin(), rimRows_.end() - 1);
  for (const TRimDot& d : dots_) rim_[next[std::size_t(d.Y)]++] = d;
}

namespace {

bool InSpans(std::span<const TSpan> spans, std::int32_t x) {
  for (const TSpan& s : spans) {
    if (x < s.X0) return false;
    if (x < s.X1) return true;
  }
  return false;
}

// The first span end past x (spans left to right), or INT32_MAX.
std::int32_t NextCut(std::span<const TSpan> spans, std::int32_t x) {
  for (const TSpan& s : spans) {
    if (s.X0 > x) return s.X0;
    if (s.X1 > x) return s.X1;
  }
  return INT32_MAX;
}

// A row's rim pixels from one outline are a handful, or where the rim runs flat a long run
// in the order the outline passes them, left to right or right to left: nearly sorted.
void SortOutlineColumns(std::int32_t* first, std::int32_t* last) {
  if (last - first < 2) return;
  if (*first > last[-1]) std::reverse(first, last);
  if (last - first > 256) {
    std::sort(first, last);
    return;
  }
  for (std::int32_t* i = first + 1; i < last; ++i) {
    const std::int32_t x = *i;
    std::int32_t* j = i;
    for (; j > first && j[-1] > x; --j) *j = j[-1];
    *j = x;
  }
}

// v[0, split) from one outline and v[split, n) from the other, sorted into one (scratch
// holds n).
void SortRowColumns(std::int32_t* v, std::size_t n, std::size_t split, std::int32_t* scratch) {
  SortOutlineColumns(v, v + split);
  SortOutlineColumns(v + split, v + n);
  if (split == 0 || split == n || v[split - 1] < v[split]) return;
  std::merge(v, v + split, v + split, v + n, scratch);
  std::copy(scratch, scratch + n, v);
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

// The rim pixels of one row: their mask values (the output's alpha, and for the fill its
// weight) where a rim reached them, marked by which. touched lists each marked column once.
struct TRowScratch {
  static constexpr std::uint8_t AlphaSet = 1, MixSet = 2;
  std::vector<std::uint8_t> alpha, mix, marks;
  std::vector<std::int32_t> touched, scratch;
  std::size_t count = 0;

  void Fit(std::int32_t width) {
    if (marks.size() >= std::size_t(width)) return;
    alpha.resize(std::size_t(width));
    mix.resize(std::size_t(width));
    marks.resize(std::size_t(width), 0);
    touched.resize(std::size_t(width));
    scratch.resize(std::size_t(width));
  }
  // Marks x as set for bit; returns the marks it had.
  std::uint8_t Mark(std::int32_t x, std::uint8_t bit) {
    std::uint8_t& m = marks[std::size_t(x)];
    const std::uint8_t was = m;
    touched[count] = x;
    count += was == 0;
    m = std::uint8_t(was | bit);
    return was;
  }
  void Reset() {
    for (std::size_t i = 0; i < count; ++i) marks[std::size_t(touched[i])] = 0;
    count = 0;
  }
};

// The rim's blends of one row into values, towards white or black, columns left to right
// - 1 only; a column's first blend starts from what the spans left there (start).
template <bool White, class Start>
void BlendRim(TRowScratch& row, std::span<const TRimDot> dots, std::vector<std::uint8_t>& values, std::uint8_t bit,
              std::int32_t left, std::int32_t right, Start start) {
  std::uint8_t* v = values.data();
  for (const TRimDot& d : dots) {
    if (d.X < left || d.X >= right) continue;
    const std::uint8_t was = row.Mark(d.X, bit);
    const std::uint32_t from = (was & bit) ? v[d.X] : start(d.X);
    v[d.X] = White ? TowardsWhite(from, d.W) : TowardsBlack(from, d.W);
  }
}

}  // namespace

void PaintFigureRows(TBitmap32& dst, const TRect& area, TFigurePaint kind, const TShapeRows& outer,
                     const TShapeRows& inner, const TTexture& source, const TTexture& fill, const TRect& fillArea) {
  static TRowScratch row;  // drawing happens on one thread and is not re-entrant
  row.Fit(dst.Width());
  row.Reset();
  const bool ring = kind == TFigurePaint::Ring;
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const std::span<const TSpan> so = outer.Spans(y);
    const bool mixing = kind == TFigurePaint::FilledBorder && y >= fillArea.Top && y < fillArea.Bottom;
    const std::span<const TSpan> si = ring || mixing ? inner.Spans(y) : std::span<const TSpan>();
    // What the mask holds where no rim reached.
    auto inOuter = [&](std::int32_t x) -> std::uint8_t { return InSpans(so, x) ? 255 : 0; };
    auto inInner = [&](std::int32_t x) -> std::uint8_t { return InSpans(si, x) ? 255 : 0; };
    auto baseAlpha = [&](std::int32_t x) -> std::uint8_t { return ring && InSpans(si, x) ? 0 : inOuter(x); };
    auto baseMix = [&](std::int32_t x) -> std::uint8_t {
      return x >= fillArea.Left && x < fillArea.Right ? inInner(x) : 0;
    };
    BlendRim<true>(row, outer.Rim(y), row.alpha, TRowScratch::AlphaSet, area.Left, area.Right, inOuter);
    const std::size_t outerTouched = row.count;
    if (ring) {
      // The inner shape goes over the outer one black: its spans, then its rim.
      for (std::size_t i = 0; i < outerTouched; ++i)
        if (InSpans(si, row.touched[i])) row.alpha[std::size_t(row.touched[i])] = 0;
      BlendRim<false>(row, inner.Rim(y), row.alpha, TRowScratch::AlphaSet, area.Left, area.Right, baseAlpha);
    } else if (mixing) {
      BlendRim<true>(row, inner.Rim(y), row.mix, TRowScratch::MixSet, std::max(area.Left, fillArea.Left),
                     std::min(area.Right, fillArea.Right), inInner);
    }
    SortRowColumns(row.touched.data(), row.count, outerTouched, row.scratch.data());
    // The first column past x where the mask's value can change between rim pixels.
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

    TColor32* out = dst.Row(y).data();
    const std::int32_t* touched = row.touched.data();
    const std::uint8_t* marks = row.marks.data();
    const std::size_t count = row.count;
    std::size_t ti = 0;
    for (std::int32_t x = area.Left; x < area.Right;) {
      // Runs of one value up to the next rim pixel, then the rim pixels side by side.
      const std::int32_t rim = ti < count ? touched[ti] : area.Right;
      while (x < rim) {
        const std::int32_t end = std::min(rim, nextCut(x));
        const bool filled = mixing && baseMix(x) == 255;
        PaintSourceRun(dst, filled ? fill : source, y, x, end, baseAlpha(x) == 255);
        x = end;
      }
      for (; ti < count && touched[ti] == x; ++x, ++ti) {
        const std::uint8_t m = marks[x];
        const std::uint32_t a = (m & TRowScratch::AlphaSet) ? row.alpha[std::size_t(x)] : baseAlpha(x);
        TColor32 rgb = SourceColourAt(source, x, y, out[x]);
        if (mixing) {
          const std::uint32_t w = (m & TRowScratch::MixSet) ? row.mix[std::size_t(x)] : baseMix(x);
          if (w != 0) rgb = LerpColor(rgb, SourceColourAt(fill, x, y, out[x]), w) & 0x00FFFFFFu;
        }
        out[x] = rgb | (a << 24);
      }
    }
    row.Reset();
  }
}
