#pragma once
#include <span>
#include <vector>

#include "engine/Bezier.h"
#include "engine/Bitmap32.h"
#include "engine/Scanline.h"

// Polygons in 16.16 fixed point; the last vertex connects back to the first.

// Appends the interior of the polygon by the even-odd rule as spans, clipped to clip:
// a pixel is inside when its centre is (left and top edges of the interior included,
// right and bottom ones excluded). Rows come out top to bottom. Returns the bounds.
TRect ScanPolygonEvenOdd(std::span<const TFixedPoint> vertices, const TRect& clip, std::vector<TSpan>& spans);

// Fills the even-odd interior with color, unantialiased, clipped to the bitmap.
TRect FillPolygonEvenOdd(TBitmap32& bitmap, std::span<const TFixedPoint> vertices, TColor32 color);

// Draws the closed outline as a one-pixel antialiased line at sub-pixel precision:
// each pixel the line passes blends color by its share of the line, clipped.
TRect DrawPolygonOutlineAA(TBitmap32& bitmap, std::span<const TFixedPoint> vertices, TColor32 color);
