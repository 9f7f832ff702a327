#include "engine/Stroke.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "engine/Blend.h"
#include "engine/Simd.h"

namespace {

// Coverage (0..255) -> blend weight (0..255): round(255 * (i / 255) ^ (1 / 1.5)). Gamma
// 1.5 lifts partial coverage so a thin antialiased line keeps an even brightness at every
// slope. A literal table, so every build blends the same pixels.
// clang-format off
constexpr std::uint8_t kGamma[256] = {
      0,   6,  10,  13,  16,  19,  21,  23,  25,  27,  29,  31,  33,  35,  37,  39,
     40,  42,  44,  45,  47,  48,  50,  51,  53,  54,  56,  57,  58,  60,  61,  63,
     64,  65,  67,  68,  69,  70,  72,  73,  74,  75,  77,  78,  79,  80,  81,  83,
     84,  85,  86,  87,  88,  89,  91,  92,  93,  94,  95,  96,  97,  98,  99, 100,
    101, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
    118, 119, 120, 121, 122, 123, 124, 125, 125, 126, 127, 128, 129, 130, 131, 132,
    133, 134, 135, 136, 137, 138, 138, 139, 140, 141, 142, 143, 144, 145, 146, 146,
    147, 148, 149, 150, 151, 152, 153, 153, 154, 155, 156, 157, 158, 159, 159, 160,
    161, 162, 163, 164, 164, 165, 166, 167, 168, 169, 169, 170, 171, 172, 173, 173,
    174, 175, 176, 177, 177, 178, 179, 180, 181, 181, 182, 183, 184, 185, 185, 186,
    187, 188, 188, 189, 190, 191, 192, 192, 193, 194, 195, 195, 196, 197, 198, 198,
    199, 200, 201, 201, 202, 203, 204, 204, 205, 206, 207, 207, 208, 209, 210, 210,
    211, 212, 213, 213, 214, 215, 215, 216, 217, 218, 218, 219, 220, 220, 221, 222,
    223, 223, 224, 225, 225, 226, 227, 228, 228, 229, 230, 230, 231, 232, 232, 233,
    234, 235, 235, 236, 237, 237, 238, 239, 239, 240, 241, 241, 242, 243, 244, 244,
    245, 246, 246, 247, 248, 248, 249, 250, 250, 251, 252, 252, 253, 254, 254, 255,
};
// clang-format on

void BlendAt(TBitmap32& bitmap, std::int32_t x, std::int32_t y, TColor32 c, std::uint32_t weight, TRect& touched) {
  if (weight == 0 || !bitmap.Contains(x, y)) return;
  TColor32& p = bitmap.Pixel(x, y);
  p = (BlendPixel(p, c, weight) & 0x00FFFFFFu) | (p & 0xFF000000u);
  touched = Union(touched, TRect{x, y, x + 1, y + 1});
}

// Coverage (0..255) of share / steps of a pixel, rounded alike for both neighbours so a
// line is the same drawn either way.
std::uint8_t SweepCoverageIndex(std::int64_t share, std::int64_t steps) {
  return static_cast<std::uint8_t>((share * 255 + steps / 2) / steps);
}

}  // namespace

std::uint8_t SweepWeight(std::int64_t share, std::int64_t steps) {
  return kGamma[SweepCoverageIndex(share, steps)];
}

TSegmentRange NewSegmentRange(std::int32_t pointCount, std::int32_t newSegments) {
  const std::int32_t segments = std::max(pointCount - 1, 0);
  const std::int32_t first = newSegments == 0 ? 0 : std::max(0, segments - newSegments);
  return {first, segments - first};
}

namespace {

// The nearest pixel and its neighbour of step i of a sweep from a to b, with the gamma
// weights of both; the same split as SweepLine.
struct SweepStep {
  TPoint Near, Far;
  std::uint32_t NearWeight, FarWeight;
};

SweepStep StepOf(TPoint a, TPoint b, std::int64_t i) {
  const std::int64_t dx = std::int64_t(b.X) - a.X, dy = std::int64_t(b.Y) - a.Y;
  const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy), steps = std::max(adx, ady);
  const std::int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  if (steps == 0) return {a, a, 255, 0};
  if (adx >= ady) {
    const std::int64_t num = i * ady, r = num % steps;
    const TPoint n{static_cast<std::int32_t>(a.X + sx * i), static_cast<std::int32_t>(a.Y + sy * (num / steps))};
    return {n, {n.X, n.Y + sy}, SweepWeight(steps - r, steps), SweepWeight(r, steps)};
  }
  const std::int64_t num = i * adx, r = num % steps;
  const TPoint n{static_cast<std::int32_t>(a.X + sx * (num / steps)), static_cast<std::int32_t>(a.Y + sy * i)};
  return {n, {n.X + sx, n.Y}, SweepWeight(steps - r, steps), SweepWeight(r, steps)};
}

// The steps 0, 1, 2, ... of a sweep of `steps` steps whose minor coordinate advances by
// `minor` in all: each step's minor offset (i x minor / steps) and the gamma weights of
// its nearest pixel and of the neighbour, as StepOf gives them, by additions alone (a
// 64-bit division is a library call in the 32-bit build, and a stroke makes one step per
// pixel of its length).
class TStepWalk {
 public:
  // Begins at step `first`.
  TStepWalk(std::int64_t steps, std::int64_t minor, std::int64_t first = 0)
      : steps_(steps), minor_(minor), half_(steps / 2) {
    if (steps_ == 0) return;
    q_ = first * minor_ / steps_, r_ = first * minor_ % steps_;
    dq_ = minor_ * 255 / steps_, dr_ = minor_ * 255 % steps_;
    cq_ = (r_ * 255 + half_) / steps_, cr_ = (r_ * 255 + half_) % steps_;
  }
  std::int64_t Offset() const { return q_; }
  // SweepWeight(steps - r, steps) and SweepWeight(r, steps) for r = i x minor % steps.
  std::uint8_t Near() const {
    if (steps_ == 0) return 255;
    const std::int64_t t = 2 * half_ - cr_;
    return kGamma[255 - cq_ + (t >= steps_ ? 1 : t >= 0 ? 0 : -1)];
  }
  std::uint8_t Far() const { return steps_ == 0 ? 0 : kGamma[cq_]; }
  void Next() {
    // r grows by minor, r x 255 + steps / 2 = cq x steps + cr by minor x 255.
    r_ += minor_, cq_ += dq_, cr_ += dr_;
    if (cr_ >= steps_) cr_ -= steps_, ++cq_;
    if (r_ >= steps_) r_ -= steps_, ++q_, cq_ -= 255;
  }

 private:
  std::int64_t steps_, minor_, half_;
  std::int64_t q_ = 0, r_ = 0;    // i x minor = q x steps + r
  std::int64_t cq_ = 0, cr_ = 0;  // r x 255 + steps / 2 = cq x steps + cr
  std::int64_t dq_ = 0, dr_ = 0;  // minor x 255 = dq x steps + dr
};

// Whether every pixel of the pen with alpha above 0 is white.
bool IsWhitePen(const TBitmap32& pen) {
  for (std::int32_t y = 0; y < pen.Height(); ++y)
    for (TColor32 c : pen.Row(y))
      if (AlphaComponent(c) != 0 && (c & 0x00FFFFFFu) != 0x00FFFFFFu) return false;
  return true;
}

// Rectangle of the pen's pixels with alpha above 0, relative to the pen.
TRect InkOf(const TBitmap32& pen) {
  TRect r;
  for (std::int32_t y = 0; y < pen.Height(); ++y)
    for (std::int32_t x = 0; x < pen.Width(); ++x)
      if (AlphaComponent(pen.Pixel(x, y)) != 0) r = Union(r, {x, y, x + 1, y + 1});
  return r;
}

// Blends the whole pen with its top-left corner at (left, top), each pixel at weight
// g x alpha / 255, any pen colours. Clipped.
void BlendPen(TBitmap32& mask, const TBitmap32& pen, const TRect& ink, std::int32_t left, std::int32_t top,
              std::uint32_t g) {
  const TRect area = Intersect({left + ink.Left, top + ink.Top, left + ink.Right, top + ink.Bottom}, mask.BoundsRect());
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    TColor32* m = mask.Row(y).data();
    const TColor32* p = pen.Row(y - top).data() - left;
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      const std::uint32_t w = Div255(g * AlphaComponent(p[x]));
      if (w != 0) m[x] = (BlendPixel(m[x], p[x], w) & 0x00FFFFFFu) | (m[x] & 0xFF000000u);
    }
  }
}

#if PICTAVO_HAVE_SSE2
// Rounded x / 255 in each 16-bit lane, for 0 <= x <= 255 * 255, as Div255Lanes rounds it:
// with y = x + 128 = 256a + b, (y + (y >> 8)) >> 8 = a + (a + b) / 256 and y x 257 >> 16 =
// a + (256(a + b) + b) / 65536 (rounded down) are equal, since b < 256.
PICTAVO_SSE2 inline __m128i Div255Mul(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// 16 bytes at a time of WhiteRow; returns the bytes done.
PICTAVO_SSE2 std::size_t WhiteRowSse2(std::uint8_t* m, const std::uint8_t* a, std::size_t bytes, std::uint32_t g) {
  const __m128i zero = _mm_setzero_si128(), g16 = _mm_set1_epi16(static_cast<short>(g));
  const __m128i c255 = _mm_set1_epi16(255), all = _mm_set1_epi8(-1);
  std::size_t b = 0;
  for (; b + 16 <= bytes; b += 16) {
    const __m128i mv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + b));
    // 255 is the blend's fixed point: an opaque chunk stays as it is.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(mv, all)) == 0xFFFF) continue;
    const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + b));
    const __m128i mLo = _mm_unpacklo_epi8(mv, zero), mHi = _mm_unpackhi_epi8(mv, zero);
    const __m128i wLo = Div255Mul(_mm_mullo_epi16(_mm_unpacklo_epi8(av, zero), g16));
    const __m128i wHi = Div255Mul(_mm_mullo_epi16(_mm_unpackhi_epi8(av, zero), g16));
    const __m128i lo = _mm_add_epi16(mLo, Div255Mul(_mm_mullo_epi16(_mm_sub_epi16(c255, mLo), wLo)));
    const __m128i hi = _mm_add_epi16(mHi, Div255Mul(_mm_mullo_epi16(_mm_sub_epi16(c255, mHi), wHi)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + b), _mm_packus_epi16(lo, hi));
  }
  return b;
}
#endif

// One row of a white pen blended as bytes: each mask byte m becomes
// m + (255 - m) x (g x a / 255) / 255.
void WhiteRow(std::uint8_t* m, const std::uint8_t* a, std::size_t bytes, std::uint32_t g, bool sse2) {
  std::size_t b = 0;
#if PICTAVO_HAVE_SSE2
  if (sse2) b = WhiteRowSse2(m, a, bytes, g);
#else
  (void)sse2;
#endif
  for (; b < bytes; ++b) m[b] = static_cast<std::uint8_t>(m[b] + Div255((255u - m[b]) * Div255(g * a[b])));
}

// The same as BlendPen for a white pen: alpha holds each pen pixel's alpha in its blue,
// green and red bytes and 0 in its alpha byte, so the mask's alpha stays; its rows are
// `stride` bytes apart, each padded with at least 12 zero bytes after the pen, and
// rowInk[] gives each pen row's inked columns. A row blends only its inked columns; a
// blend at weight 0 leaves a byte as it is, so a row's last chunk may run past them onto
// the mask pixels after it.
void BlendWhitePen(TBitmap32& mask, const std::uint8_t* alpha, std::size_t stride,
                   const std::vector<TSweepPen::TSpan>& rowInk, const TRect& ink, std::int32_t left, std::int32_t top,
                   std::uint32_t g, bool sse2) {
  const TRect area = Intersect({left + ink.Left, top + ink.Top, left + ink.Right, top + ink.Bottom}, mask.BoundsRect());
  const std::size_t maskBytes = std::size_t(mask.Width()) * std::size_t(mask.Height()) * 4;
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const TSweepPen::TSpan span = rowInk[std::size_t(y - top)];
    const std::int32_t from = std::max(area.Left, left + span.Lo), to = std::min(area.Right, left + span.Hi);
    if (from >= to) continue;
    const std::size_t bytes = std::size_t(to - from) * 4;
    const std::size_t padded = (bytes + 15) & ~std::size_t(15);
    const std::size_t at = (std::size_t(y) * std::size_t(mask.Width()) + std::size_t(from)) * 4;
    // Whole chunks only where the bytes past the ink are the pen's own zeros (the mask
    // did not cut the row on the right) and lie in the mask's pixels.
    const bool wide = to == left + span.Hi && at + padded <= maskBytes;
    WhiteRow(reinterpret_cast<std::uint8_t*>(mask.Row(y).data() + from),
             alpha + std::size_t(y - top) * stride + std::size_t(from - left) * 4, wide ? padded : bytes, g, sse2);
  }
}

#if PICTAVO_HAVE_SSE2
// Eight mask bytes (16-bit lanes) blended with white at weights g x a / 255, on their
// distance to white n = 255 - m: m + (255 - m) x w / 255 is 255 - (n - n x w / 255).
PICTAVO_SSE2 inline __m128i WhitenGap(__m128i n, __m128i a, __m128i g16) {
  const __m128i w = Div255Mul(_mm_mullo_epi16(a, g16));
  return _mm_sub_epi16(n, Div255Mul(_mm_mullo_epi16(n, w)));
}

// Four pixels' alphas (16-bit lanes, one a pixel) on each pixel's three colour lanes, 0
// on its alpha lane: pixels 0 and 1 in lo, 2 and 3 in hi.
PICTAVO_SSE2 inline void AlphaLanes(const std::uint16_t* l, __m128i& lo, __m128i& hi) {
  const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l));
  const __m128i twice = _mm_unpacklo_epi16(v, v);
  lo = _mm_and_si128(_mm_unpacklo_epi32(twice, twice), colours);
  hi = _mm_and_si128(_mm_unpackhi_epi32(twice, twice), colours);
}

// A chunk of four mask pixels blended byte by byte with the alphas of K pens (16-bit
// lanes, one a pixel), pen b's at weight g[b], one pen after the other.
template <int K>
PICTAVO_SSE2 inline void WhiteChunk(std::uint8_t* m, const std::uint16_t* lanes, const std::ptrdiff_t* delta,
                                    const __m128i* g) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
  // 255 is the blend's fixed point: an opaque chunk stays as it is.
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(mv, _mm_set1_epi8(-1))) == 0xFFFF) return;
  const __m128i c255 = _mm_set1_epi16(255);
  __m128i lo = _mm_sub_epi16(c255, _mm_unpacklo_epi8(mv, zero)), hi = _mm_sub_epi16(c255, _mm_unpackhi_epi8(mv, zero));
  for (int b = 0; b < K; ++b) {
    __m128i aLo, aHi;
    AlphaLanes(lanes + delta[b], aLo, aHi);
    lo = WhitenGap(lo, aLo, g[b]);
    hi = WhitenGap(hi, aHi, g[b]);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(m), _mm_packus_epi16(_mm_sub_epi16(c255, lo), _mm_sub_epi16(c255, hi)));
}

// Grey values (one channel, 0..255 in 32-bit lanes) spread over a pixel's three colour
// bytes beside the alpha bytes of m.
PICTAVO_SSE2 inline __m128i SpreadGrey(__m128i v, __m128i m) {
  const __m128i alpha = _mm_and_si128(m, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  return _mm_or_si128(_mm_or_si128(v, _mm_slli_epi32(v, 8)), _mm_or_si128(_mm_slli_epi32(v, 16), alpha));
}

// Two chunks of four mask pixels (Pair; else the first alone) blended with K pens as
// WhiteChunk blends them. Grey pixels (their three colour bytes alike, as a white pen
// keeps them on a grey mask) are blended as one channel, eight pixels at once; others
// byte by byte.
template <int K, bool Pair>
PICTAVO_SSE2 inline void WhiteChunks(std::uint8_t* m, const std::uint16_t* lanes, const std::ptrdiff_t* delta,
                                     const __m128i* g) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i m0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
  const __m128i m1 = Pair ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 16)) : m0;
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(m0, m1), _mm_set1_epi8(-1))) == 0xFFFF) return;
  const __m128i colours = _mm_set1_epi32(0xFFFF);
  const __m128i x0 = _mm_and_si128(_mm_xor_si128(m0, _mm_srli_epi32(m0, 8)), colours);
  const __m128i x1 = Pair ? _mm_and_si128(_mm_xor_si128(m1, _mm_srli_epi32(m1, 8)), colours) : x0;
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(x0, x1), zero)) != 0xFFFF) {
    WhiteChunk<K>(m, lanes, delta, g);
    if (Pair) WhiteChunk<K>(m + 16, lanes + 4, delta, g);
    return;
  }
  const __m128i low = _mm_set1_epi32(0xFF);
  const __m128i c255 = _mm_set1_epi16(255);
  __m128i v = _mm_sub_epi16(c255, _mm_packs_epi32(_mm_and_si128(m0, low), _mm_and_si128(m1, low)));
  for (int b = 0; b < K; ++b)
    v = WhitenGap(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + delta[b])), g[b]);
  v = _mm_sub_epi16(c255, v);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(m), SpreadGrey(_mm_unpacklo_epi16(v, zero), m0));
  if (Pair) _mm_storeu_si128(reinterpret_cast<__m128i*>(m + 16), SpreadGrey(_mm_unpackhi_epi16(v, zero), m1));
}

// One mask row of a pass: `chunks` chunks from m blended with K pens, pen b's alphas from
// lanes + delta[b] (at the chunks' first pixel) at weight g[b].
template <int K>
PICTAVO_SSE2 void WhitePassRow(std::uint8_t* m, const std::uint16_t* lanes, const std::ptrdiff_t* delta,
                               const __m128i* g, std::int32_t chunks) {
  for (; chunks >= 2; chunks -= 2, m += 32, lanes += 8) WhiteChunks<K, true>(m, lanes, delta, g);
  if (chunks != 0) WhiteChunks<K, false>(m, lanes, delta, g);
}

// The blends of a white pen made in one pass over the mask rows they cover: each mask
// byte takes the pens' blends in their order, as one pass a blend would make them. Each
// pen passes FitsPass; cover (coverStride a window height) gives the columns the pen's
// rows ink over windows of rows. Every pen is blended on every row and column of the
// pass: its alphas are zero around its ink.
template <int K>
PICTAVO_SSE2 void WhitePass(TBitmap32& mask, const TSweepPen::TPenBlend* blends, const TSweepPen::TSpan* cover,
                            std::size_t coverStride, const TRect& ink, const std::uint16_t* laneData,
                            std::ptrdiff_t laneStride, std::ptrdiff_t laneRow0) {
  std::int32_t top = blends[0].Top, bottom = top, left = blends[0].Left, right = left;
  for (int b = 1; b < K; ++b) {
    top = std::min(top, blends[b].Top), bottom = std::max(bottom, blends[b].Top);
    left = std::min(left, blends[b].Left), right = std::max(right, blends[b].Left);
  }
  // Pen b's alphas lie delta[b] lanes from pen 0's at the same mask pixel.
  __m128i g[K];
  std::ptrdiff_t delta[K];
  for (int b = 0; b < K; ++b) {
    g[b] = _mm_set1_epi16(static_cast<short>(blends[b].G));
    delta[b] = std::ptrdiff_t(blends[0].Top - blends[b].Top) * laneStride + (blends[0].Left - blends[b].Left);
  }
  // The columns any pen inks on mask row y lie within those the pen's rows y - bottom to
  // y - top ink, shifted by left and right.
  const TSweepPen::TSpan* rows = cover + std::size_t(bottom - top) * coverStride;
  const std::size_t maskStride = std::size_t(mask.Width()) * 4;
  const std::int32_t first = top + ink.Top;
  std::uint8_t* m = reinterpret_cast<std::uint8_t*>(mask.Bits()) + std::size_t(first) * maskStride;
  // Pen 0's alphas at mask column 0 of row first.
  std::ptrdiff_t at = laneRow0 + std::ptrdiff_t(first - blends[0].Top) * laneStride - blends[0].Left;
  for (std::int32_t y = first; y < bottom + ink.Bottom; ++y, m += maskStride, at += laneStride) {
    const TSweepPen::TSpan span = rows[y - bottom];
    const std::int32_t lo = left + span.Lo, hi = right + span.Hi;
    if (lo < hi) WhitePassRow<K>(m + std::size_t(lo) * 4, laneData + (at + lo), delta, g, ((hi - lo) * 4 + 15) / 16);
  }
}

// WhitePass for 1 to kPassBlends pens.
using TWhitePass = void (*)(TBitmap32&, const TSweepPen::TPenBlend*, const TSweepPen::TSpan*, std::size_t, const TRect&,
                            const std::uint16_t*, std::ptrdiff_t, std::ptrdiff_t);
template <std::size_t... K>
constexpr std::array<TWhitePass, sizeof...(K)> WhitePasses(std::index_sequence<K...>) {
  return {&WhitePass<int(K) + 1>...};
}
constexpr auto kWhitePasses = WhitePasses(std::make_index_sequence<std::size_t(TSweepPen::kPassBlends)>());
#endif

// A channel of a mask pixel blended with white at weight w. 255 is its fixed point: an
// opaque channel stays opaque whatever else is blended onto it.
constexpr std::uint32_t Whiten(std::uint32_t m, std::uint32_t w) {
  return m + Div255((255u - m) * w);
}

// Every blend a sweep makes on one mask pixel, in the order the step-by-step sweep makes
// them: step by step, the nearest pixel's pen pixel before the neighbour's. Stops once the
// pixel's colour channels are opaque. Channels counts the distinct colour channels
// (1 for a grey pixel, whose three channels stay alike).
template <int Channels>
std::uint32_t SettlePixel(std::uint32_t pixel, const TSweepPen::TStep* step, std::size_t count, std::int32_t pu,
                          std::int32_t puStep, std::int32_t pvNear, std::int32_t sv, const TSweepPen::TSpan* inkV,
                          const std::uint8_t* alpha, std::ptrdiff_t alphaU, std::ptrdiff_t alphaV) {
  std::uint32_t m[3] = {pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF};
  auto blend = [&](std::int32_t pv, std::uint32_t g) {
    const TSweepPen::TSpan span = inkV[pu];
    if (g == 0 || pv < span.Lo || pv >= span.Hi) return false;
    const std::uint32_t w = Div255(g * alpha[pu * alphaU + pv * alphaV]);
    if (w == 0) return false;
    bool opaque = true;
    for (int c = 0; c < Channels; ++c) {
      m[c] = Whiten(m[c], w);
      opaque = opaque && m[c] == 255;
    }
    return opaque;
  };
  for (std::size_t k = 0; k < count; ++k, pu += puStep) {
    const std::int32_t pv = pvNear - step[k].Minor;
    if (blend(pv, step[k].Near) || blend(pv - sv, step[k].Far)) break;
  }
  if (Channels == 1) m[1] = m[2] = m[0];
  return (pixel & 0xFF000000u) | (m[2] << 16) | (m[1] << 8) | m[0];
}

}  // namespace

TRect SweepLine(TBitmap32& bitmap, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TColor32 c) {
  TRect touched;
  const std::uint32_t alpha = AlphaComponent(c);
  if (alpha == 0) return touched;
  const TPoint a{x1, y1}, b{x2, y2};
  const std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
  // Only the steps whose major coordinate lies on the bitmap.
  const std::int64_t start = xMajor ? x1 : y1, extent = xMajor ? bitmap.Width() : bitmap.Height();
  const bool forward = (xMajor ? dx : dy) >= 0;
  const std::int64_t lo = std::max<std::int64_t>(0, forward ? -start : start - extent + 1);
  const std::int64_t hi = std::min<std::int64_t>(steps, forward ? extent - 1 - start : start);
  for (std::int64_t i = lo; i <= hi; ++i) {
    const SweepStep step = StepOf(a, b, i);
    BlendAt(bitmap, step.Near.X, step.Near.Y, c, Div255(step.NearWeight * alpha), touched);
    BlendAt(bitmap, step.Far.X, step.Far.Y, c, Div255(step.FarWeight * alpha), touched);
  }
  return touched;
}

TSweepPen::TSweepPen(const TBitmap32& pen)
    : pen_(pen),
      ink_(InkOf(pen)),
      white_(IsWhitePen(pen)),
      perPixel_(white_ && std::max(ink_.Width(), ink_.Height()) > kWholePenLimit) {
  if (!white_) return;
  const std::int32_t w = pen.Width(), h = pen.Height();
  auto widen = [](TSpan& s, std::int32_t at) {
    if (s.Lo >= s.Hi) s = {at, at + 1};
    s = {std::min(s.Lo, at), std::max(s.Hi, at + 1)};
  };
  rowInk_.assign(std::size_t(h), {});
  if (!perPixel_) {
    // A chunk begun anywhere in a row's ink, or a column before it, ends within the row's
    // padding.
    rowStride_ = 16 + ((std::size_t(w) * 4 + 15) & ~std::size_t(15)) + 16;
    rowAlpha_.assign(rowStride_ * std::size_t(h + 2), 0);
    laneStride_ = 8 + ((std::size_t(w) + 7) & ~std::size_t(7)) + 16;
    laneAlpha_.assign(laneStride_ * std::size_t(h + 2 * kLaneZeroRows), 0);
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) {
        std::uint8_t* to = rowAlpha_.data() + std::size_t(y + 1) * rowStride_ + 16 + std::size_t(x) * 4;
        to[0] = to[1] = to[2] = AlphaComponent(pen.Pixel(x, y));
        laneAlpha_[std::size_t(y + kLaneZeroRows) * laneStride_ + 8 + std::size_t(x)] = to[0];
        if (to[0] != 0) widen(rowInk_[std::size_t(y)], x);
      }
    // Per window height d (0 to 2 x kPassReach), per pen row r (kLaneZeroRows empty rows
    // above and below the pen): the columns pen rows r to r + d ink, empty rows adding
    // nothing.
    constexpr TSpan kEmpty{1 << 24, -(1 << 24)};
    const std::size_t stride = std::size_t(h) + 2 * kLaneZeroRows;
    passInk_.assign(stride * std::size_t(2 * kPassReach + 1), kEmpty);
    for (std::int32_t d = 0; d <= 2 * kPassReach; ++d)
      for (std::int32_t r = -kLaneZeroRows; r < h + kLaneZeroRows; ++r) {
        TSpan& c = passInk_[std::size_t(d) * stride + std::size_t(r + kLaneZeroRows)];
        for (std::int32_t k = std::max(r, 0); k <= std::min(r + d, h - 1); ++k) {
          const TSpan span = rowInk_[std::size_t(k)];
          if (span.Lo < span.Hi) c = {std::min(c.Lo, span.Lo), std::max(c.Hi, span.Hi)};
        }
      }
    return;
  }
  alpha_.resize(std::size_t(w) * h);
  columnInk_.assign(std::size_t(w), {});
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      const std::uint8_t v = AlphaComponent(pen.Pixel(x, y));
      alpha_[std::size_t(y) * w + x] = v;
      if (v == 0) continue;
      widen(columnInk_[std::size_t(x)], y);
      widen(rowInk_[std::size_t(y)], x);
    }
}

TRect TSweepPen::SweepPart(TBitmap32& mask, TPoint a, TPoint b, std::int32_t from, std::int32_t count,
                           std::int32_t& next, TRowSpans* rows) const {
  next = -1;
  if (ink_.IsEmpty()) return {};
  if (perPixel_) return SweepWhite(mask, a, b, from, count, next, rows);
  return Sweep(mask, a, b, rows);
}

TRect TSweepPen::Sweep(TBitmap32& mask, TPoint a, TPoint b, TRowSpans* rows) const {
  const TPoint points[2] = {a, b};
  return SweepSegments(mask, points, 0, 1, rows);
}

TRect TSweepPen::SweepSegments(TBitmap32& mask, std::span<const TPoint> points, std::int32_t first, std::int32_t count,
                               TRowSpans* rows) const {
  TRect touched;
  if (ink_.IsEmpty()) return touched;
  if (perPixel_) {
    std::int32_t next = -1;
    for (std::int32_t s = first; s < first + count; ++s)
      touched = Union(touched, SweepWhite(mask, points[std::size_t(s)], points[std::size_t(s) + 1], 0,
                                          std::numeric_limits<std::int32_t>::max(), next, rows));
    return touched;
  }
  // A white pen's blends wait to be made a few at a time in one pass over the mask (a
  // segment's steps, and the last step of one with the first of the next, cover nearly
  // the same pixels).
  TPending pending;
  TPending* passes = white_ && UseSse2() ? &pending : nullptr;
  for (std::int32_t s = first; s < first + count; ++s)
    touched = Union(touched, SweepWhole(mask, points[std::size_t(s)], points[std::size_t(s) + 1], rows, passes));
  if (passes) Flush(mask, pending);
  return touched;
}

bool TSweepPen::FitsPass(const TBitmap32& mask, std::int32_t left, std::int32_t top) const {
  // The pen's ink on the mask, and the bytes a pass may write past it: a pass's rows cover
  // the columns of all its pens (at most 2 x kPassReach to the right) and their last chunk
  // up to 3 pixels more.
  const std::int32_t mw = mask.Width();
  const TRect r{left + ink_.Left, top + ink_.Top, left + ink_.Right, top + ink_.Bottom};
  return r.Left >= 0 && r.Top >= 0 && r.Right <= mw && r.Bottom <= mask.Height() &&
         std::size_t(r.Bottom - 1) * std::size_t(mw) + std::size_t(r.Right) + 2 * kPassReach + 3 <=
             std::size_t(mw) * std::size_t(mask.Height());
}

void TSweepPen::Flush(TBitmap32& mask, TPending& pending) const {
  if (pending.Count == 0) return;
#if PICTAVO_HAVE_SSE2
  const TSpan* ink = passInk_.data() + kLaneZeroRows;
  const std::size_t coverStride = std::size_t(pen_.Height()) + 2 * kLaneZeroRows;
  const std::uint16_t* lanes = laneAlpha_.data();
  const auto stride = std::ptrdiff_t(laneStride_);
  const std::ptrdiff_t row0 = LaneRow(0) - lanes;
  kWhitePasses[std::size_t(pending.Count - 1)](mask, pending.Blends, ink, coverStride, ink_, lanes, stride, row0);
#else
  (void)mask;
#endif
  pending.Count = 0;
}

TRect TSweepPen::SweepWhole(TBitmap32& mask, TPoint a, TPoint b, TRowSpans* rows, TPending* pending) const {
  // Every pen pixel traces its own line from a to b. All those lines are parallel and
  // share their steps, so step by step the whole pen is blended at once at the step's
  // nearest pixel and at its neighbour; each pixel of every line is blended exactly as
  // SweepLine would (only the order of the blends on one mask pixel differs, which for
  // white pens moves results by rounding at most).
  const std::int32_t ox = pen_.Width() / 2, oy = pen_.Height() / 2;
  const std::int64_t steps = std::max(std::llabs(std::int64_t(b.X) - a.X), std::llabs(std::int64_t(b.Y) - a.Y));
  TRect touched;
  // What the last steps touched, handed to rows a few steps at a time: the pen moves a
  // pixel a step, so their rectangle stays close around them at a fraction of the cost
  // of handing over every pen row of every step.
  TRect recent;
  constexpr std::int64_t kStepsPerRecord = 8;
  const bool sse2 = UseSse2();
  auto mark = [&](TPoint at, std::uint32_t g) {
    if (g == 0) return;
    const std::int32_t left = at.X - ox, top = at.Y - oy;
    const TRect r =
        Intersect({left + ink_.Left, top + ink_.Top, left + ink_.Right, top + ink_.Bottom}, mask.BoundsRect());
    touched = Union(touched, r);
    recent = Union(recent, r);
  };
  auto blend = [&](TPoint at, std::uint32_t g) {
    if (g == 0) return;
    const std::int32_t left = at.X - ox, top = at.Y - oy;
    if (pending) {
      if (FitsPass(mask, left, top)) {
        Wait(mask, *pending, {left, top, g});
        return;
      }
      Flush(mask, *pending);
    }
    if (white_)
      BlendWhitePen(mask, AlphaRow(0), rowStride_, rowInk_, ink_, left, top, g, sse2);
    else
      BlendPen(mask, pen_, ink_, left, top, g);
  };
  const std::int64_t dx = std::int64_t(b.X) - a.X, dy = std::int64_t(b.Y) - a.Y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const TPoint far = xMajor ? TPoint{0, sy} : TPoint{sx, 0};
  TStepWalk walk(steps, std::min(std::llabs(dx), std::llabs(dy)));
  // Every pen of the segment (the steps' near pixels lie between a and b, their
  // neighbours a pixel beside) in a pass: the blends wait without further checks, and the
  // rectangles follow the pens' corners.
  if (pending && FitsPass(mask, std::min(a.X, b.X) - 1 - ox, std::min(a.Y, b.Y) - 1 - oy) &&
      FitsPass(mask, std::max(a.X, b.X) + 1 - ox, std::max(a.Y, b.Y) + 1 - oy)) {
    TPending& p = *pending;
    constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
    std::int32_t minL = kNone, minT = kNone, maxL = -kNone, maxT = -kNone;
    auto wait = [&](std::int32_t left, std::int32_t top, std::uint32_t g) {
      if (g == 0) return;
      Wait(mask, p, {left, top, g});
      minL = std::min(minL, left), maxL = std::max(maxL, left), minT = std::min(minT, top), maxT = std::max(maxT, top);
    };
    auto record = [&] {
      if (minL == kNone) return;
      const TRect r{minL + ink_.Left, minT + ink_.Top, maxL + ink_.Right, maxT + ink_.Bottom};
      touched = Union(touched, r);
      if (rows) rows->Add(r);
      minL = minT = kNone, maxL = maxT = -kNone;
    };
    for (std::int64_t i = 0; i <= steps; ++i, walk.Next()) {
      const std::int64_t minor = walk.Offset();
      const std::int32_t left = static_cast<std::int32_t>(xMajor ? a.X + sx * i : a.X + sx * minor) - ox;
      const std::int32_t top = static_cast<std::int32_t>(xMajor ? a.Y + sy * minor : a.Y + sy * i) - oy;
      wait(left, top, walk.Near());
      wait(left + far.X, top + far.Y, walk.Far());
      if (i % kStepsPerRecord == kStepsPerRecord - 1 || i == steps) record();
    }
    return touched;
  }
  for (std::int64_t i = 0; i <= steps; ++i, walk.Next()) {
    const std::int64_t minor = walk.Offset();
    const TPoint near =
        xMajor ? TPoint{static_cast<std::int32_t>(a.X + sx * i), static_cast<std::int32_t>(a.Y + sy * minor)}
               : TPoint{static_cast<std::int32_t>(a.X + sx * minor), static_cast<std::int32_t>(a.Y + sy * i)};
    const TPoint farAt{near.X + far.X, near.Y + far.Y};
    const std::uint32_t gNear = walk.Near(), gFar = walk.Far();
    blend(near, gNear);
    blend(farAt, gFar);
    mark(near, gNear);
    mark(farAt, gFar);
    if (rows && (i % kStepsPerRecord == kStepsPerRecord - 1 || i == steps)) rows->Add(recent), recent = {};
  }
  return touched;
}

TRect TSweepPen::SweepWhite(TBitmap32& mask, TPoint a, TPoint b, std::int32_t from, std::int32_t count,
                            std::int32_t& next, TRowSpans* rows) const {
  next = -1;
  // The same blends as the whole-pen sweep above, made mask pixel by mask pixel: each
  // pixel takes the blends of the steps whose pen covers it, in their order, and stops at
  // the first that leaves it opaque. The stroke's opaque core so costs a few blends a
  // pixel whatever the pen's width; only its antialiased rim takes them all.
  // Coordinates are along the major axis (u, one step per pixel) and the minor one (v).
  const std::int64_t dx = std::int64_t(b.X) - a.X, dy = std::int64_t(b.Y) - a.Y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy)), minor = std::min(std::llabs(dx), std::llabs(dy));
  const std::int64_t su = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int32_t sv = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t au = xMajor ? a.X : a.Y, av = xMajor ? a.Y : a.X;
  const std::int32_t mu = xMajor ? mask.Width() : mask.Height(), mv = xMajor ? mask.Height() : mask.Width();
  const std::int32_t ou = (xMajor ? pen_.Width() : pen_.Height()) / 2, ov = (xMajor ? pen_.Height() : pen_.Width()) / 2;
  const TSpan inkU = xMajor ? TSpan{ink_.Left, ink_.Right} : TSpan{ink_.Top, ink_.Bottom};
  const TSpan inkVAll = xMajor ? TSpan{ink_.Top, ink_.Bottom} : TSpan{ink_.Left, ink_.Right};
  const TSpan* inkV = (xMajor ? columnInk_ : rowInk_).data();
  const std::ptrdiff_t alphaU = xMajor ? 1 : pen_.Width(), alphaV = xMajor ? pen_.Width() : 1;
  const std::ptrdiff_t maskU = xMajor ? 1 : mask.Width(), maskV = xMajor ? mask.Width() : 1;

  // Only the steps whose pen reaches the mask along u.
  const std::int64_t uMin = std::int64_t(ou) - inkU.Hi + 1, uMax = std::int64_t(mu) + ou - inkU.Lo - 1;
  const std::int64_t iFirst = std::max<std::int64_t>(0, su > 0 ? uMin - au : au - uMax);
  const std::int64_t iLast = std::min<std::int64_t>(steps, su > 0 ? uMax - au : au - uMin);
  if (iFirst > iLast) return {};
  steps_.resize(std::size_t(iLast - iFirst + 1));
  TRect touched;  // in (u, v)
  TStepWalk walk(steps, minor, iFirst);
  for (std::int64_t i = iFirst; i <= iLast; ++i, walk.Next()) {
    TStep& s = steps_[std::size_t(i - iFirst)];
    s = {static_cast<std::int32_t>(av + sv * walk.Offset()), walk.Near(), walk.Far()};
    const std::int32_t left = static_cast<std::int32_t>(au + su * i) - ou, top = s.Minor - ov;
    const TRect at{left + inkU.Lo, top + inkVAll.Lo, left + inkU.Hi, top + inkVAll.Hi};
    const TRect bounds{0, 0, mu, mv};
    if (s.Near != 0) touched = Union(touched, Intersect(at, bounds));
    if (s.Far != 0) touched = Union(touched, Intersect({at.Left, at.Top + sv, at.Right, at.Bottom + sv}, bounds));
  }
  TColor32* bits = mask.Bits();
  const std::int64_t uFrom = std::int64_t(touched.Left) + from;
  const std::int64_t uTo = std::min<std::int64_t>(touched.Right, uFrom + count);
  if (uTo < touched.Right) next = static_cast<std::int32_t>(uTo - touched.Left);
  for (std::int32_t u = static_cast<std::int32_t>(std::max<std::int64_t>(uFrom, touched.Left)); u < uTo; ++u) {
    // The steps whose pen covers column u: pen index pu = u - u(i) + ou within inkU.
    const std::int64_t lo = su > 0 ? u + ou - inkU.Hi + 1 - au : inkU.Lo - u + au - ou;
    const std::int64_t i0 = std::max(iFirst, lo), i1 = std::min(iLast, lo + (inkU.Hi - inkU.Lo) - 1);
    if (i0 > i1) continue;
    const TStep* step = steps_.data() + (i0 - iFirst);
    const std::size_t count = std::size_t(i1 - i0 + 1);
    const std::int32_t pu0 = static_cast<std::int32_t>(u - (au + su * i0) + ou),
                       puStep = static_cast<std::int32_t>(-su);
    // The rows of v the pen's inked pixels reach on this column.
    std::int32_t vLo = mv, vHi = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const TSpan span = inkV[pu0 + std::int32_t(k) * puStep];
      if (span.Lo >= span.Hi) continue;
      const std::int32_t top = step[k].Minor - ov;
      if (step[k].Near != 0) vLo = std::min(vLo, top + span.Lo), vHi = std::max(vHi, top + span.Hi);
      if (step[k].Far != 0) vLo = std::min(vLo, top + sv + span.Lo), vHi = std::max(vHi, top + sv + span.Hi);
    }
    vLo = std::max(vLo, 0), vHi = std::min(vHi, mv);
    if (rows && vLo < vHi) {
      if (xMajor)
        rows->AddColumn(u, vLo, vHi);
      else
        rows->Add(u, vLo, vHi);
    }
    for (std::int32_t v = vLo; v < vHi; ++v) {
      TColor32& p = bits[u * maskU + v * maskV];
      const std::uint32_t c = p & 0x00FFFFFFu;
      if (c == 0x00FFFFFFu) continue;
      const bool grey = (c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == (c >> 16);
      p = grey ? SettlePixel<1>(p, step, count, pu0, puStep, v + ov, sv, inkV, alpha_.data(), alphaU, alphaV)
               : SettlePixel<3>(p, step, count, pu0, puStep, v + ov, sv, inkV, alpha_.data(), alphaU, alphaV);
    }
  }
  return xMajor ? touched : TRect{touched.Top, touched.Left, touched.Bottom, touched.Right};
}

TRect SweepSegment(TBitmap32& mask, const TBitmap32& pen, TPoint a, TPoint b) {
  return TSweepPen(pen).Sweep(mask, a, b);
}
