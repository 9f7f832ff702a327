#include "engine/Resample.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/ResampleWeights.h"
#include "engine/Simd.h"

TResampleAxis LinearAxis(std::int32_t sourceLength, std::int32_t targetLength, std::int32_t first, std::int32_t last) {
  // Positions in units of 1 / (2 * target): the centre of target pixel i lies at source
  // position u = ((2i + 1) * S - D) / (2D); the kernel's radius is max(1, S / D) pixels.
  TResampleAxis axis;
  const std::int64_t s = sourceLength, d = targetLength, den = 2 * d;
  const std::int64_t radius = std::max(den, 2 * s);
  std::vector<std::int64_t> merged;
  for (std::int32_t i = first; i < last; ++i) {
    const std::int64_t num = (2 * std::int64_t(i) + 1) * s - d;
    // Taps j with |j * den - num| < radius; those past the edges fall on the edge pixels.
    const std::int64_t lo = FloorDiv(num - radius, den) + 1;
    const std::int64_t hi = CeilDiv(num + radius, den) - 1;
    const std::int64_t start = std::clamp<std::int64_t>(lo, 0, s - 1), end = std::clamp<std::int64_t>(hi, 0, s - 1);
    merged.assign(std::size_t(end - start + 1), 0);
    std::int64_t sum = 0;
    for (std::int64_t j = lo; j <= hi; ++j) {
      const std::int64_t w = std::max<std::int64_t>(0, radius - std::llabs(j * den - num));
      merged[std::size_t(std::clamp<std::int64_t>(j, 0, s - 1) - start)] += w;
      sum += w;
    }
    // Weights in 256ths summing to exactly 256; the rounding rest goes to the largest.
    const auto offset = static_cast<std::int32_t>(axis.Weights.size());
    std::int32_t total = 0;
    std::size_t largest = 0;
    for (std::size_t k = 0; k < merged.size(); ++k) {
      const auto w = static_cast<std::uint16_t>(merged[k] * 256 / sum);
      axis.Weights.push_back(w);
      total += w;
      if (merged[k] > merged[largest]) largest = k;
    }
    axis.Weights[std::size_t(offset) + largest] =
        static_cast<std::uint16_t>(axis.Weights[std::size_t(offset) + largest] + 256 - total);
    axis.First.push_back(static_cast<std::int32_t>(start));
    axis.Count.push_back(static_cast<std::int32_t>(merged.size()));
    axis.Offset.push_back(offset);
    axis.MaxCount = std::max(axis.MaxCount, static_cast<std::int32_t>(merged.size()));
  }
  return axis;
}

namespace {

// The taps of one axis with each weight repeated over eight 16-bit lanes (vertical pass)
// and in pairs of taps, four lanes each (horizontal pass), ready for SSE2 loads.
struct TPreparedAxis {
  std::int32_t Source = -1, Target = -1, First = 0, Last = 0;
  TResampleAxis Axis;
  std::vector<std::uint16_t> Broadcast;  // 8 lanes per weight
  std::vector<std::uint16_t> Pairs;      // per target pixel, per pair of taps: 4 + 4 lanes
  std::vector<std::int32_t> PairOffset;
};

const TPreparedAxis& Prepared(TPreparedAxis& cache, std::int32_t source, std::int32_t target, std::int32_t first,
                              std::int32_t last) {
  // Stamps and pens are stretched to the same sizes again and again: keep the last axis.
  if (cache.Source == source && cache.Target == target && cache.First == first && cache.Last == last) return cache;
  cache.Source = source;
  cache.Target = target;
  cache.First = first;
  cache.Last = last;
  cache.Axis = LinearAxis(source, target, first, last);
  const TResampleAxis& axis = cache.Axis;
  cache.Broadcast.assign(axis.Weights.size() * 8, 0);
  for (std::size_t k = 0; k < axis.Weights.size(); ++k) std::fill_n(&cache.Broadcast[k * 8], 8, axis.Weights[k]);
  cache.Pairs.clear();
  cache.PairOffset.clear();
  for (std::size_t i = 0; i < axis.Size(); ++i) {
    cache.PairOffset.push_back(static_cast<std::int32_t>(cache.Pairs.size()));
    for (std::int32_t k = 0; k < axis.Count[i]; k += 2) {
      const std::uint16_t w0 = axis.Weights[std::size_t(axis.Offset[i] + k)];
      const std::uint16_t w1 = k + 1 < axis.Count[i] ? axis.Weights[std::size_t(axis.Offset[i] + k + 1)] : 0;
      for (int lane = 0; lane < 4; ++lane) cache.Pairs.push_back(w0);
      for (int lane = 0; lane < 4; ++lane) cache.Pairs.push_back(w1);
    }
  }
  return cache;
}

#if PICTAVO_HAVE_SSE2
// The vertical pass 16 bytes at a time; returns the bytes done.
PICTAVO_SSE2 std::size_t VerticalSse2(const std::uint8_t* const* rows, std::int32_t count,
                                      const std::uint16_t* broadcast, std::uint8_t* out, std::size_t bytes) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  std::size_t b = 0;
  for (; b + 16 <= bytes; b += 16) {
    __m128i lo = zero, hi = zero;
    for (std::int32_t k = 0; k < count; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + b));
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(broadcast + std::size_t(k) * 8));
      lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), w));
      hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), w));
    }
    lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b), _mm_packus_epi16(lo, hi));
  }
  return b;
}

// The horizontal taps of a row of target pixels, two taps a step in lanes 0..3 and 4..7
// (an odd count's last pair has weight 0 in its second half, and the column has room for
// the load past its end).
PICTAVO_SSE2 void HorizontalSse2(const std::uint8_t* column, const TPreparedAxis& columns, std::int32_t firstColumn,
                                 TColor32* to, std::int32_t n) {
  const TResampleAxis& axis = columns.Axis;
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  for (std::int32_t x = 0; x < n; ++x) {
    const std::uint8_t* p = column + std::size_t(axis.First[std::size_t(x)] - firstColumn) * 4;
    const std::uint16_t* pairs = &columns.Pairs[std::size_t(columns.PairOffset[std::size_t(x)])];
    __m128i acc = zero;
    for (std::int32_t k = 0; k < axis.Count[std::size_t(x)]; k += 2, pairs += 8) {
      const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k * 4)), zero);
      acc = _mm_add_epi16(acc, _mm_mullo_epi16(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs))));
    }
    // The sums never pass 255 x 256.
    acc = _mm_add_epi16(acc, _mm_srli_si128(acc, 8));
    acc = _mm_srli_epi16(_mm_add_epi16(acc, half), 8);
    to[x] = static_cast<TColor32>(_mm_cvtsi128_si32(_mm_packus_epi16(acc, zero)));
  }
}
#endif

// out[b] := round(sum over taps of weight x row byte / 256), for the bytes of the source
// columns from column on (bytes of them) of the source rows first, first + 1, ...
void VerticalPass(const TBitmap32& src, std::int32_t column, std::int32_t first, std::int32_t count,
                  const std::uint16_t* weights, const std::uint16_t* broadcast, std::uint8_t* out, std::size_t bytes) {
  // The rows' starts; strong reductions (more than 64 taps) take them from the heap.
  const std::uint8_t* few[64];
  std::vector<const std::uint8_t*> many(count > 64 ? std::size_t(count) : 0);
  const std::uint8_t** rows = count > 64 ? many.data() : few;
  for (std::int32_t k = 0; k < count; ++k)
    rows[k] = reinterpret_cast<const std::uint8_t*>(src.Row(first + k).data() + column);
  std::size_t b = 0;
#if PICTAVO_HAVE_SSE2
  if (UseSse2()) b = VerticalSse2(rows, count, broadcast, out, bytes);
#endif
  for (; b < bytes; ++b) {
    std::uint32_t sum = 0;
    for (std::int32_t k = 0; k < count; ++k) sum += weights[k] * rows[k][b];
    out[b] = static_cast<std::uint8_t>((sum + 128) >> 8);
  }
}

// The horizontal taps of a row of target pixels from a vertically filtered row.
void HorizontalPass(const std::uint8_t* column, const TPreparedAxis& columns, std::int32_t firstColumn, TColor32* to,
                    std::int32_t n) {
#if PICTAVO_HAVE_SSE2
  if (UseSse2()) {
    HorizontalSse2(column, columns, firstColumn, to, n);
    return;
  }
#endif
  const TResampleAxis& axis = columns.Axis;
  for (std::int32_t x = 0; x < n; ++x) {
    const std::uint8_t* p = column + std::size_t(axis.First[std::size_t(x)] - firstColumn) * 4;
    const std::uint16_t* weights = &axis.Weights[std::size_t(axis.Offset[std::size_t(x)])];
    std::uint32_t acc[4] = {128, 128, 128, 128};
    for (std::int32_t k = 0; k < axis.Count[std::size_t(x)]; ++k)
      for (int ch = 0; ch < 4; ++ch) acc[ch] += weights[k] * p[std::size_t(k) * 4 + std::size_t(ch)];
    to[x] = (acc[0] >> 8) | ((acc[1] >> 8) << 8) | ((acc[2] >> 8) << 16) | ((acc[3] >> 8) << 24);
  }
}

}  // namespace

TRect StretchLinear(TBitmap32& dst, const TRect& target, const TBitmap32& src) {
  const TRect area = Intersect(target, dst.BoundsRect());
  if (area.IsEmpty() || src.Empty()) return {};
  if (target.Width() == src.Width() && target.Height() == src.Height()) {
    // Same size: every target pixel has one tap of weight 256, so this is a copy.
    for (std::int32_t y = area.Top; y < area.Bottom; ++y)
      std::copy_n(src.Row(y - target.Top).data() + (area.Left - target.Left), area.Width(),
                  dst.Row(y).data() + area.Left);
    return area;
  }
  // The engine is used from one thread; the caches only save recomputing the weights.
  // Plain statics, not thread_local: a thread-local with a destructor pins the DLL in
  // the process (the runtime keeps it loaded until a thread exit that never comes), so
  // the host could never unload the plug-in.
  static TPreparedAxis columnCache, rowCache;
  const TPreparedAxis& columns =
      Prepared(columnCache, src.Width(), target.Width(), area.Left - target.Left, area.Right - target.Left);
  const TPreparedAxis& rows =
      Prepared(rowCache, src.Height(), target.Height(), area.Top - target.Top, area.Bottom - target.Top);
  const TResampleAxis& cx = columns.Axis;
  const TResampleAxis& cy = rows.Axis;
  // Only the source columns some target pixel reads are filtered vertically.
  const std::int32_t firstColumn = cx.First.front();
  const std::int32_t lastColumn = cx.First.back() + cx.Count.back();
  const std::size_t bytes = std::size_t(lastColumn - firstColumn) * 4;
  static std::vector<std::uint8_t> column;
  column.assign(bytes + 8, 0);  // + 8: the two-tap loads may read one pixel past the end
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const std::size_t r = std::size_t(y - area.Top);
    const auto offset = std::size_t(cy.Offset[r]);
    VerticalPass(src, firstColumn, cy.First[r], cy.Count[r], &cy.Weights[offset], &rows.Broadcast[offset * 8],
                 column.data(), bytes);
    HorizontalPass(column.data(), columns, firstColumn, dst.Row(y).data() + area.Left, area.Width());
  }
  return area;
}
