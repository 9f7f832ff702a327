#pragma once
#include <windows.h>

#include "engine/Bitmap32.h"

// An image of the board's lists (32 bits with alpha) drawn at (x, y), blended over the
// button face colour.
void DrawImageOverFace(HDC dc, const TBitmap32& image, int x, int y);

// The header of a 32-bit top-down DIB of width x height.
BITMAPINFO TopDownDib(int width, int height);
