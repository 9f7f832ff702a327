#include "engine/Blend.h"

#include <algorithm>

#include "engine/Simd.h"

namespace {

#if PICTAVO_HAVE_SSE2
// Four pixels at a time; returns the pixels done.
PICTAVO_SSE2 std::int32_t BlendRunSse2(TColor32* d, const TColor32* s, std::int32_t n, std::uint32_t master) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i masterLanes = _mm_set1_epi16(static_cast<short>(master));
  std::int32_t i = 0;
  // Chunks of four left of the sixteen pixels last looked at whole and found mixed: they
  // are blended before the next sixteen are looked at.
  std::int32_t mixed = 0;
  for (; i + 4 <= n; i += 4) {
    // Sixteen clear source pixels at a time: a layer's rectangle is mostly clear around a
    // thin stroke; and sixteen opaque ones at full master alpha, as fills and clearings
    // mostly are, copied.
    for (; mixed == 0 && i + 16 <= n; i += 16) {
      const __m128i* p = reinterpret_cast<const __m128i*>(s + i);
      const __m128i s0 = _mm_loadu_si128(p), s1 = _mm_loadu_si128(p + 1);
      const __m128i s2 = _mm_loadu_si128(p + 2), s3 = _mm_loadu_si128(p + 3);
      const __m128i any = _mm_or_si128(_mm_or_si128(s0, s1), _mm_or_si128(s2, s3));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, opaque), zero)) == 0xFFFF) continue;
      const __m128i all = _mm_and_si128(_mm_and_si128(s0, s1), _mm_and_si128(s2, s3));
      if (master != 255 || _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, opaque), opaque)) != 0xFFFF) {
        mixed = 4;
        break;
      }
      __m128i* q = reinterpret_cast<__m128i*>(d + i);
      _mm_storeu_si128(q, s0), _mm_storeu_si128(q + 1, s1), _mm_storeu_si128(q + 2, s2), _mm_storeu_si128(q + 3, s3);
    }
    if (i + 4 > n) break;
    if (mixed > 0) --mixed;
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i alpha = _mm_srli_epi32(sv, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;  // all clear
    const bool allOpaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, opaque), opaque)) == 0xFFFF;
    if (master == 255 && allOpaque) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);  // all opaque: weight 255 takes the source
      continue;
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i src = _mm_or_si128(sv, opaque);
    // Weights per pixel, spread over its four 16-bit lanes; opaque pixels weigh master
    // (255 x master / 255).
    __m128i wLo = masterLanes, wHi = masterLanes;
    if (!allOpaque) {
      const __m128i w16 = Div255Lanes(_mm_mullo_epi16(_mm_packs_epi32(alpha, zero), masterLanes));
      const __m128i w01 = _mm_unpacklo_epi16(w16, w16);  // w0 w0 w1 w1 w2 w2 w3 w3
      wLo = _mm_unpacklo_epi32(w01, w01), wHi = _mm_unpackhi_epi32(w01, w01);
    }
    // Each channel moves up or down by |source - old| x w / 255, as BlendPixel. The move
    // is at most |source - old|, so the smaller of it and the rise (or the fall) is the
    // move where the channel rises (falls) and 0 elsewhere.
    const __m128i up = _mm_subs_epu8(src, dv), down = _mm_subs_epu8(dv, src), apart = _mm_or_si128(up, down);
    const __m128i moveLo = Div255Lanes(_mm_mullo_epi16(_mm_unpacklo_epi8(apart, zero), wLo));
    const __m128i moveHi = Div255Lanes(_mm_mullo_epi16(_mm_unpackhi_epi8(apart, zero), wHi));
    const __m128i move = _mm_packus_epi16(moveLo, moveHi);
    const __m128i result = _mm_subs_epu8(_mm_adds_epu8(dv, _mm_min_epu8(move, up)), _mm_min_epu8(move, down));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), result);
  }
  return i;
}
#endif

// Blends a run of n source pixels onto d, each at weight alpha x master / 255: colours move
// towards the source, alpha accumulates as "over" (the source's alpha taken as 255 in
// BlendPixel does exactly that).
void BlendRun(TColor32* d, const TColor32* s, std::int32_t n, std::uint32_t master) {
  std::int32_t i = 0;
#if PICTAVO_HAVE_SSE2
  if (UseSse2()) i = BlendRunSse2(d, s, n, master);
#endif
  for (; i < n; ++i) {
    const std::uint32_t w = Div255(AlphaComponent(s[i]) * master);
    if (w == 255)
      d[i] = s[i];  // what BlendPixel gives at weight 255; the source's alpha is 255
    else if (w != 0)
      d[i] = BlendPixel(d[i], s[i] | 0xFF000000u, w);
  }
}

}  // namespace

TRect DrawBitmap(TBitmap32& dst, const TRect& location, const TBitmap32& src) {
  return DrawBitmap(dst, location, src, dst.BoundsRect());
}

namespace {

// Row y of dst (columns [left, right)) from src placed at placed.
void DrawRow(TBitmap32& dst, const TRect& placed, const TBitmap32& src, std::int32_t y, std::int32_t left,
             std::int32_t right) {
  TColor32* to = dst.Row(y).data() + left;
  const TColor32* from = src.Row(y - placed.Top).data() + (left - placed.Left);
  if (src.DrawMode == TDrawMode::dmOpaque)
    std::copy_n(from, right - left, to);
  else
    BlendRun(to, from, right - left, src.MasterAlpha);
}

TRect Placed(const TRect& location, const TBitmap32& src) {
  return {location.Left, location.Top, location.Left + src.Width(), location.Top + src.Height()};
}

}  // namespace

TRect DrawBitmap(TBitmap32& dst, const TRect& location, const TBitmap32& src, const TRect& clip) {
  const TRect placed = Placed(location, src);
  const TRect area = Intersect(Intersect(placed, dst.BoundsRect()), clip);
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) DrawRow(dst, placed, src, y, area.Left, area.Right);
  return area;
}

TRect DrawBitmap(TBitmap32& dst, const TRect& location, const TBitmap32& src, const TRect& clip,
                 const TRowSpans& rows) {
  // A copy writes the clear pixels too.
  if (src.DrawMode == TDrawMode::dmOpaque) return DrawBitmap(dst, location, src, clip);
  const TRect placed = Placed(location, src);
  const TRect& b = rows.Bounds();
  const TRect area =
      Intersect(Intersect(Intersect(placed, dst.BoundsRect()), clip),
                {b.Left + placed.Left, b.Top + placed.Top, b.Right + placed.Left, b.Bottom + placed.Top});
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    rows.ForEachRun(
        y - placed.Top, area.Left - placed.Left, area.Right - placed.Left,
        [&](std::int32_t x0, std::int32_t x1) { DrawRow(dst, placed, src, y, x0 + placed.Left, x1 + placed.Left); });
  }
  return area;
}

TRect DrawBitmapUnder(TBitmap32& dst, const TBitmap32& src, const TRect& area, const TRowSpans& rows,
                      const TBitmap32& shown, std::span<const TRowSpans* const> above) {
  const auto sameSize = [&](const TBitmap32& b) { return b.Width() == dst.Width() && b.Height() == dst.Height(); };
  bool fits = src.DrawMode == TDrawMode::dmBlend && sameSize(src) && sameSize(shown) && rows.Fits(dst);
  for (const TRowSpans* a : above) fits = fits && a->Fits(dst) && a->BlockWidth() == rows.BlockWidth();
  if (!fits) return DrawBitmap(dst, dst.BoundsRect(), src, area, rows);
  const TRect r = Intersect(Intersect(area, dst.BoundsRect()), rows.Bounds());
  for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
    const std::uint64_t blocks = rows.Blocks(y, r.Left, r.Right);
    if (blocks == 0) continue;
    std::uint64_t covered = 0;
    for (const TRowSpans* a : above) covered |= a->Blocks(y, 0, dst.Width());
    const TRowSpans::TColumns c = rows.Clipped(y, r.Left, r.Right);
    TColor32* to = dst.Row(y).data();
    const TColor32* shownRow = shown.Row(y).data();
    const TColor32* from = src.Row(y).data();
    rows.ForEachRunOf(blocks & ~covered, c.Lo, c.Hi,
                      [&](std::int32_t x0, std::int32_t x1) { std::copy(shownRow + x0, shownRow + x1, to + x0); });
    rows.ForEachRunOf(blocks & covered, c.Lo, c.Hi, [&](std::int32_t x0, std::int32_t x1) {
      BlendRun(to + x0, from + x0, x1 - x0, src.MasterAlpha);
    });
  }
  return r;
}
