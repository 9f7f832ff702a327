#include "engine/FloodFill.h"

#include <algorithm>
#include <cstring>

TFillRange TFillRange::Around(TColor32 seed, std::int32_t tolerance) {
  TFillRange r;
  const std::int32_t v[3] = {RedComponent(seed), GreenComponent(seed), BlueComponent(seed)};
  for (int i = 0; i < 3; ++i) {
    // Taken wide: a huge or negative tolerance from a caller cannot wrap.
    r.Low[i] = std::uint8_t(std::clamp<std::int64_t>(std::int64_t(v[i]) - tolerance, 0, 255));
    r.High[i] = std::uint8_t(std::clamp<std::int64_t>(std::int64_t(v[i]) + tolerance, 0, 255));
  }
  return r;
}

TRect TFloodFiller::FindRegion(const TBitmap32& image, std::int32_t x, std::int32_t y, std::int32_t tolerance,
                               std::vector<TSpan>& spans) {
  if (!image.Contains(x, y)) return {};
  const std::int32_t w = image.Width(), h = image.Height();
  if (w != width_ || h != height_) {
    visited_.assign(std::size_t(w) * h, 0);
    width_ = w;
    height_ = h;
  }
  const TFillRange range = TFillRange::Around(image.Pixel(x, y), tolerance);
  const std::size_t firstSpan = spans.size();

  // Marks the whole run of matching pixels through (sx, sy) and queues it.
  auto takeRun = [&](const TColor32* row, std::uint8_t* seen, std::int32_t sy, std::int32_t sx) {
    std::int32_t l = sx, r = sx + 1;
    while (l > 0 && range.Contains(row[l - 1])) --l;
    while (r < w && range.Contains(row[r])) ++r;
    spans.push_back({sy, l, r});  // recorded before marking, so a failure can undo it
    std::memset(seen + l, 1, std::size_t(r - l));
    stack_.push_back({sy, l, r});
    return r;
  };

  // Leaves the map clear for the next call, touching only the region; also when
  // growing the spans or the stack fails half-way.
  struct TClearOnExit {
    TFloodFiller& filler;
    const std::vector<TSpan>& spans;
    std::size_t first;
    ~TClearOnExit() {
      for (std::size_t i = first; i < spans.size(); ++i) {
        const TSpan& s = spans[i];
        std::memset(filler.visited_.data() + std::size_t(s.Y) * filler.width_ + s.X0, 0, std::size_t(s.X1 - s.X0));
      }
    }
  } clearOnExit{*this, spans, firstSpan};

  stack_.clear();
  takeRun(image.Row(y).data(), visited_.data() + std::size_t(y) * w, y, x);
  while (!stack_.empty()) {
    const TRun run = stack_.back();
    stack_.pop_back();
    // Diagonal neighbours count: the rows above and below are searched one column
    // beyond each end of the run.
    const std::int32_t from = std::max(run.X0 - 1, 0), to = std::min(run.X1 + 1, w);
    for (const std::int32_t ny : {run.Y - 1, run.Y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const TColor32* row = image.Row(ny).data();
      std::uint8_t* seen = visited_.data() + std::size_t(ny) * w;
      for (std::int32_t cx = from; cx < to;) {
        if (seen[cx] || !range.Contains(row[cx])) {
          ++cx;
          continue;
        }
        cx = takeRun(row, seen, ny, cx);
      }
    }
  }
  return SpansBounds(std::span<const TSpan>(spans).subspan(firstSpan));
}

std::vector<std::uint8_t> FloodFillReference(const TBitmap32& image, std::int32_t x, std::int32_t y,
                                             std::int32_t tolerance) {
  const std::int32_t w = image.Width(), h = image.Height();
  std::vector<std::uint8_t> visited(std::size_t(w) * h, 0);
  if (!image.Contains(x, y)) return visited;
  const TFillRange range = TFillRange::Around(image.Pixel(x, y), tolerance);
  static constexpr std::int32_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr std::int32_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  std::vector<TPoint> queue{{x, y}};
  visited[std::size_t(y) * w + x] = 1;
  for (std::size_t read = 0; read < queue.size(); ++read) {
    const TPoint p = queue[read];
    for (int k = 0; k < 8; ++k) {
      const std::int32_t nx = p.X + kDx[k], ny = p.Y + kDy[k];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      std::uint8_t& v = visited[std::size_t(ny) * w + nx];
      if (v || !range.Contains(image.Pixel(nx, ny))) continue;
      v = 1;
      queue.push_back({nx, ny});
    }
  }
  return visited;
}
