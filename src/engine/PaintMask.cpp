#include "engine/PaintMask.h"

#include <algorithm>

#include "engine/Exception.h"
#include "engine/Simd.h"

namespace {

void RequireSameSize(const TBitmap32& dst, const TBitmap32& mask) {
  if (dst.Width() != mask.Width() || dst.Height() != mask.Height())
    throw Exception(u"The mask and the output differ in size");
}

#if PICTAVO_HAVE_SSE2
// Four pixels at a time: the even bytes (blue, red) and odd bytes (green, alpha) as 16-bit
// lanes, multiply-added with the weights 21, 61 and 174, 0. Returns the pixels done.
PICTAVO_SSE2 std::int32_t PaintRunSse2(TColor32* d, const TColor32* m, const TColor32* rgb, TColor32 colour,
                                       std::int32_t n) {
  const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
  const __m128i evenWeights = _mm_set1_epi32((61 << 16) | 21);
  const __m128i oddWeights = _mm_set1_epi32(174);
  const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
  const __m128i fill = _mm_and_si128(_mm_set1_epi32(static_cast<int>(colour)), rgbMask);
  std::int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
    const __m128i even = _mm_and_si128(v, lowBytes);
    const __m128i odd = _mm_and_si128(_mm_srli_epi16(v, 8), lowBytes);
    const __m128i sum = _mm_add_epi32(_mm_madd_epi16(even, evenWeights), _mm_madd_epi16(odd, oddWeights));
    const __m128i alpha = _mm_slli_epi32(_mm_srli_epi32(sum, 8), 24);
    const __m128i colours =
        rgb ? _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + i)), rgbMask) : fill;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(colours, alpha));
  }
  return i;
}
#endif

// d[i] := colour channels of rgb[i] (or of colour when rgb is null), alpha := Intensity(m[i]).
void PaintRun(TColor32* d, const TColor32* m, const TColor32* rgb, TColor32 colour, std::int32_t n) {
  std::int32_t i = 0;
#if PICTAVO_HAVE_SSE2
  if (UseSse2()) i = PaintRunSse2(d, m, rgb, colour, n);
#endif
  for (; i < n; ++i) d[i] = ((rgb ? rgb[i] : colour) & 0x00FFFFFFu) | (TColor32(Intensity(m[i])) << 24);
}

// d[0..n) := value. Long runs as one string store: the processor writes whole cache lines
// whatever the run's alignment, where 16-byte stores that straddle lines cost twice.
inline void FillPixels(TColor32* d, TColor32 value, std::int32_t n) {
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
  if (n >= 64) {
    std::size_t count = std::size_t(n);
    asm volatile("rep stosl" : "+D"(d), "+c"(count) : "a"(value) : "memory");
    return;
  }
#endif
  std::fill_n(d, n, value);
}

// d[i] := colour channels of rgb[i] (or of colour when rgb is null), alpha 255: PaintRun
// over a white mask.
void PaintOpaqueRun(TColor32* d, const TColor32* rgb, TColor32 colour, std::int32_t n) {
  if (!rgb) {
    FillPixels(d, colour | 0xFF000000u, n);
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) d[i] = rgb[i] | 0xFF000000u;
}

// d[i] := colour channels of rgb[i] (or of colour when rgb is null), alpha 0: PaintRun
// over a black mask.
void PaintClearRun(TColor32* d, const TColor32* rgb, TColor32 colour, std::int32_t n) {
  if (!rgb) {
    FillPixels(d, colour & 0x00FFFFFFu, n);
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) d[i] = rgb[i] & 0x00FFFFFFu;
}

enum class TRunAlpha { FromMask, Opaque, Clear };

// Paints columns x0 to x1 - 1 of row y: the source's colour, or the texture tiled from
// (0, 0), with alpha from the mask (null unless read), or 255, or 0.
void PaintRow(TBitmap32& dst, const TBitmap32* mask, const TTexture& source, std::int32_t y, std::int32_t x0,
              std::int32_t x1, TRunAlpha alpha) {
  if (x1 <= x0) return;
  TColor32* d = dst.Row(y).data();
  const TColor32* m = mask ? mask->Row(y).data() : nullptr;
  auto run = [&](std::int32_t x, const TColor32* rgb, TColor32 colour, std::int32_t n) {
    if (alpha == TRunAlpha::Opaque)
      PaintOpaqueRun(d + x, rgb, colour, n);
    else if (alpha == TRunAlpha::Clear)
      PaintClearRun(d + x, rgb, colour, n);
    else
      PaintRun(d + x, m + x, rgb, colour, n);
  };
  const TBitmap32& tex = source.Bitmap;
  if (source.IsColor) {
    run(x0, nullptr, source.Color, x1 - x0);
  } else if (tex.Empty()) {
    // An empty texture paints nothing: the colours stay, the alpha still follows the mask.
    run(x0, d + x0, 0, x1 - x0);
  } else {
    // Runs of one texture row, anchored at x = 0.
    const TColor32* t = tex.Row(y % tex.Height()).data();
    for (std::int32_t x = x0; x < x1;) {
      const std::int32_t tx = x % tex.Width();
      const std::int32_t n = std::min(tex.Width() - tx, x1 - x);
      run(x, t + tx, 0, n);
      x += n;
    }
  }
}

void PaintArea(TBitmap32& dst, const TBitmap32& mask, const TTexture& source, const TRect& area,
               std::span<const TSpan> white) {
  std::size_t k = 0;
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    while (k < white.size() && white[k].Y < y) ++k;
    std::int32_t x = area.Left;
    for (; k < white.size() && white[k].Y == y; ++k) {
      const std::int32_t x0 = std::clamp(white[k].X0, x, area.Right), x1 = std::clamp(white[k].X1, x0, area.Right);
      PaintRow(dst, &mask, source, y, x, x0, TRunAlpha::FromMask);
      PaintRow(dst, &mask, source, y, x0, x1, TRunAlpha::Opaque);
      x = x1;
    }
    PaintRow(dst, &mask, source, y, x, area.Right, TRunAlpha::FromMask);
  }
}

}  // namespace

void FillWithSource(TBitmap32& dst, const TTexture& source) {
  if (source.IsColor) {
    dst.Clear(source.Color);
    return;
  }
  const TBitmap32& tex = source.Bitmap;
  const std::int32_t tw = tex.Width(), th = tex.Height();
  if (tw <= 0 || th <= 0) return;
  // Columns outer, rows inner, each tile a block copy clipped at the right and bottom.
  for (std::int32_t left = 0; left < dst.Width(); left += tw)
    for (std::int32_t top = 0; top < dst.Height(); top += th) {
      const std::int32_t w = std::min(tw, dst.Width() - left), h = std::min(th, dst.Height() - top);
      for (std::int32_t y = 0; y < h; ++y) std::copy_n(tex.Row(y).data(), w, dst.Row(top + y).data() + left);
    }
}

void SetAlphaFromMask(TBitmap32& dst, const TBitmap32& mask) {
  RequireSameSize(dst, mask);
  const std::int32_t n = dst.Width() * dst.Height();
  PaintRun(dst.Bits(), mask.Bits(), dst.Bits(), 0, n);
}

TRect PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source) {
  return PaintThroughMask(dst, mask, source, dst.BoundsRect());
}

TRect PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source, const TRect& area) {
  return PaintThroughMask(dst, mask, source, area, std::span<const TSpan>{});
}

namespace {

// Runs paint(r) on dst inside its update bracket, then dst.Changed(); r is area within dst.
template <class F>
TRect Painting(TBitmap32& dst, const TBitmap32& mask, const TRect& area, F&& paint) {
  RequireSameSize(dst, mask);
  const TRect r = Intersect(area, dst.BoundsRect());
  {
    dst.BeginUpdate();
    struct Close {
      TBitmap32& b;
      ~Close() { b.EndUpdate(); }
    } close{dst};
    paint(r);
  }
  dst.Changed();
  return r;
}

}  // namespace

TRect PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source, const TRect& area,
                       std::span<const TSpan> white) {
  return Painting(dst, mask, area, [&](const TRect& r) { PaintArea(dst, mask, source, r, white); });
}

TRect PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source, const TRect& area,
                       const TRowSpans& rows) {
  return Painting(dst, mask, area, [&](const TRect& r) {
    const TRect painted = Intersect(r, rows.Bounds());
    for (std::int32_t y = painted.Top; y < painted.Bottom; ++y)
      rows.ForEachRun(y, r.Left, r.Right, [&](std::int32_t x0, std::int32_t x1) {
        PaintRow(dst, &mask, source, y, x0, x1, TRunAlpha::FromMask);
      });
  });
}

void PaintSourceRun(TBitmap32& dst, const TTexture& source, std::int32_t y, std::int32_t x0, std::int32_t x1,
                    bool opaque) {
  PaintRow(dst, nullptr, source, y, x0, x1, opaque ? TRunAlpha::Opaque : TRunAlpha::Clear);
}
