#pragma once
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

// Bounding rectangle of the spans (empty spans count as nothing).
TRect SpansBounds(std::span<const TSpan> spans);

// Writes color into every pixel of the spans, blended by the colour's alpha (an opaque
// colour overwrites). Spans must lie inside bitmap. Returns their bounding rectangle.
TRect FillSpans(TBitmap32& bitmap, std::span<const TSpan> spans, TColor32 color);
