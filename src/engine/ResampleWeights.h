#pragma once
#include <cstdint>
#include <vector>

// The taps of the target pixels [first, last) along one axis: target pixel i reads source
// pixels First[i], First[i] + 1, ... (Count[i] of them) with the weights
// Weights[Offset[i] ...], in 256ths that sum to exactly 256.
struct TResampleAxis {
  std::vector<std::int32_t> First;
  std::vector<std::int32_t> Count;
  std::vector<std::int32_t> Offset;
  std::vector<std::uint16_t> Weights;
  std::int32_t MaxCount = 0;
  std::size_t Size() const { return First.size(); }
};

// Linear resampling of sourceLength pixels onto targetLength: a triangle kernel of radius
// max(1, source / target) around each target pixel's centre (plain linear interpolation
// when enlarging), taps past the edges on the edge pixels. Integer arithmetic only, so
// every build gets the same weights.
TResampleAxis LinearAxis(std::int32_t sourceLength, std::int32_t targetLength, std::int32_t first, std::int32_t last);

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
constexpr std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return -FloorDiv(-a, b);
}
