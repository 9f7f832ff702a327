// Drawing through the board's handlers, as the user does it: each gesture's command, the
// picture it leaves against the picture another board draws from that command, the
// preview throttle, the cancels and the text entry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/BoardGestures.h"
#include "support/ImageCompare.h"

namespace {

using namespace gestures;
using Drawing = DrawingBoardTest;

// ---- Every tool: the command, and the same picture on a board that receives it ----------

struct GestureCase {
  const char* name;
  Act gesture;
  // The exact posts expected, in order. Sizes, asset numbers and the opacity are written in
  // hexadecimal.
  std::vector<std::u16string> commands;
};

// Each case runs on a fresh pair of boards. The gesture is made on the sender, its posts are
// compared with the expected commands and replayed on the receiver, and both must then show the
// same picture and hold equally long undo and redo lists.
TEST_F(Drawing, EachGestureSendsItsCommandAndTheReceiverShowsWhatTheSenderShows) {
  // A black ring on both boards first, so the fill has a region of its own.
  const std::u16string ring = u"EFF000000FFFFFF103ЖИДЦТШОВ";
  const GestureCase cases[] = {
      {"pencil drag along a line: simplified to its ends",
       [](TfmPictavo& b) {
         Drag(b, {{10, 20}, {20, 20}, {30, 20}, {40, 20}});
       },
       {u"PFF00000005АКАФБИАФ"}},
      {"pencil click: one point",
       [](TfmPictavo& b) {
         Drag(b, {{10, 20}});
       },
       {u"PFF00000005АКАФ"}},
      {"two points stay as they are",
       [](TfmPictavo& b) {
         Drag(b, {{10, 20}, {11, 20}});
       },
       {u"PFF00000005АКАФАЛАФ"}},
      {"three points: a bend is kept",
       [](TfmPictavo& b) {
         Drag(b, {{10, 20}, {25, 30}, {40, 20}});
       },
       {u"PFF00000005АКАФАЩАЮБИАФ"}},
      {"three points: a point within the tolerance goes",
       [](TfmPictavo& b) {
         Drag(b, {{10, 20}, {25, 20}, {40, 20}});
       },
       {u"PFF00000005АКАФБИАФ"}},
      {"a drag leaving the picture sends negative coordinates",
       [](TfmPictavo& b) {
         Drag(b, {{10, 20}, {-20, -5}});
       },
       {u"PFF00000005АКАФА¬А»"}},
      {"transparency changed during the drag",
       [](TfmPictavo& b) {
         b.iDrawAreaMouseDown(kLeft, Holding(kLeft), 10, 300);
         b.iDrawAreaMouseMove(Holding(kLeft), 200, 310);
         // The command carries the slider's value at the release for the whole stroke, as opacity:
         // 255 - 150 = 105, hex 69.
         b.sTBAlphaChanel.SetPosition(150);
         b.iDrawAreaMouseMove(Holding(kLeft), 400, 300);
         b.iDrawAreaMouseUp(kLeft, {}, 400, 300);
       },
       {u"P6900000005АКЙМЖИЙЦМРЙМ"}},
      {"brush with the right button paints with the secondary source",
       [](TfmPictavo& b) {
         Select(b, b.sSBBrush);
         b.SetPaintSource(false, -1, kRed);
         b.SetBrush(*b.BrushBitmap, 4, true);
         Drag(b, {{100, 50}, {150, 60}, {200, 50}}, kRight);
       },
       {u"BFF0000FF04ГДБТДЦБЬЖИБТ"}},
      {"stamp at the last position",
       [](TfmPictavo& b) {
         Select(b, b.sSBStamp);
         b.SetStampImage(*b.StampBitmap, 9, true);
         // Of the drag only the release position is sent. Size 6 and stamp 9 stand as 06 and 09
         // after the colour.
         b.sTBPenSize.SetPosition(6);
         Drag(b, {{100, 50}, {120, 60}});
       },
       {u"SFF0000000609ГШБЬ"}},
      {"rectangle with the right button: border and fill swapped",
       [](TfmPictavo& b) {
         Select(b, b.sSBRect);
         b.SetPaintSource(true, -1, kBlue);
         b.SetPaintSource(false, -1, kRed);
         b.sTBPenSize.SetPosition(4);
         // With the left button the primary source comes first in the command. Here the secondary
         // red, 0000FF, takes that place and the primary blue, FF0000, follows as the fill.
         Drag(b, {{150, 100}, {200, 120}, {300, 250}}, kRight);
       },
       {u"RFF0000FFFF0000204ДЦГДЙМЗЪ"}},
      {"ellipse border only, transparent",
       [](TfmPictavo& b) {
         Select(b, b.sSBEllipse);
         // The border-only mode changes the digit before the size from 2 to 1. Pen size 16 follows
         // as hex 10, and slider 100 gives the opacity 155, hex 9B.
         b.sSBBorder.SetDown(true);
         b.sTBAlphaChanel.SetPosition(100);
         b.sTBPenSize.SetPosition(16);
         Drag(b, {{40, 40}, {120, 60}, {300, 200}});
       },
       {u"E9B000000FFFFFF110БИБИЙМЖИ"}},
      {"line from the press to the release",
       [](TfmPictavo& b) {
         Select(b, b.sSBLine);
         b.sTBPenSize.SetPosition(3);
         // A line is sent as a pencil command of two points. The point passed on the way, (100,
         // 50), is not part of it.
         Drag(b, {{10, 20}, {100, 50}, {300, 200}});
       },
       {u"PFF00000003АКАФЙМЖИ"}},
      {"rectangle, then a click without a move: a rectangle without extent at the click",
       [](TfmPictavo& b) {
         Select(b, b.sSBRect);
         Drag(b, {{150, 100}, {300, 250}});
         // The first drag leaves an end point behind. A click that kept it would draw from (50,
         // 60) back to (300, 250) instead of giving the same point twice.
         Drag(b, {{50, 60}});
       },
       {u"RFF000000FFFFFF205ДЦГДЙМЗЪ", u"RFF000000FFFFFF205БТБЬБТБЬ"}},
      {"ellipse click without a move",
       [](TfmPictavo& b) {
         Select(b, b.sSBEllipse);
         Drag(b, {{150, 100}, {300, 250}});
         Drag(b, {{50, 60}});
       },
       {u"EFF000000FFFFFF205ДЦГДЙМЗЪ", u"EFF000000FFFFFF205БТБЬБТБЬ"}},
      {"line click without a move: the line of one point at the click",
       [](TfmPictavo& b) {
         Select(b, b.sSBLine);
         Drag(b, {{10, 20}, {100, 50}});
         Drag(b, {{50, 60}});
       },
       {u"PFF00000005АКАФГДБТ", u"PFF00000005БТБЬБТБЬ"}},
      {"fill inside the ring, transparent",
       [](TfmPictavo& b) {
         Select(b, b.sSBBucket);
         b.SetPaintSource(true, -1, kRed);
         b.sTBAlphaChanel.SetPosition(100);
         // The press lies inside the ring both boards received, so the fill has to stop at the
         // same border on each.
         Drag(b, {{400, 300}});
       },
       {u"F9B0000FFМРЙМ"}},
      {"fill with the right button takes the secondary source",
       [](TfmPictavo& b) {
         Select(b, b.sSBBucket);
         // A texture takes the place of the colour in the command, written as T and its index: 12
         // is 0C.
         b.SetPaintSource(false, 12, 0);
         Drag(b, {{5, 5}}, kRight);
       },
       {u"FFFT0CFFFАЕАЕ"}},
      {"text: typed, sent with Enter, the next line dropped with Escape",
       [](TfmPictavo& b) {
         Select(b, b.sSBText);
         b.SetPaintSource(true, -1, kBlue);
         b.sTBFontSize.SetPosition(20);
         Drag(b, {{100, 60}});
         // Enter posts the line and opens the next one. Escape then ends that empty entry, so
         // there is one command only.
         Type(b, u"Hi\r\x1B");
       },
       {u"TFFFF00000014ГДБТ Hi "}},
      {"clear", [](TfmPictavo& b) { b.sSBCleanClick(&b.sSBClean); }, {u"CLBRD"}},
      {"clear, then undo",
       [](TfmPictavo& b) {
         b.sSBCleanClick(&b.sSBClean);
         // Clearing is an undoable step like a drawing, so the undo goes out as a command of its
         // own.
         Shortcut(b, 'Z');
       },
       {u"CLBRD", u"UNDO"}},
      {"stroke, undo, redo with the keys and the buttons",
       [](TfmPictavo& b) {
         Drag(b, {{10, 590}, {790, 10}});
         Shortcut(b, 'Z');
         Shortcut(b, 'Y');
         b.sSBUndoClick(&b.sSBUndo);
         // Keys and buttons lead to the same commands. The final redo leaves the stroke in place
         // on both boards.
         b.sSBRedoClick(&b.sSBRedo);
       },
       {u"PFF00000005АКТОШЦАК", u"UNDO", u"REDO", u"UNDO", u"REDO"}},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto sender = Sender();
    auto receiver = NewBoard(u"#room");
    // The receiver's own tools must not matter.
    receiver->SetPaintSource(true, 7, 0);
    receiver->SetPaintSource(false, -1, kBlue);
    receiver->sTBPenSize.SetPosition(12);
    receiver->sTBAlphaChanel.SetPosition(60);
    view.confirmAnswer = true;
    for (TfmPictavo* b : {sender.get(), receiver.get()}) Receive(*b, ring);
    // Only the gesture's own commands may be compared and replayed.
    posts.clear();
    c.gesture(*sender);
    EXPECT_EQ(posts, c.commands);
    for (const std::u16string& command : posts) Receive(*receiver, command);
    EXPECT_EQ(receiver->UndoCount(), sender->UndoCount());
    EXPECT_EQ(receiver->lRedo().size(), sender->lRedo().size());
    EXPECT_TRUE(SameImage(receiver->ComposedPicture(), sender->ComposedPicture()));
    EXPECT_FALSE(sender->Drawing);
    // A finished gesture leaves nothing in the preview layer; leftovers would lie over the
    // committed picture.
    EXPECT_TRUE(Transparent(sender->PreviewBitmap()));
  }
  // Handlers report failures to this list instead of throwing, so a failed step could otherwise go
  // unnoticed.
  EXPECT_TRUE(errors.empty());
}

// For a key that names a partner, the command is wrapped in a private message as a link instead of
// being posted bare.
TEST_F(Drawing, APrivateBoardPostsToItsPartner) {
  auto board = Sender();
  board->BoardKey = u"&bob";
  Drag(*board, {{10, 20}});
  EXPECT_EQ(posts, std::vector<std::u16string>{u"private [url=PFF00000005АКАФ]paint[/url]"});
}

// ---- The preview --------------------------------------------------------------------------

TEST_F(Drawing, RestartLeavesARunningTimerAloneOnlyLongEnoughAfterTheLastDrawing) {
  // The age of the last drawing is an unsigned difference, so it stays right when the tick count
  // wraps: from 0xFFFFFFFA to 5 is 11 ms, to 3 is 9 ms. From 10 ms on, a running countdown is left
  // alone.
  struct Case {
    const char* name;
    std::uint32_t lastTick, now;
    bool running;
    bool restarted;
  };
  const Case cases[] = {
      {"stopped: started", 1000, 5000, false, true},
      {"running, 10 ms after the drawing: left running", 1000, 1010, true, false},
      {"running, 9 ms after the drawing: pushed back", 1000, 1009, true, true},
      {"the tick count wrapped, 11 ms after: left running", 0xFFFFFFFAu, 5, true, false},
      {"the tick count wrapped, 9 ms after: pushed back", 0xFFFFFFFAu, 3, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto board = NewBoard();
    TDrawTimer& t = *board->DrawTimer;
    FakeTimers::Timer& timer = *timers.timers.front();  // made first, before UpdateTimer
    ASSERT_EQ(timer.interval, 20u);
    // Starting 100 ms before the last drawing gives a due time that no later restart can produce.
    // With lastTick 1000 it is 920, while a restart at 1009 makes it 1029.
    timers.now = c.lastTick - 100;
    if (c.running) t.Restart();
    t.LastTick = c.lastTick;
    // Setting the clock directly, without Advance, fires nothing, so the countdown still counts as
    // running when Restart is called.
    timers.now = c.now;
    const std::uint32_t due = timer.due;
    t.Restart();
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(timer.due != due, c.restarted);
    if (c.restarted) {
      EXPECT_EQ(timer.due, c.now + 20);
    }
  }
}

TEST_F(Drawing, AHundredMovesWithin20MsGiveOneDrawingWithEverySegment) {
  auto board = Sender();
  timers.Advance(1000);  // long after any drawing
  const std::uint32_t changes = board->iDrawArea.ChangeCount();
  board->iDrawAreaMouseDown(kLeft, Holding(kLeft), 100, 100);
  // Even moves lie on y 100 and odd ones on 103. The points probed below, x 350 and 600, are moves
  // 50 and 100 and therefore on the stroke.
  for (int i = 1; i <= 100; ++i) board->iDrawAreaMouseMove(Holding(kLeft), 100 + 5 * i, 100 + (i % 2) * 3);
  EXPECT_EQ(board->iDrawArea.ChangeCount(), changes);
  // The press counts as an update too: 1 + 100 moves.
  EXPECT_EQ(board->DrawTimer->UpdateCount, 101);
  timers.Advance(20);
  EXPECT_EQ(board->iDrawArea.ChangeCount(), changes + 1);
  // The board's drawing sets the count back to zero, so zero means everything received so far has
  // been drawn.
  EXPECT_EQ(board->DrawTimer->UpdateCount, 0);
  // The whole stroke is on the mask, first point to last.
  for (const std::int32_t x : {100, 350, 600}) EXPECT_NE(board->MaskBitmap->Pixel(x, 100) & 0xFFFFFF, 0u) << x;
  EXPECT_GT(AlphaComponent(board->PreviewBitmap().Pixel(600, 100)), 0);
  timers.Advance(100);
  EXPECT_EQ(board->iDrawArea.ChangeCount(), changes + 1);  // nothing new to draw
}

// No time passes between moving the slider and reading the pixel, so the change cannot come from
// the timer. Opacity 255 - 200 = 55 of black over white leaves about 200, and the command carries
// 55 as hex 37.
TEST_F(Drawing, TheTransparencySliderChangesThePreviewAtOnce) {
  auto board = Sender();
  board->iDrawAreaMouseDown(kLeft, Holding(kLeft), 100, 100);
  board->iDrawAreaMouseMove(Holding(kLeft), 200, 100);
  timers.Advance(20);
  EXPECT_LT(RedComponent(board->DisplayedColor(150, 100)), 8);
  board->sTBAlphaChanel.SetPosition(200);
  EXPECT_NEAR(RedComponent(board->DisplayedColor(150, 100)), 255 - 55, 8);
  board->iDrawAreaMouseUp(kLeft, {}, 200, 100);
  EXPECT_EQ(posts, std::vector<std::u16string>{u"P3700000005ГДГДЖИГД"});
}

// Each step changes the shown picture only inside the area the board reports, and a small
// drawing reports a small area.
TEST_F(Drawing, EveryChangeOfTheShownPictureLiesInTheAreaTheBoardReports) {
  auto board = Sender();
  auto other = Sender();
  Receive(*board, u"EFF000000FFFFFF103ЖИДЦТШОВ");
  // Taking the area also empties it, so the ring received above does not count towards the first
  // step.
  board->iDrawArea.TakeChangedArea();
  struct Step {
    const char* name;
    Act act;
    // Without this limit, a board that reported the whole picture after each step would pass.
    std::int32_t largest;  // the largest area expected, in pixels
  };
  // The steps share one board and build on each other: the moves continue the press, undo and redo
  // act on the received fill, and Escape drops the text typed before it.
  const Step steps[] = {
      {"press: the dot's preview",
       [this](TfmPictavo& b) {
         b.iDrawAreaMouseDown(kLeft, Holding(kLeft), 100, 100);
         timers.Advance(20);
       },
       20 * 20},
      {"moves: the new segments",
       [this](TfmPictavo& b) {
         b.iDrawAreaMouseMove(Holding(kLeft), 150, 120);
         b.iDrawAreaMouseMove(Holding(kLeft), 180, 90);
         timers.Advance(20);
       },
       100 * 50},
      {"the transparency during the drag", [](TfmPictavo& b) { b.sTBAlphaChanel.SetPosition(80); }, 100 * 50},
      {"release: the final drawing and the commit, its post echoed by the host",
       [this](TfmPictavo& b) {
         b.iDrawAreaMouseUp(kLeft, {}, 180, 90);
         // The board has already committed this stroke itself; the echo of its own post arrives as
         // part of the same step.
         b.OwnPaintMessageEchoed(sent.back());
       },
       100 * 50},
      {"a received dot", [](TfmPictavo& b) { Receive(b, u"PFF00000005ТАРА"); }, 20 * 20},
      {"a received fill inside the ring", [](TfmPictavo& b) { Receive(b, u"FFF0000FFМРЙМ"); }, 401 * 301},
      {"undo", [](TfmPictavo& b) { b.Undo(false); }, 401 * 301},
      {"redo", [](TfmPictavo& b) { b.Redo(false); }, 401 * 301},
      {"a rectangle",
       [](TfmPictavo& b) {
         Select(b, b.sSBRect);
         Drag(b, {{600, 500}, {650, 520}, {700, 560}});
       },
       110 * 70},
      {"a text typed",
       [this](TfmPictavo& b) {
         Select(b, b.sSBText);
         Drag(b, {{50, 500}});
         Type(b, u"abc");
         timers.Advance(20);
       },
       100 * 50},
      {"the text dropped with Escape", [](TfmPictavo& b) { Type(b, u"\x1B"); }, 100 * 50},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const TBitmap32 before = board->ComposedPicture();
    step.act(*board);
    const TBitmap32 after = board->ComposedPicture();
    const TRect reported = board->iDrawArea.TakeChangedArea();
    // Starts empty and grows by one-pixel rectangles to the bounds of all pixels that differ.
    TRect changed;
    for (std::int32_t y = 0; y < after.Height(); ++y)
      for (std::int32_t x = 0; x < after.Width(); ++x)
        if (after.Pixel(x, y) != before.Pixel(x, y)) changed = Union(changed, {x, y, x + 1, y + 1});
    // A step that changed nothing would satisfy the next check without testing it.
    EXPECT_FALSE(changed.IsEmpty());
    // The union equals the reported area only if the changed pixels lie wholly inside it.
    EXPECT_EQ(Union(changed, reported), reported);
    EXPECT_LE(reported.Width() * reported.Height(), step.largest);
  }
  EXPECT_TRUE(errors.empty());
}

// ---- Cancels ------------------------------------------------------------------------------

TEST_F(Drawing, ASecondButtonCancelsTheGesture) {
  auto board = Sender();
  timers.Advance(1000);
  board->iDrawAreaMouseDown(kLeft, Holding(kLeft), 10, 20);
  board->iDrawAreaMouseMove(Holding(kLeft), 200, 220);
  timers.Advance(20);
  ASSERT_FALSE(Transparent(board->PreviewBitmap()));
  // The state delivered with the second press holds both buttons, which is how a drag still in
  // progress looks.
  TShiftState both = Holding(kLeft);
  both.Right = true;
  board->iDrawAreaMouseDown(kRight, both, 200, 220);
  EXPECT_FALSE(board->Drawing);
  EXPECT_TRUE(board->StrokePoints.empty());
  EXPECT_FALSE(board->DrawTimer->Enabled());
  EXPECT_TRUE(Transparent(board->PreviewBitmap()));
  EXPECT_TRUE(AllOf(*board->MaskBitmap, clBlack32));
  // Both releases still arrive after the cancel. Neither may commit or post anything.
  board->iDrawAreaMouseUp(kRight, Holding(kLeft), 200, 220);
  board->iDrawAreaMouseUp(kLeft, {}, 200, 220);
  // Longer than the 20 ms countdown, so a drawing that had survived the cancel would show here.
  timers.Advance(50);
  EXPECT_TRUE(posts.empty());
  EXPECT_EQ(board->UndoCount(), 0);
  EXPECT_TRUE(AllOf(board->ComposedPicture(), clWhite32));
  // The next stroke starts clean.
  Drag(*board, {{10, 20}});
  EXPECT_EQ(posts, std::vector<std::u16string>{u"PFF00000005АКАФ"});
}

// The press already fills, posts and adds the undo step. The move and the release that follow must
// not do so again.
TEST_F(Drawing, TheFillActsAtThePressAndNotAtTheRelease) {
  auto board = Sender();
  Select(*board, board->sSBBucket);
  board->iDrawAreaMouseDown(kLeft, Holding(kLeft), 5, 5);
  EXPECT_EQ(posts.size(), 1u);
  EXPECT_EQ(board->UndoCount(), 1);
  EXPECT_EQ(board->DisplayedColor(700, 500), clBlack32);
  board->iDrawAreaMouseMove(Holding(kLeft), 50, 50);
  board->iDrawAreaMouseUp(kLeft, {}, 50, 50);
  EXPECT_EQ(posts.size(), 1u);
  EXPECT_EQ(board->UndoCount(), 1);
}

// The board takes the capture itself for a right drag and gives it up at the release. That keeps
// moves outside the area coming: the stroke to (-50, 900) is sent to its end, in the white
// secondary colour.
TEST_F(Drawing, TheRightButtonHoldsTheMouseUntilItsRelease) {
  auto board = Sender();
  board->iDrawAreaMouseDown(kRight, Holding(kRight), 10, 10);
  EXPECT_EQ(view.capture, u"iDrawArea");
  EXPECT_EQ(view.focused, std::vector<std::u16string>{u"iDrawArea"});
  board->iDrawAreaMouseMove(Holding(kRight), -50, 900);
  board->iDrawAreaMouseUp(kRight, {}, -50, 900);
  EXPECT_EQ(view.capture, u"");
  EXPECT_EQ(posts, std::vector<std::u16string>{u"PFFFFFFFF05АКАКї®ЬД"});
  // The left button captures by itself; the text tool follows no gesture.
  board->iDrawAreaMouseDown(kLeft, Holding(kLeft), 10, 10);
  EXPECT_EQ(view.capture, u"");
  board->iDrawAreaMouseUp(kLeft, {}, 10, 10);
  Select(*board, board->sSBText);
  board->iDrawAreaMouseDown(kRight, Holding(kRight), 10, 10);
  EXPECT_EQ(view.capture, u"");
}

TEST_F(Drawing, TheMiddleButtonDrawsNothing) {
  auto board = Sender();
  Drag(*board, {{10, 10}, {50, 50}}, TMouseButton::mbMiddle);
  EXPECT_TRUE(posts.empty());
  EXPECT_EQ(board->UndoCount(), 0);
}

TEST_F(Drawing, ThePickerTakesTheShownColourAtTheReleaseAndReturnsToTheTool) {
  auto board = Sender();
  Select(*board, board->sSBBrush);
  // This fill is the single undo step counted at the end; picking a colour adds none.
  Receive(*board, u"FFF0000FFГДБТ");  // all red
  Select(*board, board->sSBPicker);
  board->iDrawAreaMouseDown(kRight, Holding(kRight), 10, 10);
  board->iDrawAreaMouseMove(Holding(kRight), 20, 20);
  // While the button is held, only the indicator follows the pointer. The source changes at the
  // release, and the right button sets the brush's.
  EXPECT_EQ(board->sCSInticator.ColorValue, Color32(255, 0, 0));
  board->iDrawAreaMouseUp(kRight, {}, 20, 20);
  EXPECT_EQ(board->BrushTexture->Color, Color32(255, 0, 0));
  EXPECT_EQ(board->PenTexture->Color, clBlack32);
  EXPECT_TRUE(board->sSBBrush.Down());
  EXPECT_TRUE(posts.empty());
  EXPECT_EQ(board->UndoCount(), 1);
}

TEST_F(Drawing, ThePickerReturnsToEachToolAndItsNextGestureCarriesThePickedColour) {
  struct Case {
    const char* name;
    // A pointer to member, since every case builds a new board and needs that board's own button.
    TSpeedButton TfmPictavo::*tool;
    char16_t code;  // of the command the tool's next drag sends
  };
  const Case cases[] = {{"pencil", &TfmPictavo::sSBPen, u'P'},     {"brush", &TfmPictavo::sSBBrush, u'B'},
                        {"stamp", &TfmPictavo::sSBStamp, u'S'},    {"bucket", &TfmPictavo::sSBBucket, u'F'},
                        {"rectangle", &TfmPictavo::sSBRect, u'R'}, {"ellipse", &TfmPictavo::sSBEllipse, u'E'},
                        {"line", &TfmPictavo::sSBLine, u'P'}};
  for (const Case& c : cases) {
    auto board = Sender();
    TSpeedButton& tool = (*board).*c.tool;
    Select(*board, tool);
    Receive(*board, u"FFF0000FFГДБТ");  // all red
    Select(*board, board->sSBPicker);
    // A middle release picks nothing and the picker stays.
    board->iDrawAreaMouseUp(TMouseButton::mbMiddle, {}, 20, 20);
    EXPECT_TRUE(board->sSBPicker.Down()) << c.name;
    // A left click picks into the primary source and brings the earlier tool back.
    Drag(*board, {{20, 20}});
    EXPECT_TRUE(tool.Down()) << c.name;
    EXPECT_FALSE(board->sSBPicker.Down()) << c.name;
    EXPECT_EQ(board->PenTexture->Color, Color32(255, 0, 0)) << c.name;
    posts.clear();
    Drag(*board, {{100, 100}, {150, 130}, {200, 160}});
    ASSERT_EQ(posts.size(), 1u) << c.name;
    const std::u16string& command = posts.front();
    EXPECT_EQ(command[0], c.code) << c.name;
    // The six digits after the code letter and the two opacity digits. The code letter alone does
    // not identify a tool, as pencil and line both send P.
    EXPECT_EQ(command.substr(3, 6), u"0000FF") << c.name;  // the primary source, red
  }
}

// ---- Text entry ---------------------------------------------------------------------------

TEST_F(Drawing, TypedTextIsEditedSentWithEnterAndTheNextLineStartsBelowOrAtTheTop) {
  auto board = Sender();
  Select(*board, board->sSBText);
  board->sTBFontSize.SetPosition(20);  // boxes: a line 20 pixels high
  Drag(*board, {{100, 60}});
  EXPECT_TRUE(board->TextEditing);
  EXPECT_EQ(board->StartY, 50);  // the press is the middle of the line
  EXPECT_EQ(view.focused.back(), u"sTBFontSize");
  // Every key the entry takes goes on as U+0013; TAB and other control keys add nothing.
  EXPECT_EQ(Type(*board, u"ab\b\tc\x01"), u"\x13\x13\x13\x13\x13\x13");
  EXPECT_EQ(board->TypedText, u"ac");
  EXPECT_EQ(Type(*board, u"\r"), u"\x13");
  EXPECT_EQ(posts, std::vector<std::u16string>{u"TFF0000000014ГДБТ ac "});
  EXPECT_EQ(board->UndoCount(), 1);
  EXPECT_TRUE(board->TextEditing);
  EXPECT_TRUE(board->TypedText.empty());
  EXPECT_EQ(board->StartX, 100);
  // The next line starts 20 pixels lower at the same x, at 70.
  EXPECT_EQ(board->StartY, 50 + 30 - 10);
  // The line that would reach y 600 starts again at the top.
  Drag(*board, {{100, 585}});
  Type(*board, u"z\r");
  EXPECT_EQ(posts.back(), u"TFF0000000014ГДСЯ z ");
  EXPECT_EQ(board->StartY, 0);
  // A blank line sends nothing but is committed all the same.
  Type(*board, u"  \r");
  EXPECT_EQ(posts.size(), 2u);
  // The lines "ac", "z" and the blank one. The blank line is a step here although no command went
  // out for it.
  EXPECT_EQ(board->UndoCount(), 3);
  // Backspace on an empty line, and a character beyond the first plane.
  Type(*board, u"\b\U0001F600x\b\b");
  EXPECT_EQ(board->TypedText, u"");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Drawing, KeysOutsideATextEntryGoOnUnchanged) {
  auto board = Sender();
  EXPECT_EQ(Type(*board, u"a\r\x1B"), u"a\r\x1B");
  Select(*board, board->sSBText);
  // Choosing the text tool is not enough to take keys; an entry begins with a press on the
  // picture.
  EXPECT_EQ(Type(*board, u"a"), u"a");
}

TEST_F(Drawing, EscapeDropsTheTextWithoutATraceInTheNextStroke) {
  auto board = Sender();
  // This board never had a text. Its preview of the same stroke shows what the first board must
  // show once the text is gone.
  auto fresh = Sender();
  Select(*board, board->sSBText);
  board->sTBFontSize.SetPosition(40);
  Drag(*board, {{100, 100}});
  Type(*board, u"abc");
  timers.Advance(20);
  // The d starts a new countdown that Escape has to stop. If it ran out during the next wait, the
  // dropped text would come back into the preview.
  Type(*board, u"d\x1B");  // a drawing is still pending
  timers.Advance(50);
  EXPECT_FALSE(board->TextEditing);
  EXPECT_TRUE(Transparent(board->PreviewBitmap()));
  // The mask has to be wiped along with the preview, or the old letters would appear in the next
  // stroke drawn through it.
  EXPECT_TRUE(AllOf(*board->MaskBitmap, clBlack32));
  // The next stroke's preview over the text's place is the stroke alone.
  for (TfmPictavo* b : {board.get(), fresh.get()}) {
    Select(*b, b->sSBPen);
    b->iDrawAreaMouseDown(kLeft, Holding(kLeft), 90, 110);
    b->iDrawAreaMouseMove(Holding(kLeft), 200, 115);
  }
  timers.Advance(20);
  EXPECT_TRUE(SameImage(board->PreviewBitmap(), fresh->PreviewBitmap()));
  EXPECT_TRUE(posts.empty());
  EXPECT_EQ(board->UndoCount(), 0);
}

// Changing the tool ends the entry as Escape does: nothing is posted, and no late drawing brings
// the text back.
TEST_F(Drawing, AnotherToolEndsTheEntryAndTakesItsPreviewAway) {
  auto board = Sender();
  Select(*board, board->sSBText);
  Drag(*board, {{100, 100}});
  Type(*board, u"abc");
  timers.Advance(20);
  ASSERT_FALSE(Transparent(board->PreviewBitmap()));
  Select(*board, board->sSBPen);
  EXPECT_FALSE(board->TextEditing);
  EXPECT_TRUE(Transparent(board->PreviewBitmap()));
  EXPECT_TRUE(AllOf(*board->MaskBitmap, clBlack32));
  timers.Advance(50);
  EXPECT_TRUE(Transparent(board->PreviewBitmap()));
  EXPECT_TRUE(posts.empty());
}

// ---- The shortcuts --------------------------------------------------------------------

TEST_F(Drawing, CtrlShortcutsActWhateverShiftAndAltAndTheKeyGoesOn) {
  auto board = Sender();
  view.saveAnswer = u"C:\\pictures\\board";
  EXPECT_EQ(Shortcut(*board, 'Z'), 'Z');  // nothing to undo: nothing sent
  EXPECT_TRUE(posts.empty());
  Drag(*board, {{10, 20}});
  view.focused.clear();
  EXPECT_EQ(Shortcut(*board, 'Z', true, true), 'Z');
  // The shortcut moves the focus to the drawing area.
  EXPECT_EQ(view.focused, std::vector<std::u16string>{u"iDrawArea"});
  EXPECT_EQ(Shortcut(*board, 'Y', true), 'Y');
  EXPECT_EQ(Shortcut(*board, 'C', false, true), 'C');
  EXPECT_EQ(Shortcut(*board, 'S'), 'S');
  EXPECT_EQ(posts, (std::vector<std::u16string>{u"PFF00000005АКАФ", u"UNDO", u"REDO"}));
  EXPECT_EQ(view.clipboard.size(), 1u);
  // The answer given for the file name has no extension, so .bmp is added.
  EXPECT_EQ(view.files.count(u"C:\\pictures\\board.bmp"), 1u);
  // Without Ctrl the letters are letters.
  std::uint16_t z = 'Z';
  TShiftState shift;
  shift.Shift = true;
  board->FormKeyDown(z, shift);
  EXPECT_EQ(posts.size(), 3u);
  // The stroke is still there: undone by the first Z, brought back by the Y, and untouched by the
  // Z without Ctrl.
  EXPECT_EQ(board->UndoCount(), 1);
}

}  // namespace
