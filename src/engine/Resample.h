#pragma once
#include "engine/Bitmap32.h"

// Draws all of src into target (a rectangle of dst coordinates, possibly reaching past
// dst), scaled with linear interpolation of all four channels: bilinear when enlarging,
// a linear (triangle) filter when reducing. dst pixels are replaced, not blended; the part
// outside dst is clipped. Returns the rectangle of dst written.
TRect StretchLinear(TBitmap32& dst, const TRect& target, const TBitmap32& src);
