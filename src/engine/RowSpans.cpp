/*
 * Records which columns and blocks of each bitmap row were drawn on, so that later fills can keep
 * to them. Until Reset gives a size, everything added is clipped away. Both adders widen the rows
 * they cross and grow bounds_ by the same clipped rectangle; Clear depends on this, as it resets
 * only the rows within bounds_.
 */
#include "engine/RowSpans.h"

#include <algorithm>

// A width of 1024 fits 64 blocks of 16 columns; 1025 would need 65, so shift_ becomes 5 and 33
// blocks of 32 columns cover it.
void TRowSpans::Reset(std::int32_t width, std::int32_t height) {
  width_ = std::max(width, 0);
  // Blocks of 16 columns (a cache line of pixels), wider where 64 of them fall short.
  shift_ = 4;
  while ((std::int64_t(width_) + (std::int64_t(1) << shift_) - 1) >> shift_ > 64) ++shift_;
  rows_.assign(std::size_t(std::max(height, 0)), {});
  bounds_ = {};
}

void TRowSpans::Clear() {
  for (std::int32_t y = bounds_.Top; y < bounds_.Bottom; ++y) rows_[std::size_t(y)] = {};
  bounds_ = {};
}

void TRowSpans::Add(const TRect& r) {
  const std::int32_t top = std::max(r.Top, 0), bottom = std::min(r.Bottom, Height());
  const std::int32_t lo = std::max(r.Left, 0), hi = std::min(r.Right, width_);
  if (top >= bottom || lo >= hi) return;
  const std::uint64_t blocks = BlocksOf(lo, hi);
  for (std::int32_t y = top; y < bottom; ++y) Widen(rows_[std::size_t(y)], lo, hi, blocks);
  bounds_ = Union(bounds_, TRect{lo, top, hi, bottom});
}

void TRowSpans::AddColumn(std::int32_t x, std::int32_t top, std::int32_t bottom) {
  top = std::max(top, 0), bottom = std::min(bottom, Height());
  if (top >= bottom || x < 0 || x >= width_) return;
  const std::uint64_t block = std::uint64_t(1) << (x >> shift_);
  for (std::int32_t y = top; y < bottom; ++y) Widen(rows_[std::size_t(y)], x, x + 1, block);
  bounds_ = Union(bounds_, TRect{x, top, x + 1, bottom});
}

void FillRows(TBitmap32& bitmap, const TRowSpans& rows, TColor32 value) {
  const TRect area = Intersect(rows.Bounds(), bitmap.BoundsRect());
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    TColor32* row = bitmap.Row(y).data();
    rows.ForEachRun(y, area.Left, area.Right,
                    [&](std::int32_t x0, std::int32_t x1) { std::fill(row + x0, row + x1, value); });
  }
}
