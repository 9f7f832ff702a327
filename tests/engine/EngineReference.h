#pragma once
// Plain implementations of the engine's optimised routines, written for clarity only: the
// differential tests compare the fast routines against them on seeded random input.
#include <span>
#include <vector>

#include "engine/Bezier.h"
#include "engine/Bitmap32.h"
#include "engine/Scanline.h"
#include "engine/Texture.h"

namespace reference {

// dst := the source (colour, or texture tiled from (0, 0)) inside area, alpha := Intensity
// of the mask; pixels outside area untouched.
void PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source, const TRect& area);

// The pen swept from a to b step by step (the engine's blend order), one pixel at a time.
void SweepSegment(TBitmap32& mask, const TBitmap32& pen, TPoint a, TPoint b);

// The same sweep in the order of its description: pen columns outer, rows inner, one
// antialiased line per pen pixel.
void SweepSegmentLineByLine(TBitmap32& mask, const TBitmap32& pen, TPoint a, TPoint b);

// Linear stretch of src into target: per target pixel, the vertical taps of each source
// column rounded to a byte, then the horizontal taps.
void StretchLinear(TBitmap32& dst, const TRect& target, const TBitmap32& src);

// src drawn onto dst at location: copied (dmOpaque) or blended pixel by pixel (dmBlend).
void DrawBitmap(TBitmap32& dst, const TRect& location, const TBitmap32& src);

// DrawFigure through a coverage mask: the outer shape drawn white on black (a ring's
// inner shape black over it) and dst painted through all of it within the figure's reach;
// a border-and-fill figure's fill painted through its inner shape on a layer of its own and
// blended over the border. Transparent outside the reach. Returns the rectangle touched.
TRect DrawFigure(TBitmap32& dst, TRect box, bool isEllipse, std::int32_t penWidth, std::uint8_t style,
                 const TTexture& primary, const TTexture& secondary);

// The even-odd interior of the polygon as spans within clip, row by row: every edge's
// crossing of each row's sample line, sorted, taken in pairs. Appends to spans; returns
// the bounds of those appended.
TRect ScanPolygonEvenOdd(std::span<const TFixedPoint> vertices, const TRect& clip, std::vector<TSpan>& spans);

}  // namespace reference
