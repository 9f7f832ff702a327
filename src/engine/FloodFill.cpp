#include "engine/FloodFill.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/Simd.h"

TFillRange TFillRange::Around(TColor32 seed, std::int32_t tolerance) {
  TFillRange r;
  const std::int32_t v[3] = {RedComponent(seed), GreenComponent(seed), BlueComponent(seed)};
  for (int i = 0; i < 3; ++i) {
    // Taken wide: a huge or negative tolerance from a caller cannot wrap.
    r.Low[i] = std::uint8_t(std::clamp<std::int64_t>(std::int64_t(v[i]) - tolerance, 0, 255));
    r.High[i] = std::uint8_t(std::clamp<std::int64_t>(std::int64_t(v[i]) + tolerance, 0, 255));
  }
  return r;
}

namespace {

// Sixteen bytes as one vector: the compiler turns the lane-wise compares into SIMD where
// the target has it and into plain code where it does not.
using TBytes16 = std::uint8_t __attribute__((vector_size(16)));
using TWords4 = std::uint32_t __attribute__((vector_size(16)));

#if PICTAVO_HAVE_SSE2
// 0xFF for each of the 16 bytes at p that lies within [low, high] (unsigned), else 0.
PICTAVO_SSE2 inline __m128i InRangeBytesSse2(const TColor32* p, __m128i low, __m128i high) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, low), v), _mm_cmpeq_epi8(_mm_min_epu8(v, high), v));
}
// Whether all 16 bytes at p lie within [low, high], byte by byte, unsigned.
PICTAVO_SSE2 inline bool AllInRangeSse2(const TColor32* p, __m128i low, __m128i high) {
  return _mm_movemask_epi8(InRangeBytesSse2(p, low, high)) == 0xFFFF;
}
// Whether all 64 bytes (sixteen pixels) at p lie within [low, high].
PICTAVO_SSE2 inline bool All16InRangeSse2(const TColor32* p, __m128i low, __m128i high) {
  __m128i inside = InRangeBytesSse2(p, low, high);
  for (int k = 1; k < 4; ++k) inside = _mm_and_si128(inside, InRangeBytesSse2(p + 4 * k, low, high));
  return _mm_movemask_epi8(inside) == 0xFFFF;
}
// The four-at-a-time parts of RunEnd and RunStart: the 32-bit build's plain code does the
// vector compares byte by byte, many times slower. Sixteen pixels are looked at together
// first, as long runs of one colour come that way.
PICTAVO_SSE2 std::int32_t WideRunEndSse2(const TColor32* row, std::int32_t x, std::int32_t w, const std::uint8_t* lo,
                                         const std::uint8_t* hi) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi));
  while (x + 16 <= w && All16InRangeSse2(row + x, low, high)) x += 16;
  for (; x + 4 <= w; x += 4)
    if (!AllInRangeSse2(row + x, low, high)) break;
  return x;
}
PICTAVO_SSE2 std::int32_t WideRunStartSse2(const TColor32* row, std::int32_t x, const std::uint8_t* lo,
                                           const std::uint8_t* hi) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi));
  while (x >= 16 && All16InRangeSse2(row + x - 16, low, high)) x -= 16;
  for (; x >= 4; x -= 4)
    if (!AllInRangeSse2(row + x - 4, low, high)) break;
  return x;
}
// Bit i set: pixel i of the sixteen at row is in [lo, hi] and seen[i] is 0.
PICTAVO_SSE2 inline std::uint32_t FreshInRangeSse2(const TColor32* row, const std::uint8_t* seen,
                                                   const std::uint8_t* lo, const std::uint8_t* hi) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi));
  const __m128i ones = _mm_set1_epi8(-1);
  std::uint32_t inside = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = InRangeBytesSse2(row + 4 * k, low, high);
    inside |= std::uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(bytes, ones)))) << (4 * k);
  }
  const __m128i fresh = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(seen)), _mm_setzero_si128());
  return inside & std::uint32_t(_mm_movemask_epi8(fresh));
}
// NextUnvisited sixteen bytes at a time: the first 0 byte from x on, or to.
PICTAVO_SSE2 std::int32_t NextUnvisitedSse2(const std::uint8_t* seen, std::int32_t x, std::int32_t to) {
  const __m128i zero = _mm_setzero_si128();
  for (; x + 16 <= to; x += 16) {
    const int clear =
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(seen + x)), zero));
    if (clear != 0) return x + std::countr_zero(unsigned(clear));
  }
  while (x < to && seen[x]) ++x;
  return x;
}
#endif

// The range test for four pixels at a time: bytes B, G, R, A, alpha always in range.
class TRangeTest {
 public:
  explicit TRangeTest(const TFillRange& r) : range_(r), sse2_(UseSse2()) {
    for (int i = 0; i < 16; i += 4) {
      low_[i] = r.Low[2], low_[i + 1] = r.Low[1], low_[i + 2] = r.Low[0], low_[i + 3] = 0;
      high_[i] = r.High[2], high_[i + 1] = r.High[1], high_[i + 2] = r.High[0], high_[i + 3] = 255;
    }
  }
  bool operator()(TColor32 c) const { return range_.Contains(c); }
  // Bit i set: pixel from + i of row is in range and seen[from + i] is 0, for the n <= 16
  // pixels from `from`; row and seen hold w entries.
  std::uint64_t FreshStarts(const TColor32* row, const std::uint8_t* seen, std::int32_t from, std::int32_t n,
                            std::int32_t w) const {
#if PICTAVO_HAVE_SSE2
    if (sse2_ && from + 16 <= w)
      return FreshInRangeSse2(row + from, seen + from, Bytes(low_), Bytes(high_)) & ((std::uint32_t(1) << n) - 1);
#else
    (void)w;
#endif
    std::uint64_t starts = 0;
    for (std::int32_t i = 0; i < n; ++i) starts |= std::uint64_t(Test(row[from + i]) & (seen[from + i] ^ 1u)) << i;
    return starts;
  }
  // The same without branches, for pixels that come in no predictable order.
  std::uint32_t Test(TColor32 c) const {
    return std::uint32_t(std::uint8_t(RedComponent(c) - range_.Low[0]) <=
                         std::uint8_t(range_.High[0] - range_.Low[0])) &
           std::uint32_t(std::uint8_t(GreenComponent(c) - range_.Low[1]) <=
                         std::uint8_t(range_.High[1] - range_.Low[1])) &
           std::uint32_t(std::uint8_t(BlueComponent(c) - range_.Low[2]) <=
                         std::uint8_t(range_.High[2] - range_.Low[2]));
  }

  // Extends a run right from x (in range) to the first pixel out of range or w.
  std::int32_t RunEnd(const TColor32* row, std::int32_t x, std::int32_t w) const {
    ++x;
    // Ragged regions have short runs: a few pixels one by one before going wide.
    for (const std::int32_t stop = std::min(x + 3, w); x < stop; ++x)
      if (!range_.Contains(row[x])) return x;
#if PICTAVO_HAVE_SSE2
    if (sse2_)
      x = WideRunEndSse2(row, x, w, Bytes(low_), Bytes(high_));
    else
#endif
      for (; x + 4 <= w; x += 4) {
        if (!AllInRange(row + x)) break;
      }
    while (x < w && range_.Contains(row[x])) ++x;
    return x;
  }
  // Extends a run left from x (in range) to its first pixel.
  std::int32_t RunStart(const TColor32* row, std::int32_t x) const {
    for (const std::int32_t stop = std::max(x - 3, 0); x > stop; --x)
      if (!range_.Contains(row[x - 1])) return x;
#if PICTAVO_HAVE_SSE2
    if (sse2_)
      x = WideRunStartSse2(row, x, Bytes(low_), Bytes(high_));
    else
#endif
      for (; x >= 4; x -= 4) {
        if (!AllInRange(row + x - 4)) break;
      }
    while (x > 0 && range_.Contains(row[x - 1])) --x;
    return x;
  }

 private:
  bool AllInRange(const TColor32* p) const {
    TBytes16 v;
    std::memcpy(&v, p, 16);
    const auto inside = (v >= low_) & (v <= high_);
    TWords4 words;
    std::memcpy(&words, &inside, 16);
    return (words[0] & words[1] & words[2] & words[3]) == 0xFFFFFFFFu;
  }

  static const std::uint8_t* Bytes(const TBytes16& v) {
    return reinterpret_cast<const std::uint8_t*>(&v);
  }

  TFillRange range_;
  TBytes16 low_, high_;
  bool sse2_;
};

// Sets n bytes; short runs without a library call.
inline void SetBytes(std::uint8_t* p, std::uint8_t value, std::int32_t n) {
  if (n > 16) {
    std::memset(p, value, std::size_t(n));
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) p[i] = value;
}

// First index from x on (before to) whose byte is 0, or to; visited rows are skipped a
// word at a time.
std::int32_t NextUnvisited(const std::uint8_t* seen, std::int32_t x, std::int32_t to, bool sse2) {
#if PICTAVO_HAVE_SSE2
  if (sse2 && x < to && seen[x]) return NextUnvisitedSse2(seen, x, to);
#else
  (void)sse2;
#endif
  constexpr std::uint64_t allSeen = 0x0101010101010101ull;
  while (x < to && seen[x]) {
    std::uint64_t word;
    if (x + 8 <= to && (std::memcpy(&word, seen + x, 8), word == allSeen))
      x += 8;
    else
      ++x;
  }
  return x;
}

}  // namespace

TRect TFloodFiller::FindRegion(const TBitmap32& image, std::int32_t x, std::int32_t y, std::int32_t tolerance,
                               std::vector<TSpan>& spans) {
  if (!image.Contains(x, y)) return {};
  const std::int32_t w = image.Width(), h = image.Height();
  if (w != width_ || h != height_) {
    visited_.assign(std::size_t(w) * h, 0);
    width_ = w;
    height_ = h;
  }
  const TRangeTest inRange(TFillRange::Around(image.Pixel(x, y), tolerance));
  const bool sse2 = UseSse2();
  const std::size_t firstSpan = spans.size();

  // Leaves the map clear for the next call, touching only the region; also when
  // growing the spans or the stack fails half-way.
  struct TClearOnExit {
    TFloodFiller& filler;
    const std::vector<TSpan>& spans;
    std::size_t first;
    ~TClearOnExit() {
      for (std::size_t i = first; i < spans.size(); ++i) {
        const TSpan& s = spans[i];
        SetBytes(filler.visited_.data() + std::size_t(s.Y) * filler.width_ + s.X0, 0, s.X1 - s.X0);
      }
    }
  } clearOnExit{*this, spans, firstSpan};

  // Marks the whole run of matching pixels through (sx, sy) and queues it.
  auto takeRun = [&](const TColor32* row, std::uint8_t* seen, std::int32_t sy, std::int32_t sx) {
    const std::int32_t l = inRange.RunStart(row, sx), r = inRange.RunEnd(row, sx, w);
    spans.push_back({sy, l, r});  // recorded before marking, so a failure can undo it
    SetBytes(seen + l, 1, r - l);
    stack_.push_back({sy, l, r});
    return r;
  };

  stack_.clear();
  takeRun(image.Row(y).data(), visited_.data() + std::size_t(y) * w, y, x);
  while (!stack_.empty()) {
    const TRun run = stack_.back();
    stack_.pop_back();
    // Diagonal neighbours count: the rows above and below are searched one column
    // beyond each end of the run.
    const std::int32_t from = std::max(run.X0 - 1, 0), to = std::min(run.X1 + 1, w);
    for (const std::int32_t ny : {run.Y - 1, run.Y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const TColor32* row = image.Row(ny).data();
      std::uint8_t* seen = visited_.data() + std::size_t(ny) * w;
      if (to - from <= 16) {
        // Short runs (ragged regions): find the pixels that may start a new run
        // without a branch per pixel, then take the runs one by one.
        std::uint64_t starts = inRange.FreshStarts(row, seen, from, to - from, w);
        while (starts) {
          const std::int32_t cx = from + std::countr_zero(starts);
          const std::int32_t end = takeRun(row, seen, ny, cx);
          const std::int32_t done = end - from;  // columns before end are settled
          starts = done >= 64 ? 0 : starts & (~std::uint64_t(0) << done);
        }
        continue;
      }
      for (std::int32_t cx = NextUnvisited(seen, from, to, sse2); cx < to; cx = NextUnvisited(seen, cx, to, sse2)) {
        if (inRange(row[cx]))
          cx = takeRun(row, seen, ny, cx);
        else
          ++cx;
      }
    }
  }
  return SpansBounds(std::span<const TSpan>(spans).subspan(firstSpan));
}

std::vector<std::uint8_t> FloodFillReference(const TBitmap32& image, std::int32_t x, std::int32_t y,
                                             std::int32_t tolerance) {
  const std::int32_t w = image.Width(), h = image.Height();
  std::vector<std::uint8_t> visited(std::size_t(w) * h, 0);
  if (!image.Contains(x, y)) return visited;
  const TFillRange range = TFillRange::Around(image.Pixel(x, y), tolerance);
  static constexpr std::int32_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr std::int32_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  std::vector<TPoint> queue{{x, y}};
  visited[std::size_t(y) * w + x] = 1;
  for (std::size_t read = 0; read < queue.size(); ++read) {
    const TPoint p = queue[read];
    for (int k = 0; k < 8; ++k) {
      const std::int32_t nx = p.X + kDx[k], ny = p.Y + kDy[k];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      std::uint8_t& v = visited[std::size_t(ny) * w + nx];
      if (v || !range.Contains(image.Pixel(nx, ny))) continue;
      v = 1;
      queue.push_back({nx, ny});
    }
  }
  return visited;
}
