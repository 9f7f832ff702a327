/*
 * Resizes, copies and fills a bitmap's pixels, keeping bits_ at width_ x height_ entries, which
 * the row and pixel accessors rely on for their offsets.
 */
#include "engine/Bitmap32.h"

#include <algorithm>

void TBitmap32::SetSize(std::int32_t width, std::int32_t height, TColor32 fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // One factor is widened first, so the product is not computed in 32 bits.
  bits_.assign(std::size_t(width_) * height_, fill);
}

void TBitmap32::SetPixels(const TBitmap32& from) {
  if (&from == this) return;
  bits_.assign(from.bits_.begin(), from.bits_.end());  // the size follows once the pixels are in
  width_ = from.width_;
  height_ = from.height_;
}

void TBitmap32::Clear(TColor32 color) {
  std::fill(bits_.begin(), bits_.end(), color);
}

void TBitmap32::FillRect(const TRect& r, TColor32 color) {
  const TRect c = Intersect(r, BoundsRect());
  for (std::int32_t y = c.Top; y < c.Bottom; ++y) {
    auto row = Row(y);
    std::fill(row.begin() + c.Left, row.begin() + c.Right, color);
  }
}
