#pragma once
#include <cstdint>
#include <vector>

#include "engine/Bitmap32.h"
#include "engine/Scanline.h"

// The colour range of a fill: per channel of red, green and blue, the seed's value
// plus and minus the tolerance, clamped to 0..255. Alpha plays no part.
struct TFillRange {
  std::uint8_t Low[3] = {0, 0, 0};  // red, green, blue
  std::uint8_t High[3] = {0, 0, 0};
  static TFillRange Around(TColor32 seed, std::int32_t tolerance);
  bool Contains(TColor32 c) const {
    return std::uint8_t(RedComponent(c) - Low[0]) <= std::uint8_t(High[0] - Low[0]) &&
           std::uint8_t(GreenComponent(c) - Low[1]) <= std::uint8_t(High[1] - Low[1]) &&
           std::uint8_t(BlueComponent(c) - Low[2]) <= std::uint8_t(High[2] - Low[2]);
  }
};

// Finds flood-fill regions: the 8-connected component, containing the seed, of the
// pixels whose colour lies in the seed's range. Works run by run with an explicit
// stack (no recursion); its visited map is kept clear between calls and only the
// region's own pixels are reset afterwards, so a small region costs little.
class TFloodFiller {
 public:
  // Appends the region's rows as spans (each pixel once, in no particular order) and
  // returns their bounds. A seed outside the image gives nothing.
  TRect FindRegion(const TBitmap32& image, std::int32_t x, std::int32_t y, std::int32_t tolerance,
                   std::vector<TSpan>& spans);

 private:
  struct TRun {
    std::int32_t Y, X0, X1;
  };
  std::vector<std::uint8_t> visited_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<TRun> stack_;
};

// The plain breadth-first search over the eight neighbours, one pixel at a time: the
// reference the run-based search is checked against. Returns a width x height map,
// 1 inside the region.
std::vector<std::uint8_t> FloodFillReference(const TBitmap32& image, std::int32_t x, std::int32_t y,
                                             std::int32_t tolerance);
