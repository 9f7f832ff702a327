#pragma once
#include <span>

#include "engine/Bitmap32.h"
#include "engine/RowSpans.h"
#include "engine/Scanline.h"
#include "engine/Texture.h"

// The painting convention of every drawing routine: the shape is drawn white on black
// into a mask the size of the output; the output is filled with the paint source and
// takes its alpha from the mask's intensity.

// Fills all of dst with the source: the colour as an opaque copy, or the texture tiled
// from (0, 0) and clipped at the right and bottom. Throws on failure.
void FillWithSource(TBitmap32& dst, const TTexture& source);

// Alpha of every dst pixel := Intensity of the mask pixel at the same place; colour
// channels stay. dst and mask must have the same size (else Exception).
void SetAlphaFromMask(TBitmap32& dst, const TBitmap32& mask);

// FillWithSource + SetAlphaFromMask in one pass, inside dst's update bracket, then
// dst.Changed(). Returns the rectangle written (all of dst). Throws on failure.
TRect PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source);
// The same limited to area (clipped to dst); pixels outside it are not touched.
TRect PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source, const TRect& area);
// The same where the mask is known to be white over spans (rows top to bottom, each
// row's spans left to right, not overlapping): there the source is painted opaque without
// reading the mask.
TRect PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source, const TRect& area,
                       std::span<const TSpan> white);
// The same where the mask is known to be black outside rows: only their columns within
// area are painted, and the rest of dst is not touched (for a dst known to be
// transparent there, which the mask would leave it).
TRect PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source, const TRect& area,
                       const TRowSpans& rows);

// Columns x0 to x1 - 1 of row y of dst, without a mask: the source's colour channels as
// PaintThroughMask takes them, alpha 255 when opaque, else 0 (what a white or a black mask
// gives).
void PaintSourceRun(TBitmap32& dst, const TTexture& source, std::int32_t y, std::int32_t x0, std::int32_t x1,
                    bool opaque);

// The colour channels (alpha 0) PaintThroughMask takes from the source at (x, y), where
// dst holds old: an empty texture keeps dst's own (old is read only then).
inline TColor32 SourceColourAt(const TTexture& source, std::int32_t x, std::int32_t y, const TColor32& old) {
  if (source.IsColor) return source.Color & 0x00FFFFFFu;
  const TBitmap32& tex = source.Bitmap;
  if (tex.Empty()) return old & 0x00FFFFFFu;
  return tex.Pixel(x % tex.Width(), y % tex.Height()) & 0x00FFFFFFu;
}
