// What the agreed order costs a board: the checkpoint before an unconfirmed own post, going
// back to it, the state hash each check compares, and someone else's message landing
// before k unconfirmed own posts; memcpy of the checkpoint's bytes beside them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "board/Pictavo.h"
#include "engine/CommonGraphics.h"
#include "protocol/PaintMessage.h"
#include "support/TranscriptGenerator.h"

namespace {

TdmCommonGraphics& Graphics() {
  static TdmCommonGraphics engine;
  return engine;
}

// A channel board whose four history layers hold strokes, posting into nothing.
std::unique_ptr<TfmPictavo> UsedBoard() {
  auto board = std::make_unique<TfmPictavo>(Graphics());
  board->BoardKey = u"#room";
  board->Poster.PostToChannel = [](std::u16string_view, std::u16string_view) {};
  TTranscriptGenerator generator(5);
  for (int i = 0; i < 8; ++i) board->ApplyPaintMessage(WrapPaintCommand(generator.PencilStroke(40)));
  return board;
}

void OrderCheckpoint(benchmark::State& state) {
  auto board = UsedBoard();
  TPaintHistory::TState checkpoint;
  for (auto _ : state) {
    board->History->SaveState(checkpoint);
    benchmark::DoNotOptimize(checkpoint.UndoCount);
  }
}
BENCHMARK(OrderCheckpoint)->Unit(benchmark::kMicrosecond);

void OrderRestore(benchmark::State& state) {
  auto board = UsedBoard();
  TPaintHistory::TState checkpoint;
  board->History->SaveState(checkpoint);
  for (auto _ : state) board->History->RestoreState(checkpoint);
}
BENCHMARK(OrderRestore)->Unit(benchmark::kMicrosecond);

// The physical limit of a checkpoint: the picture and the four layers copied.
void OrderCheckpointMemcpy(benchmark::State& state) {
  const std::size_t bytes = std::size_t(TfmPictavo::PictureWidth) * TfmPictavo::PictureHeight * 4 * 5;
  std::vector<char> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(OrderCheckpointMemcpy)->Unit(benchmark::kMicrosecond);

void OrderStateHash(benchmark::State& state) {
  auto board = UsedBoard();
  for (auto _ : state) benchmark::DoNotOptimize(board->ShownStateHash());
}
BENCHMARK(OrderStateHash)->Unit(benchmark::kMicrosecond);

// A received stroke that the server relayed before the board's k own undos and redos.
void OrderReceivedBeforeUnconfirmed(benchmark::State& state) {
  auto board = UsedBoard();
  TTranscriptGenerator generator(9);
  const std::u16string stroke = WrapPaintCommand(generator.PencilStroke(40));
  for (auto _ : state) {
    state.PauseTiming();
    for (std::int64_t i = 0; i < state.range(0); ++i) i % 2 == 0 ? board->Undo(true) : board->Redo(true);
    state.ResumeTiming();
    board->ApplyPaintMessage(stroke);
    state.PauseTiming();
    // Nobody echoes: past the limit the board would stop waiting; start each round afresh.
    board = UsedBoard();
    state.ResumeTiming();
  }
}
BENCHMARK(OrderReceivedBeforeUnconfirmed)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
