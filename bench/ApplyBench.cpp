// Received drawings end to end: one chat message read, rendered and committed on a
// channel board, the touched way beside the full-picture way (every command rendered
// over the whole picture and merged whole). Argument 0: touched, 1: full picture.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "board/Pictavo.h"
#include "engine/CommonGraphics.h"
#include "protocol/PaintMessage.h"
#include "support/TranscriptGenerator.h"

namespace {

using Way = TfmPictavo::ApplyWay;

Way WayOf(const benchmark::State& state) {
  return state.range(0) == 0 ? Way::Touched : Way::FullPicture;
}

// A board that has seen some drawing, so its history layers are all in use.
std::unique_ptr<TfmPictavo> UsedBoard(Way way) {
  auto board = std::make_unique<TfmPictavo>(bench::BoardEngine());
  TTranscriptGenerator generator(11);
  for (int i = 0; i < 8; ++i) board->ApplyPaintMessage(WrapPaintCommand(generator.PencilStroke(12)), way);
  return board;
}

// One message, applied again and again: each time a new operation, the oldest history
// layer merged into the picture.
void ApplyOne(benchmark::State& state, std::u16string_view command) {
  const Way way = WayOf(state);
  auto board = UsedBoard(way);
  const std::u16string message = WrapPaintCommand(command);
  for (auto _ : state) board->ApplyPaintMessage(message, way);
  state.SetLabel(way == Way::Touched ? "touched" : "full picture");
}

std::vector<TPoint> Path(std::int32_t points, TPoint from, TPoint step) {
  std::vector<TPoint> path;
  for (std::int32_t i = 0; i < points; ++i) path.push_back({from.X + i * step.X, from.Y + (i % 3) * step.Y});
  return path;
}

TStrokeCommand Stroke(char16_t code, std::u16string source, std::uint8_t size, std::vector<TPoint> points) {
  TStrokeCommand c;
  c.Code = code, c.Source = std::move(source), c.Size = size, c.Points = std::move(points);
  return c;
}

TFigureCommand Figure(bool ellipse) {
  TFigureCommand c;
  c.IsEllipse = ellipse, c.BorderSource = u"000000", c.FillSource = u"FFFFFF", c.Style = 2, c.BorderWidth = 5;
  c.X1 = 160, c.Y1 = 160, c.X2 = 260, c.Y2 = 240;
  return c;
}

#define APPLY_BENCH(name, command)           \
  void name(benchmark::State& state) {       \
    ApplyOne(state, EncodeCommand(command)); \
  }                                          \
  BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)

// A click with the 5-pixel pencil.
APPLY_BENCH(ApplyDot, Stroke(u'P', u"000000", 5, {{296, 232}}));
// The same dot with what the view composes for the screen afterwards: the changed part
// from the kept composite (0), or the whole picture from every layer (1).
void ApplyDotShown(benchmark::State& state) {
  auto board = UsedBoard(Way::Touched);
  const std::u16string message = WrapPaintCommand(EncodeCommand(Stroke(u'P', u"000000", 5, {{296, 232}})));
  TBitmap32 screen(board->Picture().Width(), board->Picture().Height());
  for (auto _ : state) {
    board->ApplyPaintMessage(message);
    if (state.range(0) == 0)
      board->ComposePicture(screen, board->iDrawArea.TakeChangedArea());
    else
      board->iDrawArea.ComposeWhole(screen, screen.BoundsRect());
  }
  state.SetLabel(state.range(0) == 0 ? "changed part shown" : "whole picture shown");
}
BENCHMARK(ApplyDotShown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// A straight line of 300 pixels.
APPLY_BENCH(ApplyLine, Stroke(u'P', u"000000", 5, {{136, 232}, {436, 300}}));
// A pencil stroke of 20 points over about 150 pixels.
APPLY_BENCH(ApplyPencilStroke, Stroke(u'P', u"0000FF", 5, Path(20, {200, 200}, {8, 4})));
// The same path with brush shape 3 and a texture.
APPLY_BENCH(ApplyBrushStroke, Stroke(u'B', u"T03000", 3, Path(20, {200, 200}, {8, 4})));
// A 32-pixel stamp.
APPLY_BENCH(ApplyStamp, (TStampCommand{255, u"000000", 4, 3, 300, 300}));
// A 100 x 80 rectangle and ellipse, border and fill.
APPLY_BENCH(ApplyRectangle, Figure(false));
APPLY_BENCH(ApplyEllipse, Figure(true));
// A flood fill of the (mostly white) picture.
APPLY_BENCH(ApplyFill, (TFillCommand{200, u"0000FF", 100, 50}));
// A fill of a 46 x 46 box on a board whose history layers all hold drawings: what the
// fill touches is a small part of the picture.
void ApplyBoxFill(benchmark::State& state) {
  TFigureCommand box;
  box.IsEllipse = false, box.BorderSource = u"000000", box.FillSource = u"000000", box.Style = 1;
  box.BorderWidth = 2, box.X1 = 100, box.Y1 = 100, box.X2 = 150, box.Y2 = 150;
  ApplyOne(state, EncodeCommand(box) + u"\t" + EncodeCommand(TFillCommand{255, u"0000FF", 125, 125}));
}
BENCHMARK(ApplyBoxFill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Text, 14 points.
APPLY_BENCH(ApplyText, (TTextCommand{255, u"FF0000", 0, 5, 14, 100, 50, u"Hello there"}));
// Clearing the board.
APPLY_BENCH(ApplyClear, TControlCommand::Clear);

// An undo and a redo in one message: the newest layer to the redo list and back.
void ApplyUndoRedo(benchmark::State& state) {
  ApplyOne(state, u"UNDO\tREDO");
}
BENCHMARK(ApplyUndoRedo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 1,000 messages on a new board: argument 1 the way, argument 2 the transcript
// (0: pencil strokes of 10 to 30 points, what users draw most; 1: the differential
// test's mix of every command kind, undos, clearings and broken commands).
void ApplyTranscript1000(benchmark::State& state) {
  const Way way = WayOf(state);
  TTranscriptGenerator generator(5);
  std::vector<std::u16string> messages;
  for (int i = 0; i < 1000; ++i)
    messages.push_back(state.range(1) == 0 ? WrapPaintCommand(generator.PencilStroke(generator.Between(10, 30)))
                                           : generator.NextMessage());
  for (auto _ : state) {
    state.PauseTiming();
    auto board = std::make_unique<TfmPictavo>(bench::BoardEngine());
    state.ResumeTiming();
    for (const std::u16string& m : messages) board->ApplyPaintMessage(m, way);
    state.PauseTiming();
    board.reset();
    state.ResumeTiming();
  }
  state.SetLabel(std::string(way == Way::Touched ? "touched" : "full picture") +
                 (state.range(1) == 0 ? ", pencil strokes" : ", mixed"));
  state.counters["per message"] = benchmark::Counter(
      double(messages.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ApplyTranscript1000)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
