// The live preview while a pencil stroke is dragged: one tick of DrawTimer once the drag
// has 500 points (the new point added, its segment drawn onto the preview through the
// mask) followed by what the view repaints of the shown picture: the part the board
// reports as changed (argument 0) or, as before, the whole picture (argument 1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchSupport.h"
#include "board/Pictavo.h"

namespace {

constexpr int kPoints = 500;

// A wavy drag across most of the picture, 1.5 pixels a move.
std::vector<TPoint> DragPath() {
  std::vector<TPoint> path;
  for (int i = 0; i <= kPoints; ++i)
    path.push_back({20 + i * 3 / 2, 300 + std::int32_t(std::lround(120 * std::sin(i / 40.0)))});
  return path;
}

void PreviewTick(benchmark::State& state) {
  const bool wholePicture = state.range(0) == 1;
  TfmPictavo board(bench::Engine());
  board.sSBPen.SetDown(true);
  board.sTBPenSize.SetPosition(10);
  board.SetPaintSource(true, -1, 0);
  const std::vector<TPoint> path = DragPath();
  TShiftState left;
  left.Left = true;
  TBitmap32 shown(bench::W, bench::H);
  board.ComposePicture(shown, shown.BoundsRect());
  std::int64_t pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    board.iDrawAreaMouseDown(TMouseButton::mbLeft, left, path[0].X, path[0].Y);
    for (int i = 1; i < kPoints; ++i) {
      board.iDrawAreaMouseMove(left, path[std::size_t(i)].X, path[std::size_t(i)].Y);
      if (i % 10 == 0) board.DrawTimer->Flush();  // the ticks of the drag so far
    }
    board.DrawTimer->Flush();
    board.iDrawArea.TakeChangedArea();
    state.ResumeTiming();

    board.iDrawAreaMouseMove(left, path[kPoints].X, path[kPoints].Y);
    board.DrawTimer->Flush();
    const TRect changed = board.iDrawArea.TakeChangedArea();
    // The plain way: the whole picture composed from every layer.
    const TRect repainted = wholePicture ? shown.BoundsRect() : changed;
    if (wholePicture)
      board.iDrawArea.ComposeWhole(shown, repainted);
    else
      board.ComposePicture(shown, repainted);
    pixels += std::int64_t(repainted.Width()) * repainted.Height();

    state.PauseTiming();
    // A second button drops the stroke: the next iteration starts on a clean preview.
    board.iDrawAreaMouseDown(TMouseButton::mbRight, left, path[kPoints].X, path[kPoints].Y);
    board.iDrawAreaMouseUp(TMouseButton::mbRight, left, path[kPoints].X, path[kPoints].Y);
    board.iDrawAreaMouseUp(TMouseButton::mbLeft, {}, path[kPoints].X, path[kPoints].Y);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(shown.Bits());
  state.SetLabel(wholePicture ? "whole picture composed" : "changed part composed");
  state.counters["composed px"] = benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PreviewTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
