// One channel board keeping the server's relay order while its input plays the channel
// around it. The board applies received work in slices of one step from its timer; the
// input is a script of events, each one byte (its low three bits the kind, the rest its
// argument) and the bytes its kind reads after it:
//
//   0, 7  an own operation (argument: which), at the point of the next two bytes, with
//         the next byte's colour, transparency and pen width
//   1     a message of someone else, one of a fixed set (argument: which)
//   2     a message of someone else whose payload is the next (argument) bytes, in
//         Windows-1251, read by the board's own reader
//   3     the server's echo of own post k (argument), counted among those not yet echoed:
//         0 the oldest; a later one means the posts before it were lost on the way
//   4..6  timer rounds: 1 + argument
//
// The fuzzer keeps the server's order: every message of someone else and every echoed own
// post, in the order the board heard them (a lost post is in no one's order). At the end
// every own post still unconfirmed is echoed in order and the queue runs until nothing
// waits.
//
// Invariants: nothing crashes, leaks or is undefined; the board ends with the state of a
// board without timers that received the server's order as plain messages (UndoCount, the
// redo entries, the picture, the four history layers, the picture as shown; the layers'
// clear pixels alike whatever their colour bits: an operation committed the way its sender
// commits it may leave other bits there than the receivers' way); it ends with
// nothing waiting, frozen or unconfirmed; and while its drawing area is frozen, the picture
// and the history layers it shows stay what they showed when it froze (only the layers
// above them, the own drawings that wait and the preview, may change).
//
// Caps, for hundreds of inputs a second: 48 events, 12 own operations, 12 messages of
// someone else, 8 commands in the messages taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BoardFuzzing.h"
#include "board/Pictavo.h"
#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"
#include "support/BoardCompare.h"
#include "support/Gestures.h"
#include "support/RoundTimers.h"

namespace {

using namespace gestures;

constexpr int kMaxEvents = 48;
constexpr int kMaxOwn = 12;
constexpr int kMaxOthers = 12;
constexpr int kMaxInputCommands = 8;
// Timer rounds after which a queue that still has work is taken as stuck.
constexpr int kMaxRounds = 100000;

[[noreturn]] void Fail(const std::string& what, int event) {
  std::fprintf(stderr, "agreed_order: %s (event %d; -1: at the end)\n", what.c_str(), event);
  std::abort();
}

class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Take(std::size_t n) {
    const std::size_t k = std::min(n, size_ - at_);
    std::string s(reinterpret_cast<const char*>(data_ + at_), k);
    at_ += k;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::u16string Message(const std::u16string& payload) {
  return WrapPaintCommand(payload);
}

// What someone else draws: small and cheap, translucent where order shows.
const std::vector<std::u16string>& Others() {
  static const std::vector<std::u16string> messages = [] {
    const std::u16string zigZag =
        EncodeCommand(TStrokeCommand{u'P', 128, u"0000FF", 9, {{300, 200}, {360, 260}, {420, 200}}});
    return std::vector<std::u16string>{
        Message(EncodeCommand(TStrokeCommand{u'P', 255, u"FF0000", 4, {{100, 100}, {140, 120}, {160, 90}}})),
        Message(zigZag),
        Message(EncodeCommand(TFigureCommand{true, 100, u"00FF00", u"FF00FF", 2, 3, 250, 150, 420, 300})),
        Message(EncodeCommand(TFillCommand{200, u"00FF00", 400, 300})),
        Message(u"UNDO"),
        Message(u"REDO"),
        Message(u"CLBRD"),
        Message(EncodeCommand(TStampCommand{150, u"00FFFF", 4, 1, 200, 200})),
        Message(zigZag + u"\tUNDO\tREDO"),
        Message(EncodeCommand(TTextCommand{255, u"000000", 0, 0, 12, 380, 280, u"Hi"})),
        // With a state check that may not hold here: the board only marks itself.
        Message(zigZag + u"\tK000000021A2B3C4D"),
    };
  }();
  return messages;
}

class Host : public BoardView {
 public:
  void SetFocus(const TControl&) override {}
  void LoadCursor(std::int32_t, std::u16string_view) override {}
  void Repaint(const TControl&) override {}
  void ReapplySkin() override {}
  void SetMouseCapture(const TControl&) override {}
  void ReleaseMouseCapture() override {}
  bool Confirm(const std::u16string&, const std::u16string&) override { return true; }
  void ShowMessage(const std::u16string&) override {}
  std::optional<std::u16string> ChooseSaveFile(const platform::SaveDialogOptions&) override { return std::nullopt; }
  void WriteFile(const std::u16string&, std::string_view) override {}
  void CopyToClipboard(const TBitmap32&) override {}
};

constexpr std::int32_t kColors[] = {kBlack, kRed, kBlue, 0x00FF00, 0x7F7F7F, kWhite};

void OwnOperation(TfmPictavo& b, std::uint8_t which, Script& script) {
  const TPoint p{std::int32_t(script.Next()) * 800 / 256, std::int32_t(script.Next()) * 600 / 256};
  const std::uint8_t style = script.Next();
  const auto near = [&](std::int32_t dx, std::int32_t dy) { return TPoint{p.X + dx, p.Y + dy}; };
  b.SetPaintSource(true, -1, kColors[style % 6]);
  b.SetPaintSource(false, -1, kColors[style / 6 % 6]);
  b.sTBAlphaChanel.SetPosition(std::int32_t(style / 36 % 3) * 100);
  b.sTBPenSize.SetPosition(1 + style % 7);
  switch (which % 9) {
    case 0:
      Select(b, b.sSBPen);
      Drag(b, {p, near(30, 20), near(50, -10), near(20, -30)});
      break;
    case 1:
      b.sTBAlphaChanel.SetPosition(100);
      Select(b, b.sSBLine);
      Drag(b, {p, near(-60, 40)});
      break;
    case 2: {
      b.sTBAlphaChanel.SetPosition(120);
      Select(b, style & 1 ? b.sSBRect : b.sSBEllipse);
      TSpeedButton* styles[] = {&b.sSBBorder, &b.sSBFill, &b.sSBBorderAndFill};
      styles[style / 2 % 3]->SetDown(true);
      Drag(b, {p, near(70, 50)});
      break;
    }
    case 3:
      Select(b, b.sSBBucket);
      Drag(b, {p});
      break;
    case 4:
      b.sSBUndoClick(&b.sSBUndo);
      break;
    case 5:
      b.sSBRedoClick(&b.sSBRedo);
      break;
    case 6:
      b.sSBCleanClick(&b.sSBClean);
      break;
    case 7:
      Select(b, b.sSBText);
      Drag(b, {p});
      Type(b, u"Ab\r\x1B");
      break;
    default:
      Select(b, b.sSBStamp);
      b.SetStampImage(*b.StampBitmap, style % 8, true);
      Drag(b, {p});
      break;
  }
}

// Scans of whole pictures: fuzz/coverage-ignore.txt leaves namespace "untraced" out.
namespace untraced {

// The picture and the history layers as the drawing area shows them, without the layers
// above (the own drawings that wait, the preview): the part a freeze holds.
TBitmap32 ShownBelowOwn(TfmPictavo& b) {
  std::vector<bool> visible;
  for (std::int32_t i = TfmPictavo::HistoryLayerCount; i < b.iDrawArea.LayerCount(); ++i) {
    visible.push_back(b.iDrawArea.Layer(i).Visible);
    b.iDrawArea.Layer(i).Visible = false;
  }
  TBitmap32 shown(b.iDrawArea.Picture.Width(), b.iDrawArea.Picture.Height());
  b.iDrawArea.Compose(shown);
  for (std::int32_t i = TfmPictavo::HistoryLayerCount; i < b.iDrawArea.LayerCount(); ++i)
    b.iDrawArea.Layer(i).Visible = visible[std::size_t(i - TfmPictavo::HistoryLayerCount)];
  return shown;
}

}  // namespace untraced

// The board under test, the server's order and what the board shows while frozen.
struct Channel {
  RoundTimers timers;
  Host host;
  std::unique_ptr<TfmPictavo> board;
  std::vector<std::u16string> unechoed;  // own posts, oldest first
  std::vector<std::u16string> order;     // the server's relay order
  std::optional<TBitmap32> frozenShown;
  int frozenChecks = 0;

  Channel() {
    BoardServices services;
    services.Timers = &timers;
    services.View = &host;
    board = std::make_unique<TfmPictavo>(fuzzcaps::BoxTextEngine(), services);
    board->ReceiveSlice.SliceMs = 0;
    board->LoadPreferences(u"#room");
    board->Poster.PostToChannel = [this](std::u16string_view, std::u16string_view text) {
      unechoed.emplace_back(text);
    };
    board->Poster.PostPrivate = [](std::u16string_view, std::u16string_view) {};
    WorkedState(*board);
    board->GetHostPanelSize = [](std::int32_t& w, std::int32_t& h) { w = 1000, h = 700; };
    board->SetVisible(true);
  }

  // Before something arrives that may freeze the area: what it shows now.
  std::optional<TBitmap32> BeforeArrival() {
    if (board->iDrawArea.Frozen() || board->UnconfirmedPosts() == 0) return std::nullopt;
    return untraced::ShownBelowOwn(*board);
  }

  // After each event, and every few timer rounds: a frozen area shows what it showed.
  void CheckFrozen(std::optional<TBitmap32> before, bool sample, int event) {
    if (!board->iDrawArea.Frozen()) {
      frozenShown.reset();
      return;
    }
    if (!frozenShown) {
      if (!before) before = untraced::ShownBelowOwn(*board);
      frozenShown = std::move(before);
      sample = true;
    }
    if (!sample && ++frozenChecks % 4 != 0) return;
    const std::string d = boardcompare::ImageDifference(untraced::ShownBelowOwn(*board), *frozenShown);
    if (!d.empty()) Fail("the frozen area changed: " + d, event);
  }

  void Rounds(int n, int event) {
    for (int i = 0; i < n && board->ReceivingPending(); ++i) {
      timers.Round();
      CheckFrozen(std::nullopt, false, event);
    }
  }

  void Receive(const std::u16string& text, int event) {
    std::optional<TBitmap32> before = BeforeArrival();
    order.push_back(text);
    board->ApplyPaintMessage(text);
    CheckFrozen(std::move(before), true, event);
  }

  void Echo(std::size_t k, int event) {
    // Two posts of the same text are the same message to the board: the echo is taken
    // for the first of them, as the board takes it.
    for (std::size_t j = 0; j < k; ++j)
      if (unechoed[j] == unechoed[k]) k = j;
    std::optional<TBitmap32> before = BeforeArrival();
    const std::u16string text = unechoed[k];
    order.push_back(text);
    unechoed.erase(unechoed.begin(), unechoed.begin() + std::ptrdiff_t(k) + 1);
    board->OwnPaintMessageEchoed(text);
    CheckFrozen(std::move(before), true, event);
  }

  void RunQueue(int event) {
    for (int i = 0; board->ReceivingPending(); ++i) {
      if (i == kMaxRounds) Fail("the queue never empties", event);
      timers.Round();
      CheckFrozen(std::nullopt, false, event);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script script(data, size);
  Channel channel;
  TfmPictavo& board = *channel.board;
  int own = 0, others = 0;
  for (int event = 0; event < kMaxEvents && !script.Done(); ++event) {
    const std::uint8_t e = script.Next();
    const std::uint8_t argument = e >> 3;
    switch (e & 7) {
      case 0:
      case 7:
        if (own++ >= kMaxOwn) break;
        OwnOperation(board, argument, script);
        channel.CheckFrozen(std::nullopt, true, event);
        break;
      case 1:
        if (others++ >= kMaxOthers) break;
        channel.Receive(Others()[argument % Others().size()], event);
        break;
      case 2: {
        const std::string bytes = script.Take(argument);
        if (others++ >= kMaxOthers) break;
        int commands = 0;
        const std::u16string payload = fuzzcaps::Capped(fuzzcaps::FromCp1251(bytes), commands, kMaxInputCommands);
        channel.Receive(Message(payload), event);
        break;
      }
      case 3:
        if (!channel.unechoed.empty()) channel.Echo(argument % channel.unechoed.size(), event);
        break;
      default:
        channel.Rounds(1 + argument, event);
        break;
    }
  }
  channel.RunQueue(-1);
  while (!channel.unechoed.empty()) {
    channel.Echo(0, -1);
    channel.RunQueue(-1);
  }

  if (board.iDrawArea.Frozen()) Fail("the area is still frozen", -1);
  if (board.UnconfirmedPosts() != 0) Fail(std::to_string(board.UnconfirmedPosts()) + " posts unconfirmed", -1);
  if (board.WaitingOwnLayers() != 0) Fail("an own drawing still waits", -1);
  TfmPictavo reference(fuzzcaps::BoxTextEngine(), BoardServices{});
  reference.LoadPreferences(u"#room");
  for (const std::u16string& text : channel.order) reference.ApplyPaintMessage(text);
  if (const std::string d = boardcompare::BoardDifference(board, reference, boardcompare::TClearPixels::Alike);
      !d.empty())
    Fail("the board differs from the server's order: " + d, -1);
  return 0;
}
