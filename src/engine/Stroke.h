#pragma once
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/Bitmap32.h"
#include "engine/Geometry.h"
#include "engine/RowSpans.h"

// The sweep line: an antialiased line (Wu's method, gamma-corrected coverage) from
// (x1, y1) to (x2, y2), end pixel included, blended onto bitmap with colour c at
// weight coverage x alpha(c) / 255; clipped to the bitmap. Horizontal, vertical and
// 45-degree lines cover whole pixels. Returns the rectangle touched (clipped).
TRect SweepLine(TBitmap32& bitmap, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TColor32 c);

// Blend weight (0..255) of a pixel covered share / steps by a sweep line: the coverage,
// gamma-corrected (gamma 1.5).
std::uint8_t SweepWeight(std::int64_t share, std::int64_t steps);

// One segment of a stroke: every pen pixel with alpha above 0 traces its own sweep line
// from a to b, pen pixel (px, py) lying at (px - width / 2, py - height / 2) relative to
// the point; columns outer, rows inner. Returns the rectangle touched.
TRect SweepSegment(TBitmap32& mask, const TBitmap32& pen, TPoint a, TPoint b);

// A pen prepared once for sweeping many segments (SweepSegment prepares one per call).
// The pen bitmap must outlive this object and stay unchanged.
class TSweepPen {
 public:
  explicit TSweepPen(const TBitmap32& pen);
  // With rows, each mask row the sweep blends adds the columns it blended there.
  TRect Sweep(TBitmap32& mask, TPoint a, TPoint b, TRowSpans* rows = nullptr) const;
  // The segments from points[first] to points[first + count] one after the other, as
  // Sweep sweeps each in turn (points holds first + count + 1 of them).
  TRect SweepSegments(TBitmap32& mask, std::span<const TPoint> points, std::int32_t first, std::int32_t count,
                      TRowSpans* rows = nullptr) const;
  // The same sweep in parts, for a caller that must not take long: the mask lines along
  // the segment's major axis [from, from + count) of those Sweep writes, counted from the
  // first, each written whole as Sweep writes it (a line's pixels depend on nothing
  // outside it). Returns the rectangle the whole segment touches, as Sweep does; next is
  // the first line not yet written, -1 when the segment is done. Pens Sweep blends whole
  // are always done in one part.
  TRect SweepPart(TBitmap32& mask, TPoint a, TPoint b, std::int32_t from, std::int32_t count, std::int32_t& next,
                  TRowSpans* rows = nullptr) const;

  struct TSpan {
    std::int32_t Lo = 0, Hi = 0;  // [Lo, Hi)
  };
  // A white pen's blend waiting for a pass: the pen's top-left corner on the mask and its
  // weight.
  struct TPenBlend {
    std::int32_t Left = 0, Top = 0;
    std::uint32_t G = 0;
  };
  // At most this many blends a pass; their pens lie at most kPassReach columns and rows
  // from the first one's (a pass reads each pen's alphas up to twice that far outside its
  // ink).
  static constexpr std::int32_t kPassBlends = 8;
  static constexpr std::int32_t kPassReach = 4;
  struct TStep {
    std::int32_t Minor = 0;          // minor coordinate of the step's nearest pixel
    std::uint8_t Near = 0, Far = 0;  // gamma weights of the nearest pixel and its neighbour
  };

 private:
  TRect SweepWhite(TBitmap32& mask, TPoint a, TPoint b, std::int32_t from, std::int32_t count, std::int32_t& next,
                   TRowSpans* rows) const;
  struct TPending {
    TPenBlend Blends[kPassBlends];
    std::int32_t Count = 0;
  };
  // Sweep for pens blended whole. With pending (white pens, SSE2 kernels), blends whose
  // pens lie wholly on the mask wait there for one pass with the next ones, in order;
  // blending any other way first makes the waiting ones.
  TRect SweepWhole(TBitmap32& mask, TPoint a, TPoint b, TRowSpans* rows, TPending* pending) const;
  // Whether a pass can blend the pen at (left, top).
  bool FitsPass(const TBitmap32& mask, std::int32_t left, std::int32_t top) const;
  // Adds blend (its pen passing FitsPass) to the waiting ones, making those first when
  // the pass is full or blend lies too far from its first pen (here: it runs for every
  // blend of a stroke).
  void Wait(TBitmap32& mask, TPending& pending, TPenBlend blend) const {
    // A pass reads the pens' alphas at most a few columns and rows beside its first pen's.
    if (pending.Count == kPassBlends ||
        (pending.Count != 0 && (std::abs(blend.Left - pending.Blends[0].Left) > kPassReach ||
                                std::abs(blend.Top - pending.Blends[0].Top) > kPassReach)))
      Flush(mask, pending);
    pending.Blends[pending.Count++] = blend;
  }
  // Makes the waiting blends and empties pending.
  void Flush(TBitmap32& mask, TPending& pending) const;
  // A whole-pen white pen's alphas of pen row y (-1 and the pen's height are zero rows),
  // at column 0; each row has 16 zero bytes before it and at least 16 after.
  const std::uint8_t* AlphaRow(std::int32_t y) const { return rowAlpha_.data() + std::size_t(y + 1) * rowStride_ + 16; }
  // The same alphas once a pixel, as 16-bit lanes; each row has 8 zero lanes before it and
  // at least 16 after, and kLaneZeroRows zero rows lie above the pen and below it.
  static constexpr std::int32_t kLaneZeroRows = 2 * kPassReach + 1;
  const std::uint16_t* LaneRow(std::int32_t y) const {
    return laneAlpha_.data() + std::size_t(y + kLaneZeroRows) * laneStride_ + 8;
  }

  // White pens up to this inked width and height blend the whole pen at each step, as
  // rows of bytes: for them that is the cheaper way. Wider ones sweep pixel by pixel,
  // whose cost follows the stroke's area, not its area x the pen's.
  static constexpr std::int32_t kWholePenLimit = 16;

  const TBitmap32& pen_;
  TRect ink_;                             // pixels with alpha above 0
  bool white_;                            // every such pixel white
  bool perPixel_;                         // white and wider than kWholePenLimit: SweepWhite
  std::vector<std::uint8_t> rowAlpha_;    // whole-pen white pens: alpha in the colour bytes, 0 in alpha
  std::size_t rowStride_ = 0;             // rowAlpha_'s row length: 16 zero bytes, whole 16-byte chunks, 16 zero bytes
  std::vector<std::uint16_t> laneAlpha_;  // whole-pen white pens: alpha once a pixel, rows as rowAlpha_'s
  std::size_t laneStride_ = 0;
  std::vector<std::uint8_t> alpha_;   // per-pixel pens: each pixel's alpha, rows top to bottom
  std::vector<TSpan> columnInk_;      // per-pixel pens: per pen column, the rows with alpha above 0
  std::vector<TSpan> rowInk_;         // white pens: per pen row, the columns with alpha above 0
  mutable std::vector<TStep> steps_;  // scratch of one segment
  // Whole-pen white pens, per window height d (0 to 2 x kPassReach) and pen row r (from
  // -kLaneZeroRows): the columns pen rows r to r + d ink.
  std::vector<TSpan> passInk_;
};

// The segments a DrawPolyLine call draws: [first, count) of n - 1 segments for n >= 2
// points; newSegments 0 means all of them.
struct TSegmentRange {
  std::int32_t First = 0;
  std::int32_t Count = 0;
};
TSegmentRange NewSegmentRange(std::int32_t pointCount, std::int32_t newSegments);
