// The relay bot's catch-up of a 10,000-operation channel: building it (compaction,
// joining, the check on a board of its own), and a new board drawing it beside the anchor,
// the same board drawing the whole history as it came. Counters: what the catch-up holds
// and what the compaction kept.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "board/Pictavo.h"
#include "chat/Framing.h"
#include "engine/CommonGraphics.h"
#include "engine/TextCodec.h"
#include "headless/FreeTypeFontRasterizer.h"
#include "relay/CatchUp.h"
#include "relay/RelayHistory.h"
#include "support/TranscriptGenerator.h"

namespace {

TdmCommonGraphics& Engine() {
  static TdmCommonGraphics engine;
  static FreeTypeFontRasterizer fonts;
  engine.SetFontRasterizer(&fonts);
  return engine;
}

struct Channel {
  std::vector<std::u16string> messages;
  TRelayHistory history;
  std::unique_ptr<TfmPictavo> live;
  std::size_t bytes = 0;
};

// The channel of 10,000 operations, as the bot and every board that saw it all hold it:
// with a clearing now and then (0), or never cleared (1), where only undone operations go.
Channel& TenThousand(int kind) {
  static Channel channels[2];
  Channel& c = channels[kind];
  if (!c.live) {
    c.live = std::make_unique<TfmPictavo>(Engine());
    TTranscriptGenerator generator(2026);
    for (int i = 0; i < 10000; ++i) {
      std::u16string m = generator.UserMessage();
      while (kind == 1 && m == WrapPaintCommand(u"CLBRD")) m = generator.UserMessage();
      c.messages.push_back(std::move(m));
      c.bytes += Utf16ToUtf8(c.messages.back()).size();
      c.history.AddMessage(c.messages.back());
      c.live->ApplyPaintMessage(c.messages.back());
    }
  }
  return c;
}

void BM_CatchUpBuild(benchmark::State& state) {
  Channel& c = TenThousand(int(state.range(0)));
  TCatchUp catchUp;
  for (auto _ : state) catchUp = BuildCatchUp(c.history, *c.live, Engine(), chat::kMaxFramedMessage);
  std::size_t bytes = 0, lines = 0;
  unsigned id = 0;
  for (const auto& m : catchUp.Messages) {
    const std::string utf8 = Utf16ToUtf8(m);
    bytes += utf8.size();
    lines += chat::FrameMessage(utf8, id++, chat::PrivmsgTextBudget("VozevAzu", "carol")).size();
  }
  state.SetLabel(catchUp.Way + (state.range(0) ? ", never cleared" : ", cleared now and then"));
  state.counters["events"] = double(catchUp.Stats.Events);
  state.counters["kept"] = double(catchUp.Stats.KeptEvents);
  state.counters["pads"] = double(catchUp.Stats.Pads);
  state.counters["messages"] = double(catchUp.Messages.size());
  state.counters["lines"] = double(lines);
  state.counters["bytes"] = double(bytes);
  state.counters["history_bytes"] = double(c.bytes);
  state.counters["ratio"] = double(bytes) / double(c.bytes);
}
BENCHMARK(BM_CatchUpBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A new board drawing the catch-up (0) and, the anchor, the whole history (1); of the
// channel cleared now and then (second argument 0) or never (1).
void BM_CatchUpApply(benchmark::State& state) {
  Channel& c = TenThousand(int(state.range(1)));
  const std::vector<std::u16string> messages =
      state.range(0) == 0 ? BuildCatchUp(c.history, *c.live, Engine(), chat::kMaxFramedMessage).Messages : c.messages;
  for (auto _ : state) {
    TfmPictavo board(Engine());
    for (const auto& m : messages) board.ApplyPaintMessage(m);
    benchmark::DoNotOptimize(board.UndoCount());
  }
  state.SetLabel(state.range(0) == 0 ? "catch-up" : "whole history");
}
BENCHMARK(BM_CatchUpApply)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A late joiner's board drawing the whole history as it came, with what its view paints:
// the changed part composed after every message (0), once a 16 ms frame (1), or, the
// plain way, the whole picture composed from every layer after every message (2).
void BM_CatchUpShown(benchmark::State& state) {
  Channel& c = TenThousand(0);
  const int repaint = int(state.range(0));
  for (auto _ : state) {
    TfmPictavo board(Engine());
    TBitmap32 screen(board.Picture().Width(), board.Picture().Height());
    auto frame = std::chrono::steady_clock::now();
    for (const auto& m : c.messages) {
      board.ApplyPaintMessage(m);
      if (repaint == 2) {
        board.iDrawArea.ComposeWhole(screen, screen.BoundsRect());
        continue;
      }
      if (repaint == 1 && std::chrono::steady_clock::now() - frame < std::chrono::milliseconds(16)) continue;
      board.ComposePicture(screen, board.iDrawArea.TakeChangedArea());
      frame = std::chrono::steady_clock::now();
    }
    board.ComposePicture(screen, board.iDrawArea.TakeChangedArea());
    benchmark::DoNotOptimize(screen.Bits());
  }
  state.SetLabel(repaint == 0   ? "changed part, every message"
                 : repaint == 1 ? "changed part, once a frame"
                                : "whole picture, every message");
  state.counters["per message"] = benchmark::Counter(
      double(c.messages.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CatchUpShown)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
