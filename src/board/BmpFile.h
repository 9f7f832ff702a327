#pragma once
#include <string>

#include "engine/Bitmap32.h"

// The picture as a 32-bit BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER (BI_RGB), rows
// bottom-up, each pixel blue, green, red, alpha.
std::string BmpFile(const TBitmap32& picture);
