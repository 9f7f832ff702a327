// What a hostile peer's messages cost the host: each message delivered to a channel board
// as the host delivers it, then the board's timer run until the received work is done.
// Reported: the longest single call into the board (a delivery or a timer event) and the
// total, in milliseconds. Argument: 0 a 2,000-point pen-255 stroke, 1 a stamp of size 255,
// 2 text at 255 points with a long line, 3 a rectangle, an ellipse and a pen-255 line far
// beyond the picture, 4 fills in noise, 5 10,000 TAB-joined pen-16 strokes, 6 all of them in turn;
// and 7, the anchor, 1,000 messages as users send them (a relay bot's catch-up), which
// slicing must not make slower.
// Second argument: 0 a board without timers, which applies each message whole as it
// arrives (the way every message was applied before slicing), 1 the plug-in's board with
// its timers, which slices the work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "board/Pictavo.h"
#include "engine/CommonGraphics.h"
#include "support/HostileTranscript.h"
#include "support/RoundTimers.h"
#include "support/TranscriptGenerator.h"

namespace {

std::vector<std::u16string> Messages(std::int64_t kind) {
  using namespace hostile;
  switch (kind) {
    case 0:
      return {WrapPaintCommand(EncodeCommand(ZigZagStroke(2000, 255)))};
    case 1:
      return {WrapPaintCommand(EncodeCommand(BigStamp(3)))};
    case 2:
      return {WrapPaintCommand(EncodeCommand(BigText(200)))};
    case 3:
      return {WrapPaintCommand(EncodeCommand(FarFigure(false)) + u"\t" + EncodeCommand(FarFigure(true)) + u"\t" +
                               EncodeCommand(FarLine()))};
    case 4:
      return {WrapPaintCommand(EncodeCommand(Fill(400, 300)) + u"\t" + EncodeCommand(Fill(10, 10)))};
    case 5:
      return {JoinedStrokes(10000, 16)};
    case 6:
      return Mix(1);
    default: {
      TTranscriptGenerator generator(5);
      std::vector<std::u16string> messages;
      for (int i = 0; i < 1000; ++i) messages.push_back(generator.UserMessage());
      return messages;
    }
  }
}

const char* Label(std::int64_t kind) {
  static const char* labels[] = {"pen 255 stroke", "stamps 255",    "text 255 pt", "far figures, pen-255 line",
                                 "fills on noise", "10,000 joined", "mix",         "1,000 users' messages"};
  return labels[std::min<std::int64_t>(kind, 7)];
}

using Clock = std::chrono::steady_clock;

void HostileMessages(benchmark::State& state) {
  const std::vector<std::u16string> messages = Messages(state.range(0));
  double longest = 0, total = 0;
  std::int64_t calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RoundTimers timers;
    BoardServices services;
    if (state.range(1) == 1) services.Timers = &timers;
    auto board = std::make_unique<TfmPictavo>(bench::BoardEngine(), services);
    if (state.range(0) == 4) board->ApplyPaintMessage(hostile::NoiseDots(7, 20000));
    while (board->ReceivingPending()) timers.Round();
    state.ResumeTiming();
    const auto timed = [&](auto&& call) {
      const Clock::time_point start = Clock::now();
      call();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      longest = std::max(longest, ms), total += ms, ++calls;
    };
    for (const std::u16string& m : messages) timed([&] { board->ApplyPaintMessage(m); });
    while (board->ReceivingPending()) timed([&] { timers.Round(); });
    state.PauseTiming();
    board.reset();
    state.ResumeTiming();
  }
  state.SetLabel(std::string(Label(state.range(0))) + (state.range(1) == 1 ? ", sliced" : ", whole"));
  state.counters["longest call ms"] = longest;
  state.counters["total ms"] = total / double(state.iterations());
  state.counters["calls"] = double(calls) / double(state.iterations());
}
BENCHMARK(HostileMessages)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
