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
// its timers, which slices the work. HostileOwnCommit below: an own operation meanwhile.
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

// A channel board that slices received work on timers, with one small stroke received
// and applied already; what it posts goes to posted.
std::unique_ptr<TfmPictavo> SlicedChannelBoard(RoundTimers& timers, std::vector<std::u16string>& posted) {
  BoardServices services;
  services.Timers = &timers;
  auto board = std::make_unique<TfmPictavo>(bench::BoardEngine(), services);
  board->BoardKey = u"#room";
  board->Poster.PostToChannel = [&posted](std::u16string_view, std::u16string_view text) { posted.emplace_back(text); };
  board->ApplyPaintMessage(WrapPaintCommand(EncodeCommand(hostile::ZigZagStroke(20, 4))));
  while (board->ReceivingPending()) timers.Round();
  return board;
}

// An own pencil stroke drawn with the mouse (press, two moves, release); each call to the
// board is made through call.
template <class Call>
void DrawPencilStroke(TfmPictavo& board, Call&& call) {
  TShiftState left;
  left.Left = true;
  board.sSBPen.SetDown(true);
  board.DrawToolMouseClick(&board.sSBPen);
  call([&] { board.iDrawAreaMouseDown(TMouseButton::mbLeft, left, 10, 10); });
  call([&] { board.iDrawAreaMouseMove(left, 200, 150); });
  call([&] { board.iDrawAreaMouseMove(left, 400, 90); });
  call([&] { board.iDrawAreaMouseUp(TMouseButton::mbLeft, {}, 400, 90); });
}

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

// An own operation made while the hostile queue waits, on the plug-in's sliced board of
// a channel: the longest single call from the delivery of the hostile messages to the end
// of the work, the gesture's calls (press, moves, release: commit and post) among them.
// The own gesture's calls are also reported apart. Argument: the hostile kind as above
// (0 the pen-255 stroke, 5 the 10,000 joined strokes); second: 0 a pencil stroke, 1 a
// fill, 2 an undo.
void HostileOwnCommit(benchmark::State& state) {
  const std::vector<std::u16string> messages = Messages(state.range(0));
  double longest = 0, longestOwn = 0, total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RoundTimers timers;
    std::vector<std::u16string> posted;
    auto board = SlicedChannelBoard(timers, posted);
    state.ResumeTiming();
    const auto timed = [&](bool own, auto&& call) {
      const Clock::time_point start = Clock::now();
      call();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      longest = std::max(longest, ms), total += ms;
      if (own) longestOwn = std::max(longestOwn, ms);
    };
    for (const std::u16string& m : messages) timed(false, [&] { board->ApplyPaintMessage(m); });
    TShiftState left;
    left.Left = true;
    switch (state.range(1)) {
      case 0:
        DrawPencilStroke(*board, [&](auto&& call) { timed(true, call); });
        break;
      case 1:
        board->sSBBucket.SetDown(true);
        board->DrawToolMouseClick(&board->sSBBucket);
        timed(true, [&] { board->iDrawAreaMouseDown(TMouseButton::mbLeft, left, 790, 590); });
        timed(true, [&] { board->iDrawAreaMouseUp(TMouseButton::mbLeft, {}, 790, 590); });
        break;
      default:
        timed(true, [&] { board->sSBUndoClick(&board->sSBUndo); });
    }
    while (board->ReceivingPending()) timed(false, [&] { timers.Round(); });
    state.PauseTiming();
    board.reset();
    state.ResumeTiming();
  }
  static const char* own[] = {"pencil stroke", "fill", "undo"};
  state.SetLabel(std::string("own ") + own[std::min<std::int64_t>(state.range(1), 2)] + " while " +
                 Label(state.range(0)) + " waits");
  state.counters["longest call ms"] = longest;
  state.counters["longest own call ms"] = longestOwn;
  state.counters["total ms"] = total / double(state.iterations());
}
BENCHMARK(HostileOwnCommit)->ArgsProduct({{0, 5}, {0, 1, 2}})->Iterations(1)->Unit(benchmark::kMillisecond);

// The other order: an own stroke is drawn and posted while nothing waits, and the hostile
// messages, relayed before it, arrive before its echo: the board goes back and applies
// them and the stroke again. The longest single call from the first delivery to the echo.
// Argument: the hostile kind as above.
void HostileReorder(benchmark::State& state) {
  const std::vector<std::u16string> messages = Messages(state.range(0));
  double longest = 0, total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RoundTimers timers;
    std::vector<std::u16string> posted;
    auto board = SlicedChannelBoard(timers, posted);
    DrawPencilStroke(*board, [](auto&& call) { call(); });
    state.ResumeTiming();
    const auto timed = [&](auto&& call) {
      const Clock::time_point start = Clock::now();
      call();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      longest = std::max(longest, ms), total += ms;
    };
    for (const std::u16string& m : messages) timed([&] { board->ApplyPaintMessage(m); });
    while (board->ReceivingPending()) timed([&] { timers.Round(); });
    for (const std::u16string& text : posted) timed([&] { board->OwnPaintMessageEchoed(text); });
    state.PauseTiming();
    board.reset();
    state.ResumeTiming();
  }
  state.SetLabel(std::string(Label(state.range(0))) + " lands before an own stroke");
  state.counters["longest call ms"] = longest;
  state.counters["total ms"] = total / double(state.iterations());
}
BENCHMARK(HostileReorder)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
