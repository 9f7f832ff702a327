/*
 * Checks the board's own small controls without a board: button groups, the track bar, the combo
 * box and the timer that holds back preview drawings. The timer tests run on a fake clock that
 * moves only when told, so waits are exact to the millisecond. An update stores what to draw and
 * starts a countdown, and the callback does the drawing and stops the timer.
 */
#include <gtest/gtest.h>

#include "board/Controls.h"
#include "board/DrawTimer.h"
#include "support/BoardFakes.h"

namespace {

TEST(SpeedButtonGroup, OneDownAtATimeAndNoneReleasedByHand) {
  TButtonGroup group;
  TSpeedButton a{u"a"}, b{u"b"}, c{u"c"};
  for (TSpeedButton* x : {&a, &b, &c}) x->JoinGroup(group, 1);
  a.SetDown(true);
  b.SetDown(true);
  EXPECT_FALSE(a.Down());
  EXPECT_TRUE(b.Down());
  b.SetDown(false);  // a radio group keeps its choice
  EXPECT_TRUE(b.Down());

  TButtonGroup own;
  TSpeedButton toggle{u"t"};
  toggle.JoinGroup(own, 3);
  // With AllowAllUp the only pressed button of a group can be released, unlike in the group above.
  toggle.AllowAllUp = true;
  toggle.SetDown(true);
  toggle.SetDown(false);
  EXPECT_FALSE(toggle.Down());
}

TEST(TrackBar, ClampsAndReportsOnlyRealChanges) {
  TTrackBar t{u"t"};
  t.SetRange(1, 16);
  int changes = 0;
  // Attached after SetRange, so only the four SetPosition calls can count. Of these, 5 and 40
  // change the position; 17 is clamped to the 16 already reached.
  t.OnChange = [&] { ++changes; };
  t.SetPosition(5);
  t.SetPosition(5);
  t.SetPosition(40);
  t.SetPosition(17);
  EXPECT_EQ(t.Position(), 16);
  EXPECT_EQ(changes, 2);
}

TEST(ComboBox, IndexOutsideTheItemsSelectsNothing) {
  TComboBox box{u"b"};
  box.Items = {u"a", u"b"};
  box.SetItemIndex(1);
  EXPECT_EQ(box.Text(), u"b");
  box.SetItemIndex(2);
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.Text(), u"");
}

class DrawTimerThrottle : public testing::Test {
 protected:
  FakeTimers timers;
  int drawings = 0;
  // The callback must disable the timer and note the time of the drawing itself, since the
  // throttle measures from LastTick. It leaves UpdateCount alone, so the count runs on across
  // drawings here. The clock is declared before the timer that points to it and so outlives it.
  TDrawTimer timer{&timers, [this] {
                     ++drawings;
                     timer.SetEnabled(false);
                     timer.LastTick = timers.now;
                   }};
};

TEST_F(DrawTimerThrottle, FirstUpdateDrawsAfter20Ms) {
  timer.SetShape(1, 2, 3, 4, 5, TDrawKind::Rectangle);
  EXPECT_TRUE(timer.Enabled());
  timers.Advance(19);
  EXPECT_EQ(drawings, 0);
  timers.Advance(1);
  EXPECT_EQ(drawings, 1);
  EXPECT_EQ(timer.X2, 3);
  EXPECT_EQ(timer.Size, 5);
}

TEST_F(DrawTimerThrottle, UpdatesSoonAfterADrawingPushItBackLaterOnesDoNot) {
  timer.SetPoints({{0, 0}}, TDrawKind::Pencil, false);
  timers.Advance(20);
  ASSERT_EQ(drawings, 1);
  // Within 10 ms of the drawing: every update restarts the countdown.
  timer.SetPoints({{0, 0}, {1, 1}}, TDrawKind::Pencil, false);
  timers.Advance(5);
  // This update comes 5 ms after the drawing and moves the next one to 25 ms after it. The checks
  // at 24 and 25 ms tell this from a countdown left at 20, and from one that the fourth update had
  // pushed on to 44.
  timer.SetPoints({{0, 0}, {1, 1}, {2, 2}}, TDrawKind::Pencil, false);
  timers.Advance(19);
  EXPECT_EQ(drawings, 1);
  // Later updates leave the planned drawing alone.
  timer.SetPoints({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, TDrawKind::Pencil, false);
  timers.Advance(1);
  EXPECT_EQ(drawings, 2);
  EXPECT_EQ(timer.Points.size(), 4u);
  EXPECT_EQ(timer.UpdateCount, 4);
}

// The first update starts the countdown and the other 99 only replace the stored points, so a
// single drawing covers them all.
TEST_F(DrawTimerThrottle, HundredMovesLongAfterTheLastDrawingGiveOneDrawing) {
  timers.Advance(1000);
  std::vector<TPoint> points;
  for (int i = 0; i < 100; ++i) {
    points.push_back({i, i});
    timer.SetPoints(points, TDrawKind::Brush, false);
  }
  timers.Advance(20);
  EXPECT_EQ(drawings, 1);
}

// A flush with nothing pending must not draw. A flush that draws also uses up the countdown, so
// waiting on brings no second drawing.
TEST_F(DrawTimerThrottle, FlushDrawsAtOnceOnlyWhatIsPending) {
  timer.Flush();
  EXPECT_EQ(drawings, 0);
  timer.SetText(4, 5, u"ab", true);
  timer.Flush();
  EXPECT_EQ(drawings, 1);
  EXPECT_FALSE(timer.Enabled());
  timers.Advance(50);
  EXPECT_EQ(drawings, 1);
  EXPECT_EQ(timer.Kind, TDrawKind::Text);
}

}  // namespace
