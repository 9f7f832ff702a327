#pragma once
#include "engine/Bitmap32.h"

// Shared by the tests of the two font rasterisers.
inline TFont32 Font(const char16_t* name, std::int32_t size, bool bold = false, bool italic = false,
                    bool underline = false) {
  TFont32 f;
  f.Name = name;
  f.Size = size;
  f.Bold = bold;
  f.Italic = italic;
  f.Underline = underline;
  return f;
}

// What a rasteriser drew on a transparent bitmap.
struct TInk {
  int pixels = 0;
  bool onlyWhite = true;
  TRect bounds;
};
inline TInk InkOf(const TBitmap32& b) {
  TInk ink;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::int32_t x = 0; x < b.Width(); ++x) {
      const TColor32 c = b.Pixel(x, y);
      if (c == clTransparent32) continue;
      ++ink.pixels;
      ink.onlyWhite = ink.onlyWhite && c == clWhite32;
      ink.bounds = Union(ink.bounds, TRect{x, y, x + 1, y + 1});
    }
  return ink;
}
