#pragma once
// Figures painted row by row straight from their shapes, without a coverage mask: the
// interior of a row as runs of the paint source filled directly, only the antialiased
// rim's pixels one by one. The pixels are those of drawing the shapes white and black into
// a black mask and painting through it.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Bezier.h"
#include "engine/Bitmap32.h"
#include "engine/Polygon.h"
#include "engine/Scanline.h"
#include "engine/Texture.h"

// One shape on a picture of a given size: its fill spans by row (left to right) and the
// polygon whose antialiased outline is its rim.
class TShapeRows {
 public:
  // The ellipse inscribed in box as DrawEllipse draws it. Returns the spans' bounds.
  TRect Ellipse(const TRect& box, std::int32_t width, std::int32_t height);
  // What FillRect fills of box: spans only. Returns them clipped.
  TRect Rectangle(const TRect& box, std::int32_t width, std::int32_t height);
  // Nothing at all (rows of a picture of height rows).
  void Clear(std::int32_t height);

  std::span<const TSpan> Spans(std::int32_t y) const {
    return {spans_.data() + spanRows_[std::size_t(y)], spans_.data() + spanRows_[std::size_t(y) + 1]};
  }
  std::span<const TFixedPoint> Vertices() const { return vertices_; }
  const TRect& Filled() const { return filled_; }
  // Whether a span of row y holds column x (a convex shape's rows have one span or none).
  bool Covers(std::int32_t x, std::int32_t y) const {
    const TRowSpan& r = rows_[std::size_t(y)];
    return r.Single ? (x >= r.X0) & (x < r.X1) : CoversAny(x, y);
  }
  // The middle of row y's spans, INT32_MIN for a row without.
  std::int32_t Middle(std::int32_t y) const { return rows_[std::size_t(y)].Middle; }

  struct TRowSpan {
    std::int32_t X0 = 0, X1 = 0, Middle = INT32_MIN;
    bool Single = true;  // no other span than X0 to X1 - 1 (empty for a row without)
  };
  const TRowSpan& Row(std::int32_t y) const { return rows_[std::size_t(y)]; }

 private:
  void IndexRows(std::int32_t height);
  bool CoversAny(std::int32_t x, std::int32_t y) const;

  std::vector<TSpan> spans_;
  std::vector<TFixedPoint> vertices_;
  std::vector<std::uint32_t> spanRows_;
  std::vector<TRowSpan> rows_;
  TRect filled_;
};

enum class TFigurePaint {
  Shape,        // outer through the source
  Ring,         // outer without inner (inner drawn black over outer) through the source
  FilledBorder  // outer through the source, the fill blended over it by inner within fillArea
};

// What the shapes touch as DrawEllipse or FillRect would: spans and outline.
struct TFigureTouched {
  TRect Outer, Inner;
};

// Paints area of dst (within dst; outer's and inner's picture size dst's) as PaintThroughMask
// and the fill's blend would through the shapes' mask; what lies outside area stays. inner
// and fill serve Ring and FilledBorder only, the fill blended within what inner touches; an
// empty fill texture (whose colours would be the off-screen layer's) is not taken.
TFigureTouched PaintFigureRows(TBitmap32& dst, const TRect& area, TFigurePaint kind, const TShapeRows& outer,
                               const TShapeRows& inner, const TTexture& source, const TTexture& fill);
