#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Bitmap32.h"

// A run of pixels of one row: columns X0 to X1 - 1.
struct TSpan {
  std::int32_t Y = 0;
  std::int32_t X0 = 0;
  std::int32_t X1 = 0;
  friend bool operator==(const TSpan&, const TSpan&) = default;
};

// old + (c - old) * w / 255 (w 0..255) for all four channels at once, two to a word;
// exact at 0 and 255, within one step between.
inline TColor32 LerpColor(TColor32 old, TColor32 c, std::uint32_t w) {
  const std::uint32_t a = w + (w >> 7), b = 256 - a;  // 0..255 to 0..256
  const std::uint32_t rb = (((old & 0x00FF00FFu) * b + (c & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = (((old >> 8) & 0x00FF00FFu) * b + ((c >> 8) & 0x00FF00FFu) * a) & 0xFF00FF00u;
  return rb | ag;
}

// Bounding rectangle of the spans (empty spans count as nothing).
TRect SpansBounds(std::span<const TSpan> spans);

// Writes color into every pixel of the spans, blended by the colour's alpha (an opaque
// colour overwrites). Spans must lie inside bitmap. Returns their bounding rectangle.
TRect FillSpans(TBitmap32& bitmap, std::span<const TSpan> spans, TColor32 color);

// The parts of outer outside inner, as four bands (some may be empty): above, below, left
// and right of inner's rows. All of outer when they do not meet.
std::array<TRect, 4> BandsOutside(const TRect& outer, const TRect& inner);

// Makes every pixel of bitmap outside area equal to value. Rows that already are
// (the common case when a preview redraws over its own last picture) are only read,
// which costs far less than writing them.
void FillOutside(TBitmap32& bitmap, const TRect& area, TColor32 value);
// The same when bitmap is known to be value outside dirty already (for the dst of a
// TDirtyArea: of alpha 0 there, which counts as transparent): only the part of dirty
// outside area is written, nothing is read.
void FillOutside(TBitmap32& bitmap, const TRect& area, TColor32 value, const TRect& dirty);
