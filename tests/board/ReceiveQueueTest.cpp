// Received work in slices from the board's timer: the picture and the history it ends
// with are the ones applying each message whole gives, the board's own operations land
// after what was received before them, and a board can go with work still waiting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/BoardCompare.h"
#include "support/BoardGestures.h"
#include "support/HostileTranscript.h"
#include "support/ImageCompare.h"
#include "support/TranscriptGenerator.h"

namespace {

using namespace gestures;

::testing::AssertionResult SameBoard(TfmPictavo& actual, TfmPictavo& expected,
                                     boardcompare::TClearPixels clear = boardcompare::TClearPixels::Exact) {
  const std::string difference = boardcompare::BoardDifference(actual, expected, clear);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

class ReceiveQueue : public DrawingBoardTest {
 protected:
  // A board whose every slice ends after one step: a command, or a stroke's segment.
  std::unique_ptr<TfmPictavo> SlicedBoard() {
    auto board = Sender();
    board->ReceiveSlice.SliceMs = 0;
    return board;
  }
  // Runs the board's timer until nothing waits; returns the timer events it took.
  int RunQueue(TfmPictavo& board) {
    int events = 0;
    for (; board.ReceivingPending() && events < 1'000'000; ++events) timers.Advance(1);
    return events;
  }
  static void ReceiveAll(TfmPictavo& board, const std::vector<std::u16string>& messages) {
    for (const std::u16string& m : messages) board.ApplyPaintMessage(m);
  }
};

std::vector<std::u16string> Generated(std::uint32_t seed, int count) {
  TTranscriptGenerator generator(seed);
  std::vector<std::u16string> messages;
  for (int i = 0; i < count; ++i) messages.push_back(generator.NextMessage());
  return messages;
}

std::vector<std::u16string> StrokesAroundUndo() {
  const std::u16string stroke = EncodeCommand(hostile::ZigZagStroke(40, 30));
  return {WrapPaintCommand(stroke), WrapPaintCommand(u"UNDO"),
          WrapPaintCommand(stroke + u"\t" + EncodeCommand(hostile::ZigZagStroke(25, 1)) + u"\tUNDO\tREDO\t" + stroke)};
}

// Pen 255: each segment is swept a few mask lines at a time.
std::vector<std::u16string> WidePenStrokes() {
  return {WrapPaintCommand(EncodeCommand(hostile::FarLine())),
          WrapPaintCommand(EncodeCommand(hostile::ZigZagStroke(5, 255)))};
}

struct Transcript {
  const char* name;
  std::function<std::vector<std::u16string>()> messages;
};

const Transcript kTranscripts[] = {
    {"hostile mix, scaled down", [] { return hostile::Mix(10); }},
    {"generated, seed 3", [] { return Generated(3, 80); }},
    {"generated, seed 8", [] { return Generated(8, 80); }},
    {"strokes around undo and redo", StrokesAroundUndo},
    {"pen 255, one segment far beyond the picture", WidePenStrokes},
};

TEST_F(ReceiveQueue, SlicedWorkEndsWithThePictureAndHistoryOfWholeMessages) {
  for (const Transcript& t : kTranscripts) {
    SCOPED_TRACE(t.name);
    const std::vector<std::u16string> messages = t.messages();
    TfmPictavo whole(*engine);  // no timers: each message whole as it arrives
    ReceiveAll(whole, messages);
    auto sliced = SlicedBoard();
    ReceiveAll(*sliced, messages);
    EXPECT_GT(RunQueue(*sliced), 0);
    EXPECT_TRUE(SameBoard(*sliced, whole));
  }
}

TEST_F(ReceiveQueue, ALongStrokeIsDrawnOverManyEventsAndShowsTheCommandsBeforeItMeanwhile) {
  auto board = SlicedBoard();
  const std::u16string dot = EncodeCommand(TStrokeCommand{u'P', 255, u"FF0000", 9, {{700, 500}}});
  board->ApplyPaintMessage(WrapPaintCommand(dot + u"\t" + EncodeCommand(hostile::ZigZagStroke(30, 40))));
  board->ApplyPaintMessage(WrapPaintCommand(dot));
  // The dot is in; the stroke waits, and so does the message behind it.
  EXPECT_TRUE(board->ReceivingPending());
  EXPECT_EQ(board->UndoCount(), 1);
  timers.Advance(10);
  EXPECT_TRUE(board->ReceivingPending());
  EXPECT_EQ(board->UndoCount(), 1);
  // The stroke's 29 segments (the second delivery drew the first), then the last message.
  EXPECT_EQ(RunQueue(*board), 29 - 1 - 10 + 1);
  EXPECT_EQ(board->UndoCount(), 3);
}

// The board's own operations during waiting work: each must come out as if everything
// received before it had been applied first, as peers apply them in that order.
struct OwnOperation {
  const char* name;
  std::function<void(TfmPictavo&)> act;
};

const OwnOperation kOwnOperations[] = {{"a pencil stroke",
                                        [](TfmPictavo& b) {
                                          Drag(b, {{10, 10}, {300, 200}, {500, 100}});
                                        }},
                                       {"a fill",
                                        [](TfmPictavo& b) {
                                          Select(b, b.sSBBucket);
                                          Drag(b, {{790, 590}});
                                        }},
                                       {"undo and redo",
                                        [](TfmPictavo& b) {
                                          b.sSBUndoClick(&b.sSBUndo);
                                          b.sSBUndoClick(&b.sSBUndo);
                                          b.sSBRedoClick(&b.sSBRedo);
                                        }},
                                       {"a translucent line, a figure and a stamp, then an undo",
                                        [](TfmPictavo& b) {
                                          b.sTBAlphaChanel.SetPosition(100);
                                          Select(b, b.sSBLine);
                                          Drag(b, {{20, 580}, {780, 20}});
                                          Select(b, b.sSBEllipse);
                                          Drag(b, {{100, 100}, {400, 300}});
                                          Select(b, b.sSBStamp);
                                          Drag(b, {{600, 400}});
                                          Shortcut(b, 'Z');
                                        }},
                                       {"a text, then clearing and a stroke over it", [](TfmPictavo& b) {
                                          Select(b, b.sSBText);
                                          Drag(b, {{100, 60}});
                                          Type(b, u"Hi\r\x1B");
                                          b.sSBCleanClick(&b.sSBClean);
                                          Select(b, b.sSBBrush);
                                          Drag(b, {{10, 10}, {300, 200}});
                                        }}};

TEST_F(ReceiveQueue, OwnOperationsLandAfterEverythingReceivedBeforeThem) {
  view.confirmAnswer = true;  // clearing asks first
  const std::vector<std::u16string> messages = hostile::Mix(10);
  for (const OwnOperation& op : kOwnOperations) {
    SCOPED_TRACE(op.name);
    auto reference = SlicedBoard();
    ReceiveAll(*reference, messages);
    RunQueue(*reference);
    op.act(*reference);
    const std::vector<std::u16string> referencePosts = posts;
    posts.clear();

    auto board = SlicedBoard();
    ReceiveAll(*board, messages);
    timers.Advance(3);
    ASSERT_TRUE(board->ReceivingPending());
    const std::int32_t undoCount = board->UndoCount();
    const std::size_t redoCount = board->lRedo().size();
    op.act(*board);
    // Posted at once, as the reference posted it; nothing that waits was applied by it.
    EXPECT_EQ(posts, referencePosts);
    EXPECT_EQ(board->UndoCount(), undoCount);
    EXPECT_EQ(board->lRedo().size(), redoCount);
    // Each timer event then takes one step (a slice of nothing but its first step).
    int events = 0;
    for (; board->ReceivingPending() && events < 1'000'000; ++events) {
      const std::int32_t before = board->UndoCount();
      timers.Advance(1);
      EXPECT_LE(std::abs(board->UndoCount() - before), 1);
    }
    EXPECT_GT(events, 1);
    EXPECT_TRUE(SameBoard(*board, *reference));
    EXPECT_EQ(board->WaitingOwnLayers(), 0);
    posts.clear();
  }
}

// Someone else's work that the server relayed before own operations the board has applied
// already: the board goes back and applies it and the own ones again in slices, showing
// the picture with the own operations until all of it is in.
TEST_F(ReceiveQueue, WorkLandingBeforeAppliedOwnOperationsIsAppliedInSlicesUnderTheShownPicture) {
  view.confirmAnswer = true;  // clearing asks first
  const std::vector<std::u16string> messages = hostile::Mix(10);
  for (const OwnOperation& op : kOwnOperations) {
    SCOPED_TRACE(op.name);
    sent.clear();
    auto board = SlicedBoard();
    // Something to undo.
    Drag(*board, {{5, 590}, {200, 500}});
    op.act(*board);
    ASSERT_FALSE(board->ReceivingPending());
    ASSERT_GT(sent.size(), 1u);
    ASSERT_EQ(board->UnconfirmedPosts(), sent.size());
    const std::vector<std::u16string> own = sent;
    TfmPictavo reference(*engine);
    ReceiveAll(reference, messages);
    ReceiveAll(reference, own);

    const TBitmap32 shown = board->ComposedPicture();
    board->UpdateTimerTimer();
    const bool canUndo = board->sSBUndo.Enabled, canRedo = board->sSBRedo.Enabled;
    board->iDrawArea.TakeChangedArea();
    ReceiveAll(*board, messages);
    EXPECT_TRUE(board->ReceivingPending());
    EXPECT_TRUE(board->iDrawArea.Frozen());
    TRect reported = board->iDrawArea.TakeChangedArea();
    int events = 0;
    for (; board->ReceivingPending() && events < 1'000'000; ++events) {
      if (board->iDrawArea.Frozen() && events % 50 == 0) {
        ASSERT_TRUE(SameImage(board->ComposedPicture(), shown)) << "after " << events << " events";
        // The buttons stay as they were for the picture shown.
        board->UpdateTimerTimer();
        EXPECT_EQ(board->sSBUndo.Enabled, canUndo);
        EXPECT_EQ(board->sSBRedo.Enabled, canRedo);
      }
      const std::int32_t before = board->UndoCount();
      timers.Advance(1);
      EXPECT_LE(std::abs(board->UndoCount() - before), 1);
      reported = Union(reported, board->iDrawArea.TakeChangedArea());
    }
    EXPECT_GT(events, 100);
    EXPECT_FALSE(board->iDrawArea.Frozen());
    for (const std::u16string& text : own) board->OwnPaintMessageEchoed(text);
    EXPECT_EQ(board->UnconfirmedPosts(), 0u);
    EXPECT_TRUE(SameBoard(*board, reference));
    // Every pixel that changed on screen was reported to the view.
    EXPECT_TRUE(ChangesInside(shown, board->ComposedPicture(), reported));
  }
}

// While the board applies again, more arrives: someone else's message, or an echo. Each
// at every stage of the work (inside the others' stroke, the first own stroke, the second).
TEST_F(ReceiveQueue, WhatArrivesWhileOwnOperationsAreAppliedAgainLandsInItsPlace) {
  const std::u16string others = WrapPaintCommand(EncodeCommand(hostile::ZigZagStroke(40, 30)));
  const std::u16string second = WrapPaintCommand(u"P6400FF000010АКАФБИАФ");
  struct Case {
    const char* name;
    // What arrives at the board after `events` timer events: A and B are its own posts.
    std::function<void(TfmPictavo&, const std::u16string& a, const std::u16string& b)> arrive;
    std::function<std::vector<std::u16string>(const std::u16string& a, const std::u16string& b)> order;
  };
  const Case cases[] = {
      {"someone else's second message", [&](TfmPictavo& board, auto&, auto&) { board.ApplyPaintMessage(second); },
       [&](auto& a, auto& b) {
         return std::vector<std::u16string>{others, second, a, b};
       }},
      {"the echo of the second own post: the first was lost",
       [&](TfmPictavo& board, auto&, auto& b) { board.OwnPaintMessageEchoed(b); },
       [&](auto&, auto& b) {
         return std::vector<std::u16string>{others, b};
       }},
      {"the echo of the first own post, then someone else's message",
       [&](TfmPictavo& board, auto& a, auto&) {
         board.OwnPaintMessageEchoed(a);
         board.ApplyPaintMessage(second);
       },
       [&](auto& a, auto& b) {
         return std::vector<std::u16string>{others, a, second, b};
       }},
  };
  std::vector<TPoint> path;
  for (std::int32_t i = 0; i < 10; ++i) path.push_back({100 + i * 60, 100 + i % 2 * 300});
  for (const Case& c : cases)
    for (const int events : {0, 20, 38, 40, 44, 48, 52, 1000}) {
      SCOPED_TRACE(std::string(c.name) + ", after " + std::to_string(events) + " events");
      sent.clear();
      auto board = SlicedBoard();
      board->sTBAlphaChanel.SetPosition(100);
      Drag(*board, path);
      board->sTBPenSize.SetPosition(20);
      Drag(*board, {{700, 50}, {50, 550}, {750, 500}});
      ASSERT_EQ(sent.size(), 2u);
      const std::u16string a = sent[0], b = sent[1];
      board->ApplyPaintMessage(others);
      timers.Advance(events);
      c.arrive(*board, a, b);
      RunQueue(*board);
      for (const std::u16string& post : {a, b}) board->OwnPaintMessageEchoed(post);
      EXPECT_EQ(board->UnconfirmedPosts(), 0u);
      EXPECT_FALSE(board->iDrawArea.Frozen());
      TfmPictavo reference(*engine);
      ReceiveAll(reference, c.order(a, b));
      EXPECT_TRUE(SameBoard(*board, reference));
    }
}

// Three own posts drawn at once; someone else's message of one command lands before them,
// and the echo of the second, while the first is being applied again, shows the first lost.
// The board goes back once more, and its next slice gets past the second post (one
// command) and reaches the third, which takes the checkpoint: that checkpoint must hold
// although the echo is still being handled, so that a message arriving next lands before
// the third post's start, not in front of its half-applied commands.
TEST_F(ReceiveQueue, AMessageAfterAnEchoThatShowedAPostLostLandsBeforeTheOwnPostsLeft) {
  view.confirmAnswer = true;  // clearing asks first
  const std::u16string first = WrapPaintCommand(EncodeCommand(TTextCommand{255, u"000000", 0, 0, 12, 380, 280, u"Hi"}));
  const std::u16string next =
      WrapPaintCommand(EncodeCommand(TStrokeCommand{u'P', 128, u"0000FF", 9, {{300, 200}, {360, 260}, {420, 200}}}));
  const OwnOperation seconds[] = {{"a text",
                                   [](TfmPictavo& b) {
                                     Select(b, b.sSBText);
                                     Drag(b, {{34, 590}});
                                     Type(b, u"Ab\r\x1B");
                                   }},
                                  {"a fill", [](TfmPictavo& b) {
                                     Select(b, b.sSBBucket);
                                     Drag(b, {{700, 50}});
                                   }}};
  for (const OwnOperation& second : seconds) {
    SCOPED_TRACE(second.name);
    sent.clear();
    auto board = SlicedBoard();
    board->sSBCleanClick(&board->sSBClean);
    second.act(*board);
    board->sTBAlphaChanel.SetPosition(100);
    Select(*board, board->sSBPen);
    Drag(*board, {{525, 351}, {555, 371}, {575, 341}});
    ASSERT_EQ(sent.size(), 3u);
    board->ApplyPaintMessage(first);
    board->OwnPaintMessageEchoed(sent[1]);
    board->ApplyPaintMessage(next);
    RunQueue(*board);
    board->OwnPaintMessageEchoed(sent[2]);
    RunQueue(*board);
    EXPECT_EQ(board->UnconfirmedPosts(), 0u);
    EXPECT_FALSE(board->iDrawArea.Frozen());
    TfmPictavo reference(*engine);
    ReceiveAll(reference, {first, sent[1], next, sent[2]});
    EXPECT_TRUE(SameBoard(*board, reference, boardcompare::TClearPixels::Alike));
  }
}

TEST_F(ReceiveQueue, AnOwnDrawingMadeWhileWorkWaitsShowsAtOnceAboveItAndLeavesThePreviewFree) {
  // An opaque stroke over received work that lies elsewhere: the stroke's pixels show as
  // they will once everything is in, and the preview holds nothing of it.
  std::vector<TPoint> zigZag;
  for (std::int32_t i = 0; i < 600; ++i) zigZag.push_back({650 + i % 2 * 140, 450 + i % 140});
  const std::vector<std::u16string> messages(
      3, WrapPaintCommand(EncodeCommand(TStrokeCommand{u'P', 255, u"00FF00", 9, zigZag})));
  auto reference = SlicedBoard();
  ReceiveAll(*reference, messages);
  RunQueue(*reference);
  Drag(*reference, {{10, 10}, {300, 200}, {500, 100}});

  auto board = SlicedBoard();
  ReceiveAll(*board, messages);
  ASSERT_TRUE(board->ReceivingPending());
  Drag(*board, {{10, 10}, {300, 200}, {500, 100}});
  ASSERT_TRUE(board->ReceivingPending());
  EXPECT_EQ(board->WaitingOwnLayers(), 1);
  // It can be undone now: the undo waits behind it.
  board->UpdateTimerTimer();
  EXPECT_TRUE(board->sSBUndo.Enabled);
  const TBitmap32 expected = reference->ComposedPicture();
  const TBitmap32 shown = board->ComposedPicture();
  for (const TPoint p : {TPoint{10, 10}, TPoint{300, 200}, TPoint{400, 150}, TPoint{500, 100}}) {
    EXPECT_EQ(shown.Pixel(p.X, p.Y), expected.Pixel(p.X, p.Y)) << p.X << ", " << p.Y;
    EXPECT_EQ(AlphaComponent(board->PreviewBitmap().Pixel(p.X, p.Y)), 0) << p.X << ", " << p.Y;
  }
  // The next gesture draws on the preview, above the waiting drawing.
  board->iDrawAreaMouseDown(kLeft, Holding(kLeft), 100, 300);
  board->iDrawAreaMouseMove(Holding(kLeft), 120, 320);
  timers.Advance(1);
  EXPECT_EQ(board->PreviewLayer().Bitmap, &board->PreviewBitmap());
  board->iDrawAreaMouseUp(kLeft, {}, 120, 320);
  Drag(*reference, {{100, 300}, {120, 320}});
  RunQueue(*board);
  EXPECT_TRUE(SameBoard(*board, *reference));
  EXPECT_EQ(board->iDrawArea.LayerCount(), TfmPictavo::LayerCount);
}

TEST_F(ReceiveQueue, AGestureInProgressStaysOnTopWhileReceivedWorkGoesOnUnderIt) {
  auto reference = SlicedBoard();
  auto board = SlicedBoard();
  const std::vector<std::u16string> messages = StrokesAroundUndo();
  ReceiveAll(*reference, messages);
  RunQueue(*reference);
  Drag(*reference, {{50, 50}, {60, 300}});

  ReceiveAll(*board, messages);
  board->iDrawAreaMouseDown(kLeft, Holding(kLeft), 50, 50);
  timers.Advance(20);
  board->iDrawAreaMouseMove(Holding(kLeft), 60, 300);
  timers.Advance(20);
  board->iDrawAreaMouseUp(kLeft, {}, 60, 300);
  RunQueue(*board);
  EXPECT_TRUE(SameBoard(*board, *reference));
}

TEST_F(ReceiveQueue, BeyondTheWaitingLimitADeliveryAppliesEverythingFirst) {
  auto board = SlicedBoard();
  const std::vector<std::u16string> messages = StrokesAroundUndo();
  board->ReceiveSlice.MaxWaitingChars = messages[0].size() + messages[1].size();
  board->ApplyPaintMessage(messages[0]);
  board->ApplyPaintMessage(messages[1]);
  EXPECT_TRUE(board->ReceivingPending());
  board->ApplyPaintMessage(messages[2]);
  EXPECT_FALSE(board->ReceivingPending());
  TfmPictavo whole(*engine);
  ReceiveAll(whole, messages);
  EXPECT_TRUE(SameBoard(*board, whole));
}

TEST_F(ReceiveQueue, AClosedBoardTakesItsWaitingWorkAndTimerWithIt) {
  auto board = SlicedBoard();
  ReceiveAll(*board, hostile::Mix(10));
  timers.Advance(5);
  ASSERT_TRUE(board->ReceivingPending());
  board.reset();
  EXPECT_TRUE(timers.timers.empty());
  timers.Advance(50);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
