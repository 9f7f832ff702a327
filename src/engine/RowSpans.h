#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/Bitmap32.h"
#include "engine/Geometry.h"

// What a drawing touched, row by row: per row of a bitmap, the columns [Lo, Hi) outside
// which the row is known to be clear, and within them the blocks of columns (at most 64
// a row, each of BlockWidth columns from column 0) it touched. A wandering stroke's
// bounding rectangle covers much of the picture while it crosses each row in a few
// places, so the blends, merges and clearings that follow read and write only those
// blocks. Bounds is the bounding rectangle of every row's columns.
class TRowSpans {
 public:
  struct TColumns {
    std::int32_t Lo = 0, Hi = 0;  // [Lo, Hi), empty when Lo >= Hi
  };

  // Nothing touched, for a bitmap of width x height.
  void Reset(std::int32_t width, std::int32_t height);
  // Forgets every row; the cost follows what was touched.
  void Clear();
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return static_cast<std::int32_t>(rows_.size()); }
  bool Fits(const TBitmap32& b) const { return b.Width() == Width() && b.Height() == Height(); }
  std::int32_t BlockWidth() const { return std::int32_t(1) << shift_; }
  const TRect& Bounds() const { return bounds_; }
  bool IsEmpty() const { return bounds_.IsEmpty(); }
  // Row y's columns; empty outside the rows.
  TColumns Row(std::int32_t y) const {
    if (y < 0 || y >= Height()) return {};
    return {rows_[std::size_t(y)].Lo, rows_[std::size_t(y)].Hi};
  }
  // Calls f(x0, x1) for each run [x0, x1) of row y's touched columns within [lo, hi),
  // left to right.
  template <class F>
  void ForEachRun(std::int32_t y, std::int32_t lo, std::int32_t hi, F&& f) const {
    if (y < 0 || y >= Height()) return;
    const TRow& r = rows_[std::size_t(y)];
    lo = std::max(lo, r.Lo), hi = std::min(hi, r.Hi);
    if (lo >= hi) return;
    ForEachRunOf(r.Blocks & BlocksOf(lo, hi), lo, hi, f);
  }
  // Row y's touched blocks that meet its columns within [lo, hi), bit b standing for the
  // columns [b x BlockWidth, (b + 1) x BlockWidth); 0 outside the rows.
  std::uint64_t Blocks(std::int32_t y, std::int32_t lo, std::int32_t hi) const {
    if (y < 0 || y >= Height()) return 0;
    const TRow& r = rows_[std::size_t(y)];
    lo = std::max(lo, r.Lo), hi = std::min(hi, r.Hi);
    return lo < hi ? r.Blocks & BlocksOf(lo, hi) : 0;
  }
  // Row y's columns within [lo, hi) as Blocks and ForEachRun clip them.
  TColumns Clipped(std::int32_t y, std::int32_t lo, std::int32_t hi) const {
    const TColumns r = Row(y);
    return {std::max(lo, r.Lo), std::min(hi, r.Hi)};
  }
  // Calls f(x0, x1) for each run of the blocks given, clipped to [lo, hi), left to right.
  template <class F>
  void ForEachRunOf(std::uint64_t blocks, std::int32_t lo, std::int32_t hi, F&& f) const {
    while (blocks != 0) {
      const int first = std::countr_zero(blocks);
      const int count = std::countr_one(blocks >> first);
      const std::int32_t x0 = std::max(lo, first << shift_), x1 = std::min(hi, (first + count) << shift_);
      if (x0 < x1) f(x0, x1);
      blocks &= ~Ones(first, count);
    }
  }

  // Row y now also covers [lo, hi), clipped to the bitmap.
  void Add(std::int32_t y, std::int32_t lo, std::int32_t hi) {
    lo = std::max(lo, 0), hi = std::min(hi, width_);
    if (lo >= hi || y < 0 || y >= Height()) return;
    Widen(rows_[std::size_t(y)], lo, hi, BlocksOf(lo, hi));
    bounds_ = Union(bounds_, TRect{lo, y, hi, y + 1});
  }
  // Every row of r covers r's columns.
  void Add(const TRect& r);
  // Rows [top, bottom) now also cover column x.
  void AddColumn(std::int32_t x, std::int32_t top, std::int32_t bottom);

 private:
  struct TRow {
    std::int32_t Lo = 0, Hi = 0;
    std::uint64_t Blocks = 0;
  };
  static void Widen(TRow& r, std::int32_t lo, std::int32_t hi, std::uint64_t blocks) {
    if (r.Lo >= r.Hi)
      r.Lo = lo, r.Hi = hi;
    else
      r.Lo = std::min(r.Lo, lo), r.Hi = std::max(r.Hi, hi);
    r.Blocks |= blocks;
  }
  static std::uint64_t Ones(int first, int count) {
    return (count >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1) << first;
  }
  // The blocks of columns [lo, hi), lo < hi.
  std::uint64_t BlocksOf(std::int32_t lo, std::int32_t hi) const {
    const int first = lo >> shift_;
    return Ones(first, ((hi - 1) >> shift_) - first + 1);
  }

  std::vector<TRow> rows_;
  std::int32_t width_ = 0;
  int shift_ = 4;
  TRect bounds_;
};

// Fills the touched columns of every row of rows that lie in bitmap with value.
void FillRows(TBitmap32& bitmap, const TRowSpans& rows, TColor32 value);
