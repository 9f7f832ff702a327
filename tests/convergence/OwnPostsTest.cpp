// A board's own operations before their echo: shown at once, moved behind what others
// drew first, and left where they are when the host never echoes.
#include <gtest/gtest.h>

#include "protocol/DrawCommand.h"
#include "support/BoardGestures.h"
#include "support/ImageCompare.h"

namespace {

using namespace gestures;
using OwnPosts = DrawingBoardTest;

// Translucent, so that the order shows where they overlap.
const std::u16string kOthers = u"P6400FF000010АКАФБИАФ";
const std::u16string kFill = u"FFF00FF00АЕАЕ";

TEST_F(OwnPosts, SomeoneElsesOperationLandsBeforeTheUnconfirmedOnesWithoutDisturbingTheGesture) {
  auto board = Sender();
  auto reference = NewBoard(u"#room");
  board->sTBAlphaChanel.SetPosition(100);
  Drag(*board, {{10, 20}, {40, 22}});
  board->sSBUndoClick(&board->sSBUndo);
  board->sSBRedoClick(&board->sSBRedo);
  Select(*board, board->sSBBucket);
  Drag(*board, {{400, 300}});
  ASSERT_EQ(posts.size(), 4u);
  EXPECT_EQ(board->UnconfirmedPosts(), 4u);
  // The server relayed someone else's stroke and fill first; a rectangle is being dragged.
  Select(*board, board->sSBRect);
  board->iDrawAreaMouseDown(kLeft, Holding(kLeft), 300, 200);
  board->iDrawAreaMouseMove(Holding(kLeft), 500, 400);
  timers.Advance(50);
  const TBitmap32 preview = board->PreviewBitmap();
  board->iDrawArea.TakeChangedArea();
  const TBitmap32 before = board->ComposedPicture();
  Receive(*board, kOthers);
  Receive(*board, kFill);
  const TRect reported = board->iDrawArea.TakeChangedArea();
  EXPECT_TRUE(SameImage(board->PreviewBitmap(), preview));
  EXPECT_TRUE(board->Drawing);
  const TBitmap32 after = board->ComposedPicture();
  EXPECT_TRUE(ChangesInside(before, after, reported));
  board->iDrawAreaMouseUp(kLeft, {}, 500, 400);
  ASSERT_EQ(posts.size(), 5u);
  // The echoes confirm the agreed order: the others' two first, then the own five.
  for (const std::u16string& text : sent) board->OwnPaintMessageEchoed(text);
  EXPECT_EQ(board->UnconfirmedPosts(), 0u);
  for (const std::u16string& c : {kOthers, kFill}) Receive(*reference, c);
  for (const std::u16string& post : posts) Receive(*reference, post);
  EXPECT_TRUE(SameImage(board->ComposedPicture(), reference->ComposedPicture()));
  EXPECT_EQ(board->UndoCount(), reference->UndoCount());
  EXPECT_EQ(board->lRedo().size(), reference->lRedo().size());
  EXPECT_TRUE(errors.empty());
}

TEST_F(OwnPosts, APostWhoseLaterNeighboursEchoCameFirstWasLost) {
  // Drawn at once, or while someone else's long stroke still waits to be applied: the
  // own strokes then wait behind it, and the lost one leaves the queue unapplied.
  std::vector<TPoint> zigZag;
  for (std::int32_t i = 0; i < 300; ++i) zigZag.push_back({500 + i % 2 * 200, 300 + i});
  const std::u16string longStroke = EncodeCommand(TStrokeCommand{u'P', 100, u"FF0000", 12, zigZag});
  for (const bool waiting : {false, true}) {
    SCOPED_TRACE(waiting ? "behind waiting work" : "at once");
    posts.clear();
    sent.clear();
    auto board = Sender();
    board->ReceiveSlice.SliceMs = 0;
    auto reference = NewBoard(u"#room");
    if (waiting) {
      Receive(*board, longStroke);
      Receive(*reference, longStroke);
      ASSERT_TRUE(board->ReceivingPending());
    }
    Drag(*board, {{10, 20}, {300, 200}});
    Drag(*board, {{10, 200}, {300, 20}});
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(board->WaitingOwnLayers(), waiting ? 2 : 0);
    board->OwnPaintMessageEchoed(sent[1]);
    EXPECT_EQ(board->UnconfirmedPosts(), 0u);
    EXPECT_EQ(board->WaitingOwnLayers(), waiting ? 1 : 0);
    while (board->ReceivingPending()) timers.Advance(1);
    Receive(*reference, posts[1]);
    EXPECT_TRUE(SameImage(board->ComposedPicture(), reference->ComposedPicture()));
    EXPECT_EQ(board->UndoCount(), waiting ? 2 : 1);
    // A late echo of the lost one matches nothing and changes nothing.
    board->OwnPaintMessageEchoed(sent[0]);
    EXPECT_TRUE(SameImage(board->ComposedPicture(), reference->ComposedPicture()));
  }
}

TEST_F(OwnPosts, WithoutEchoesTheBoardKeepsItsOwnOperationsWhereTheyWereMade) {
  auto board = Sender();
  auto reference = NewBoard(u"#room");
  // Past the limit without ever seeing an echo, the board stops waiting for one.
  for (std::int32_t i = 0; i < 40; ++i) Drag(*board, {{10 + i * 15, 20}, {10 + i * 15, 400}});
  EXPECT_EQ(board->UnconfirmedPosts(), 0u);
  // Someone else's stroke is drawn on top, as it always was.
  Receive(*board, kOthers);
  for (const std::u16string& post : posts) Receive(*reference, post);
  Receive(*reference, kOthers);
  EXPECT_TRUE(SameImage(board->ComposedPicture(), reference->ComposedPicture()));
  EXPECT_EQ(board->UndoCount(), reference->UndoCount());
}

}  // namespace
