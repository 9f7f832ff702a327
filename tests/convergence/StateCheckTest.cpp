// The state check each own post carries: what it says, that a copy which knows nothing of
// it draws the message as before, and that a board which has lost its step notices.
#include <gtest/gtest.h>

#include "board/AgreedOrder.h"
#include "support/BoardGestures.h"
#include "support/HostileTranscript.h"
#include "support/ImageCompare.h"

namespace {

using namespace gestures;
using StateCheck = DrawingBoardTest;

TEST(StateCheckElement, ReadsBackAndRefusesWhatIsNotOne) {
  const TStateCheck full{0x12AB, 0xDEADBEEF}, countOnly{7, std::nullopt};
  EXPECT_EQ(full.Element(), u"K000012ABDEADBEEF");
  EXPECT_EQ(countOnly.Element(), u"K00000007");
  struct Case {
    std::u16string text;
    std::optional<std::uint32_t> count, hash;
  } cases[] = {
      {u"[url=UNDO\tK000012ABDEADBEEF]paint[/url]", 0x12AB, 0xDEADBEEF},
      {u"[url=UNDO\tK00000007]paint[/url]", 7, std::nullopt},
      {u"[url=UNDO]paint[/url]", std::nullopt, std::nullopt},
      {u"[url=K000012ABDEADBEEF]paint[/url]", std::nullopt, std::nullopt},  // no command before it
      {u"[url=UNDO\tK000012abDEADBEEF]paint[/url]", std::nullopt, std::nullopt},
      {u"[url=UNDO\tK000012ABDEADBEE]paint[/url]", std::nullopt, std::nullopt},
      {u"[url=UNDO\tK000012ABDEADBEEF\tUNDO]paint[/url]", std::nullopt, std::nullopt},
      {u"UNDO\tK00000007", std::nullopt, std::nullopt},  // not a drawing message
  };
  for (const Case& c : cases) {
    const std::optional<TStateCheck> read = TStateCheck::Of(c.text);
    EXPECT_EQ(read.has_value(), c.count.has_value()) << std::string(c.text.begin(), c.text.end());
    if (!read || !c.count) continue;
    EXPECT_EQ(read->Count, *c.count);
    EXPECT_EQ(read->Hash, c.hash);
  }
}

TEST_F(StateCheck, ACopyThatKnowsNothingOfTheCheckDrawsTheMessageAsBefore) {
  // Today's reader stands for the older copy: the element is dropped as an unknown code.
  auto sender = Sender();
  Drag(*sender, {{10, 20}, {300, 200}});
  sender->OwnPaintMessageEchoed(sent.back());
  sender->sSBUndoClick(&sender->sSBUndo);
  ASSERT_EQ(sent.size(), 2u);
  for (const TfmPictavo::ApplyWay way : {TfmPictavo::ApplyWay::Touched, TfmPictavo::ApplyWay::FullPicture}) {
    auto withCheck = NewBoard(u"#room"), without = NewBoard(u"#room");
    for (std::size_t i = 0; i < sent.size(); ++i) {
      ASSERT_NE(sent[i], WrapPaintCommand(posts[i]));
      withCheck->ApplyPaintMessage(sent[i], way);
      without->ApplyPaintMessage(WrapPaintCommand(posts[i]), way);
      EXPECT_TRUE(SameImage(withCheck->ComposedPicture(), without->ComposedPicture()));
      EXPECT_EQ(withCheck->UndoCount(), without->UndoCount());
      EXPECT_EQ(withCheck->lRedo().size(), without->lRedo().size());
    }
    const std::int32_t before = without->UndoCount();
    without->ApplyPaintMessage(u"[url=K0000000012345678]paint[/url]", way);
    EXPECT_EQ(without->UndoCount(), before);
  }
}

TEST_F(StateCheck, TheCheckDescribesTheBoardBeforeTheOperationAndLeavesTextOut) {
  auto board = Sender();
  const std::uint32_t blank = board->ShownStateHash();
  Drag(*board, {{10, 20}, {300, 200}});
  board->OwnPaintMessageEchoed(sent.back());
  EXPECT_EQ(TStateCheck::Of(sent.back())->Count, 0u);
  EXPECT_EQ(TStateCheck::Of(sent.back())->Hash, blank);
  const std::uint32_t stroked = board->ShownStateHash();
  EXPECT_NE(stroked, blank);
  Select(*board, board->sSBText);
  Drag(*board, {{100, 60}});
  Type(*board, u"Hi\r\x1B");
  board->OwnPaintMessageEchoed(sent.back());
  EXPECT_EQ(TStateCheck::Of(sent.back())->Hash, stroked);
  // With a text on the board, what it shows depends on the fonts: the count alone.
  board->sSBUndoClick(&board->sSBUndo);
  EXPECT_EQ(TStateCheck::Of(sent.back())->Count, 2u);
  EXPECT_EQ(TStateCheck::Of(sent.back())->Hash, std::nullopt);
}

// Three boards: alice draws, bob does or does not get her message as it was, carol draws
// after seeing it. Where carol's message lands, bob compares.
TEST_F(StateCheck, ABoardThatLostItsStepNoticesAtTheNextMessage) {
  struct Case {
    const char* name;
    std::optional<std::u16string> bobGets;  // in place of alice's message
    bool outOfStep;
  } cases[] = {
      {"all delivered", std::nullopt, false},
      {"alice's message lost", u"", true},
      {"something else in its place", WrapPaintCommand(u"PFF00000005ТАРА"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    auto alice = Sender(), carol = Sender();
    auto bob = NewBoard(u"#room");
    Drag(*alice, {{10, 20}, {300, 200}});
    const std::u16string fromAlice = sent.back();
    alice->OwnPaintMessageEchoed(fromAlice);
    carol->ApplyPaintMessage(fromAlice);
    if (!c.bobGets)
      bob->ApplyPaintMessage(fromAlice);
    else if (!c.bobGets->empty())
      bob->ApplyPaintMessage(*c.bobGets);
    Drag(*carol, {{10, 200}, {300, 20}});
    const std::u16string fromCarol = sent.back();
    carol->OwnPaintMessageEchoed(fromCarol);
    alice->ApplyPaintMessage(fromCarol);
    bob->ApplyPaintMessage(fromCarol);
    EXPECT_FALSE(alice->OutOfStep());
    EXPECT_FALSE(carol->OutOfStep());
    EXPECT_EQ(bob->OutOfStep(), c.outOfStep);
    // The sign on the colour bar follows within a tick of the board's timer.
    timers.Advance(100);
    EXPECT_EQ(bob->sOutOfStepSign.Visible, c.outOfStep);
    EXPECT_FALSE(carol->sOutOfStepSign.Visible);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(StateCheck, TheRelayBotsResyncMakesTheBoardBlankFirstAndInStepAgain) {
  // At once, or while someone else's long stroke still waits: the board turns blank after
  // it, and the call that brings the history applies none of that work.
  const std::u16string longStroke = WrapPaintCommand(EncodeCommand(hostile::ZigZagStroke(60, 40)));
  for (const bool waiting : {false, true}) {
    SCOPED_TRACE(waiting ? "behind waiting work" : "at once");
    posts.clear();
    sent.clear();
    auto alice = Sender();
    auto bob = NewBoard(u"#room"), older = NewBoard(u"#room");
    if (waiting) bob->ReceiveSlice.SliceMs = 0;
    Drag(*alice, {{10, 20}, {300, 200}});
    alice->OwnPaintMessageEchoed(sent.back());
    Drag(*alice, {{10, 200}, {300, 20}});
    alice->OwnPaintMessageEchoed(sent.back());
    // bob lost the first message, and drew something of his own meanwhile.
    bob->ApplyPaintMessage(WrapPaintCommand(u"PFF00000005ТАРА"));
    bob->ApplyPaintMessage(sent[1]);
    ASSERT_TRUE(bob->OutOfStep());
    EXPECT_TRUE(bob->TakeResyncRequest());
    EXPECT_FALSE(bob->TakeResyncRequest()) << "asked once";
    // The history as the bot sends it, the re-sync element first.
    const std::u16string resync =
        WrapPaintCommand(std::u16string(kResyncElement) + u"\t" + posts[0] + u"\t" + posts[1]);
    for (TfmPictavo* b : {bob.get(), older.get()}) b->ApplyPaintMessage(WrapPaintCommand(u"PFF00000005ТАРА"));
    if (waiting) bob->ApplyPaintMessage(longStroke);
    bob->ApplyRelayMessage(resync);
    EXPECT_EQ(bob->ReceivingPending(), waiting);
    while (bob->ReceivingPending()) timers.Advance(1);
    older->ApplyPaintMessage(resync);  // an older copy draws the history over what it shows
    EXPECT_FALSE(bob->OutOfStep());
    timers.Advance(100);
    EXPECT_FALSE(bob->sOutOfStepSign.Visible);
    EXPECT_TRUE(SameImage(bob->ComposedPicture(), alice->ComposedPicture()));
    EXPECT_EQ(bob->UndoCount(), alice->UndoCount());
    EXPECT_EQ(older->UndoCount(), alice->UndoCount() + 1);
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
