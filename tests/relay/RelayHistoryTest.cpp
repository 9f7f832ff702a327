// The relay bot's history: the compacted catch-up leads a new board to the same state as
// the whole history, and is smaller where the history allows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Pictavo.h"
#include "engine/CommonGraphics.h"
#include "engine/TextCodec.h"
#include "relay/CatchUp.h"
#include "relay/RelayHistory.h"
#include "support/BoxFontRasterizer.h"
#include "support/TranscriptGenerator.h"

namespace {

class RelayHistoryTest : public testing::Test {
 protected:
  RelayHistoryTest() { graphics.SetFontRasterizer(&fonts); }
  ~RelayHistoryTest() override { graphics.SetFontRasterizer(nullptr); }

  // The history and the board of a participant who saw all of it.
  void Receive(const std::u16string& message) {
    history.AddMessage(message);
    live->ApplyPaintMessage(message);
  }
  void ReceiveAll(const std::vector<const char16_t*>& commands) {
    for (const char16_t* c : commands) Receive(WrapPaintCommand(c));
  }
  // What a newcomer's board shows after the catch-up, against the live board.
  std::string CatchUpDifference(const std::vector<std::u16string>& messages) {
    TfmPictavo board(graphics);
    for (const auto& m : messages) board.ApplyPaintMessage(m);
    return BoardDifference(board, *live);
  }

  BoxFontRasterizer fonts;
  TdmCommonGraphics graphics;
  std::unique_ptr<TfmPictavo> live = std::make_unique<TfmPictavo>(graphics);
  TRelayHistory history;
};

const char16_t* const kRed = u"PFF0000FF05ГДЖИЙМЖИ";    // a red stroke, (100, 200) to (300, 200)
const char16_t* const kBlack = u"PFF00000005АКАФБИАФ";  // a black stroke
const char16_t* const kFill = u"FFF0000FFГДБТ";         // a red fill at (100, 50)
const char16_t* const kRect = u"RFF000000FFFFFF205АКАФГДБТ";

// Messages as peers send them, with many undos, redos and clearings; the generator's
// hostile ones (joined commands, fields left out, unknown values) on every fourth seed;
// a channel as users fill it on every third.
std::u16string ChannelMessage(TTranscriptGenerator& g, std::uint32_t seed) {
  if (seed % 3 == 0) return g.UserMessage();
  const bool hostile = seed % 4 == 0;
  const std::uint32_t k = g.Below(100);
  if (k < 18) return WrapPaintCommand(u"UNDO");
  if (k < 26) return WrapPaintCommand(u"REDO");
  if (k < 30) return WrapPaintCommand(u"CLBRD");
  if (hostile) return g.NextMessage();
  if (k < 40) return WrapPaintCommand(kFill);
  if (k < 48) return WrapPaintCommand(kRect);
  return WrapPaintCommand(g.PencilStroke(std::int32_t(2 + g.Below(30))));
}

TEST_F(RelayHistoryTest, CompactedCatchUpGivesTheBoardOfTheWholeHistory) {
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    live = std::make_unique<TfmPictavo>(graphics);
    history = TRelayHistory();
    TTranscriptGenerator g(seed);
    const int length = int(40 + g.Below(260));
    for (int i = 0; i < length; ++i) Receive(ChannelMessage(g, seed));
    TRelayHistory compacted = history;
    compacted.Compact();
    EXPECT_EQ(CatchUpDifference(compacted.CatchUpMessages(400)), "") << "joined in small messages";
    EXPECT_EQ(CatchUpDifference(compacted.CatchUpMessages(1 << 20)), "") << "joined in one message";
    EXPECT_EQ(CatchUpDifference(compacted.PlainMessages()), "") << "unjoined";
    // Compacting what is compacted already changes nothing more.
    TRelayHistory twice = compacted;
    twice.Compact();
    EXPECT_EQ(twice.CatchUpMessages(1 << 20), compacted.CatchUpMessages(1 << 20));
    const TCatchUp catchUp = BuildCatchUp(history, *live, graphics, 1 << 20);
    EXPECT_EQ(catchUp.Way, "compacted") << catchUp.Problem;
  }
}

TEST_F(RelayHistoryTest, UndoneOperationsAndWhatAClearingHidesAreLeftOut) {
  struct Case {
    const char* name;
    std::vector<const char16_t*> commands;
    std::vector<const char16_t*> catchUp;  // the compacted catch-up, its commands in order
  };
  const std::u16string pad = TRelayHistory::kPad;
  const Case cases[] = {
      {"an undo right after an operation, then another operation", {kRed, u"UNDO", kBlack}, {kBlack}},
      {"undo and redo cancel", {kRed, u"UNDO", u"REDO", kBlack, u"REDO", u"UNDO"}, {kRed, kBlack, u"UNDO"}},
      {"the last undone operation stays for redo", {kRed, kBlack, u"UNDO"}, {kRed, kBlack, u"UNDO"}},
      {"refused undos and redos go", {u"UNDO", u"REDO", kRed}, {kRed}},
      // Two undos then an operation: the layers moved, so the undone ones become pads.
      {"operations undone for good draw nothing",
       {kRed, kBlack, kFill, u"UNDO", u"UNDO", kRect},
       {kRed, pad.c_str(), pad.c_str(), u"UNDO", u"UNDO", kRect}},
      // A clearing that has left the four layers hides everything before it: UndoCount
      // before it (three here) is kept as pads.
      {"a clearing out of reach",
       {kRed, kBlack, kFill, u"CLBRD", kRect, kRed, kBlack, kFill},
       {pad.c_str(), pad.c_str(), pad.c_str(), u"CLBRD", kRect, kRed, kBlack, kFill}},
      {"a clearing still in the layers", {kRed, u"CLBRD", kRect, kRed}, {kRed, u"CLBRD", kRect, kRed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    live = std::make_unique<TfmPictavo>(graphics);
    history = TRelayHistory();
    ReceiveAll(c.commands);
    history.Compact();
    std::u16string joined;
    for (const char16_t* command : c.catchUp) joined += (joined.empty() ? u"" : u"\t") + std::u16string(command);
    EXPECT_EQ(history.CatchUpMessages(1 << 20), std::vector<std::u16string>{WrapPaintCommand(joined)});
    EXPECT_EQ(CatchUpDifference(history.CatchUpMessages(1 << 20)), "");
  }
}

TEST_F(RelayHistoryTest, AMessageWhoseCommandsTakeFieldsFromEachOtherIsKeptWholeAndAlone) {
  // The second stroke has pen width 0 and an unknown texture: it draws with the red and the
  // pen of the stroke before it in its message.
  const std::u16string carried = WrapPaintCommand(std::u16string(kRed) + u"\tPFFT99000000АКАФБИАФ");
  ReceiveAll({kBlack});
  Receive(carried);
  ReceiveAll({kFill});
  history.Compact();
  EXPECT_EQ(history.CatchUpMessages(1 << 20),
            (std::vector<std::u16string>{WrapPaintCommand(kBlack), carried, WrapPaintCommand(kFill)}));
  EXPECT_EQ(CatchUpDifference(history.CatchUpMessages(1 << 20)), "");
}

TEST_F(RelayHistoryTest, MessagesStayWithinTheirSize) {
  TTranscriptGenerator g(99);
  for (int i = 0; i < 300; ++i) Receive(WrapPaintCommand(g.PencilStroke(40)));
  history.Compact();
  const auto messages = history.CatchUpMessages(4000);
  EXPECT_GT(messages.size(), 1u);
  for (const auto& m : messages) EXPECT_LE(Utf16ToUtf8(m).size(), 4000u);
  EXPECT_EQ(CatchUpDifference(messages), "");
}

}  // namespace
