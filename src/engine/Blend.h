#pragma once
#include <cstdint>
#include <span>

#include "engine/Bitmap32.h"
#include "engine/RowSpans.h"

// Rounded x / 255 for 0 <= x <= 255 * 255 + 255.
constexpr std::uint32_t Div255(std::uint32_t x) {
  return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// Blends c over pixel at weight w (0..255): each channel old + (new - old) * w / 255.
constexpr TColor32 BlendPixel(TColor32 old, TColor32 c, std::uint32_t w) {
  TColor32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t o = (old >> shift) & 0xFF;
    const std::uint32_t n = (c >> shift) & 0xFF;
    const std::uint32_t v = n >= o ? o + Div255((n - o) * w) : o - Div255((o - n) * w);
    out |= v << shift;
  }
  return out;
}

// Draws src onto dst at its place (the top-left corner of location), clipped: dmOpaque
// copies, dmBlend blends each pixel by its alpha x MasterAlpha. Returns the rectangle
// of dst written.
TRect DrawBitmap(TBitmap32& dst, const TRect& location, const TBitmap32& src);
// The same, writing only the part of dst inside area: the cost follows the area.
TRect DrawBitmap(TBitmap32& dst, const TRect& location, const TBitmap32& src, const TRect& area);
// The same for a src that is clear outside rows (its own coordinates): a blending src
// is blended over each row's columns only.
TRect DrawBitmap(TBitmap32& dst, const TRect& location, const TBitmap32& src, const TRect& area, const TRowSpans& rows);
// DrawBitmap with rows for a dst, a src and a shown bitmap of one size, all at (0, 0),
// where shown holds dst with src blended over it and, above src, layers that are clear
// outside their rows in above: wherever none of them lies, the blend's result is already
// in shown and is copied from there; elsewhere src is blended. The same pixels as
// DrawBitmap, at the cost of a copy where the layers above leave src alone.
TRect DrawBitmapUnder(TBitmap32& dst, const TBitmap32& src, const TRect& area, const TRowSpans& rows,
                      const TBitmap32& shown, std::span<const TRowSpans* const> above);
