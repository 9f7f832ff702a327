#include "engine/Resample.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/ResampleWeights.h"

TResampleAxis LinearAxis(std::int32_t sourceLength, std::int32_t targetLength, std::int32_t first, std::int32_t last) {
  // Positions in units of 1 / (2 * target): the centre of target pixel i lies at source
  // position u = ((2i + 1) * S - D) / (2D); the kernel's radius is max(1, S / D) pixels.
  TResampleAxis axis;
  const std::int64_t s = sourceLength, d = targetLength, den = 2 * d;
  const std::int64_t radius = std::max(den, 2 * s);
  std::vector<std::int64_t> raw;
  for (std::int32_t i = first; i < last; ++i) {
    const std::int64_t num = (2 * std::int64_t(i) + 1) * s - d;
    // Taps j with |j * den - num| < radius.
    const std::int64_t lo = FloorDiv(num - radius, den) + 1;
    const std::int64_t hi = CeilDiv(num + radius, den) - 1;
    raw.assign(std::size_t(hi - lo + 1), 0);
    std::int64_t sum = 0;
    for (std::int64_t j = lo; j <= hi; ++j) {
      const std::int64_t w = std::max<std::int64_t>(0, radius - std::llabs(j * den - num));
      raw[std::size_t(j - lo)] = w;
      sum += w;
    }
    // Taps past the edges fall on the edge pixels.
    const std::int32_t start = static_cast<std::int32_t>(std::clamp<std::int64_t>(lo, 0, s - 1));
    const std::int32_t end = static_cast<std::int32_t>(std::clamp<std::int64_t>(hi, 0, s - 1));
    TResampleTaps taps;
    taps.First = start;
    taps.Weights.assign(std::size_t(end - start + 1), 0);
    std::vector<std::int64_t> merged(taps.Weights.size(), 0);
    for (std::int64_t j = lo; j <= hi; ++j)
      merged[std::size_t(std::clamp<std::int64_t>(j, 0, s - 1) - start)] += raw[std::size_t(j - lo)];
    // Weights in 256ths summing to exactly 256; the rounding rest goes to the largest.
    std::int32_t total = 0;
    std::size_t largest = 0;
    for (std::size_t k = 0; k < merged.size(); ++k) {
      taps.Weights[k] = static_cast<std::uint16_t>(merged[k] * 256 / sum);
      total += taps.Weights[k];
      if (merged[k] > merged[largest]) largest = k;
    }
    taps.Weights[largest] = static_cast<std::uint16_t>(taps.Weights[largest] + 256 - total);
    axis.push_back(std::move(taps));
  }
  return axis;
}

TRect StretchLinear(TBitmap32& dst, const TRect& target, const TBitmap32& src) {
  const TRect area = Intersect(target, dst.BoundsRect());
  if (area.IsEmpty() || src.Empty()) return {};
  const TResampleAxis columns =
      LinearAxis(src.Width(), target.Width(), area.Left - target.Left, area.Right - target.Left);
  const TResampleAxis rows = LinearAxis(src.Height(), target.Height(), area.Top - target.Top, area.Bottom - target.Top);
  const std::size_t rowBytes = std::size_t(src.Width()) * 4;
  std::vector<std::uint16_t> sum(rowBytes);
  std::vector<std::uint8_t> column(rowBytes);
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    // Vertical pass over the bytes of whole source rows, then horizontal along the row.
    const TResampleTaps& ty = rows[std::size_t(y - area.Top)];
    std::fill(sum.begin(), sum.end(), 0);
    for (std::size_t k = 0; k < ty.Weights.size(); ++k) {
      const auto* from = reinterpret_cast<const std::uint8_t*>(src.Row(ty.First + std::int32_t(k)).data());
      const std::uint16_t w = ty.Weights[k];
      for (std::size_t b = 0; b < rowBytes; ++b) sum[b] = static_cast<std::uint16_t>(sum[b] + w * from[b]);
    }
    for (std::size_t b = 0; b < rowBytes; ++b) column[b] = static_cast<std::uint8_t>((sum[b] + 128) >> 8);
    auto to = dst.Row(y);
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      const TResampleTaps& tx = columns[std::size_t(x - area.Left)];
      std::uint32_t acc[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < tx.Weights.size(); ++k) {
        const std::uint8_t* p = &column[(std::size_t(tx.First) + k) * 4];
        for (int ch = 0; ch < 4; ++ch) acc[ch] += tx.Weights[k] * p[ch];
      }
      to[std::size_t(x)] = ((acc[0] + 128) >> 8) | (((acc[1] + 128) >> 8) << 8) | (((acc[2] + 128) >> 8) << 16) |
                           (((acc[3] + 128) >> 8) << 24);
    }
  }
  return area;
}
