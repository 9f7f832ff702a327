#pragma once
#include <cstdint>
#include <vector>

// The taps of one target pixel along one axis: source pixels First, First + 1, ... with
// weights in 256ths that sum to exactly 256.
struct TResampleTaps {
  std::int32_t First = 0;
  std::vector<std::uint16_t> Weights;
};
using TResampleAxis = std::vector<TResampleTaps>;

// Linear resampling of sourceLength pixels onto targetLength: a triangle kernel of radius
// max(1, source / target) around each target pixel's centre (plain linear interpolation
// when enlarging), taps past the edges on the edge pixels. Taps of target pixels
// [first, last). Integer arithmetic only, so every build gets the same weights.
TResampleAxis LinearAxis(std::int32_t sourceLength, std::int32_t targetLength, std::int32_t first, std::int32_t last);

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }
