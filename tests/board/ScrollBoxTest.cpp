// The scroll box's arithmetic: which bars show for a size, their pages, and where each
// request of a bar or of the wheel leaves the picture.
#include <gtest/gtest.h>

#include "board/Controls.h"
#include "support/BoardFakes.h"

namespace {

// A box of the picture's content with bars 17 pixels thick, sized as the test says.
struct Box : TScrollBox {
  Box(std::int32_t width, std::int32_t height) : TScrollBox(u"box") {
    HorzScrollBar.Range = 800;
    VertScrollBar.Range = 600;
    SetBounds(0, 0, width, height);
    UpdateScrollBars();
  }
};

TEST(ScrollBox, BarsShowWhereThePictureDoesNotFitAndTakeTheirRoom) {
  struct Case {
    std::int32_t width, height;
    bool horizontal, vertical;
    std::int32_t pageX, pageY;  // as far as a bar shows
  } cases[] = {
      {800, 600, false, false, 0, 0},
      {900, 700, false, false, 0, 0},
      {799, 600, true, true, 782, 583},  // one bar narrows the room for the other
      {800, 599, true, true, 783, 599 - 17},
      {1000, 599, false, true, 0, 599},   // room for the picture beside the vertical bar
      {799, 700, true, false, 799, 683},  // and above the horizontal one
      {500, 400, true, true, 483, 383},
      {0, 0, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const Box box(c.width, c.height);
    EXPECT_EQ(box.HorzScrollBar.Visible, c.horizontal);
    EXPECT_EQ(box.VertScrollBar.Visible, c.vertical);
    if (c.horizontal) {
      EXPECT_EQ(box.HorzScrollBar.Page, c.pageX);
    }
    if (c.vertical) {
      EXPECT_EQ(box.VertScrollBar.Page, c.pageY);
    }
  }
}

TEST(ScrollBox, RequestsMoveThePictureWithinItsRange) {
  // 500 x 400: pages 483 x 383, so the picture scrolls 317 across and 217 down.
  using enum TScrollCode;
  constexpr auto H = TScrollBarKind::sbHorizontal, V = TScrollBarKind::sbVertical;
  struct Case {
    TScrollBarKind bar;
    TScrollCode code;
    std::int32_t track;
    std::int32_t from, to;  // the bar's position
  } cases[] = {
      {H, scLineDown, 0, 0, 16},      {H, scLineUp, 0, 40, 24}, {H, scLineUp, 0, 0, 0},    {V, scPageDown, 0, 0, 217},
      {V, scPageUp, 0, 217, 0},       {H, scPageUp, 0, 300, 0}, {H, scTrack, 123, 0, 123}, {H, scPosition, 400, 0, 317},
      {V, scTrack, -5, 10, 0},        {H, scBottom, 0, 0, 317}, {V, scBottom, 0, 0, 217},  {H, scTop, 0, 200, 0},
      {H, scEndScroll, 99, 200, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bar == H ? "horizontal " : "vertical ") << int(c.code) << " from " << c.from);
    Box box(500, 400);
    box.ScrollTo(c.bar == H ? c.from : 7, c.bar == V ? c.from : 7);
    box.Scroll(c.bar, c.code, c.track);
    const TControlScrollBar& moved = c.bar == H ? box.HorzScrollBar : box.VertScrollBar;
    const TControlScrollBar& other = c.bar == H ? box.VertScrollBar : box.HorzScrollBar;
    EXPECT_EQ(moved.Position, c.to);
    EXPECT_EQ(other.Position, 7);
  }
  // A page smaller than the range moves by one page: 300 x 250 shows 233 rows of 600.
  Box small(300, 250);
  small.Scroll(TScrollBarKind::sbVertical, scPageDown, 0);
  EXPECT_EQ(small.VertScrollBar.Position, 233);
  small.Scroll(TScrollBarKind::sbVertical, scPageDown, 0);
  EXPECT_EQ(small.VertScrollBar.Position, 367);
}

TEST(ScrollBox, TheWheelScrollsThreeLinesANotch) {
  struct Case {
    std::int32_t from, delta, to;
  } cases[] = {{0, -120, 48}, {100, 240, 4}, {100, 360, 0}, {200, -600, 217}, {100, 60, 100}, {100, -119, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " by " << c.delta);
    Box box(500, 400);
    box.ScrollTo(30, c.from);
    box.MouseWheel(c.delta);
    EXPECT_EQ(box.VertScrollBar.Position, c.to);
    EXPECT_EQ(box.HorzScrollBar.Position, 30);
  }
}

TEST(ScrollBox, ABoxThatGrowsKeepsWhatStillFitsAndDropsTheBarsItNoLongerNeeds) {
  Box box(500, 400);
  box.ScrollTo(300, 200);
  box.SetBounds(0, 0, 700, 500);  // pages 683 x 483: at most 117 across, 117 down
  box.UpdateScrollBars();
  EXPECT_EQ(box.HorzScrollBar.Position, 117);
  EXPECT_EQ(box.VertScrollBar.Position, 117);
  box.SetBounds(0, 0, 900, 500);  // wide enough: the horizontal bar goes, and its offset
  box.UpdateScrollBars();
  EXPECT_FALSE(box.HorzScrollBar.Visible);
  EXPECT_EQ(box.HorzScrollBar.Position, 0);
  EXPECT_EQ(box.VertScrollBar.Page, 500);
  EXPECT_EQ(box.VertScrollBar.Position, 100);
}

using BoardScrolling = BoardTest;

// The board's scroll box follows the board's size and scrolls the whole picture.
TEST_F(BoardScrolling, TheScrollBoxScrollsThePictureWhenTheBoardIsSmaller) {
  auto board = NewBoard();
  TScrollBox& box = board->sScrollBox;
  EXPECT_EQ(box.HorzScrollBar.Range, TfmPictavo::PictureWidth);
  EXPECT_EQ(box.VertScrollBar.Range, TfmPictavo::PictureHeight);
  board->SetFormBounds(0, 0, 900, 760);  // 26 + 5 + 28 of bars and splitter: 701 high
  EXPECT_FALSE(box.HorzScrollBar.Visible);
  EXPECT_FALSE(box.VertScrollBar.Visible);
  board->SetFormBounds(0, 0, 500, 459);  // a box of 500 x 400
  ASSERT_EQ(box.Width, 500);
  ASSERT_EQ(box.Height, 400);
  box.Scroll(TScrollBarKind::sbVertical, TScrollCode::scBottom, 0);
  EXPECT_EQ(box.VertScrollBar.Position, 217);
  board->SetFormBounds(0, 0, 500, 659);  // 600 high: the vertical bar stays for the horizontal one
  EXPECT_TRUE(box.VertScrollBar.Visible);
  EXPECT_EQ(box.VertScrollBar.Position, 17);
}

}  // namespace
