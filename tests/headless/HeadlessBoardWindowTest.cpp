// The headless board window hands the user's input to the board as the real one does: the
// drawing area's mouse in picture coordinates, wherever the scroll box has scrolled it, the
// keys to the form first, the scroll bars and the wheel to the scroll box.
#include "headless/HeadlessBoardWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Pictavo.h"
#include "support/BoardFakes.h"
#include "support/RecordingTool.h"

namespace {

class HeadlessBoardWindowTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    panel = windows.Create(u"TPanel", 0, {0, 0, 500, 459});
    auto made = boardWindows.Create(panel);
    window = static_cast<HeadlessBoardWindow*>(made.get());
    view = std::move(made);
    BoardServices services = Services();
    services.View = view.get();
    board = std::make_unique<TfmPictavo>(*engine, services);
    view->Attach(*board);
    // Tools 1 and 2, pencil and brush, record what they get.
    for (std::size_t i = 0; i < 2; ++i) {
      auto tool = std::make_unique<RecordingTool>(*board);
      recorders[i] = tool.get();
      board->Tools[i] = std::move(tool);
    }
    board->sSBPen.SetDown(true);
    board->SetFormBounds(0, 0, 500, 459);  // a scroll box of 500 x 400 over the 800 x 600 picture
  }
  void TearDown() override {
    // As the registry closes a board: its destruction while the window exists, then the window.
    board->FormDestroy();
    view.reset();
    board.reset();
    BoardTest::TearDown();
  }

  HeadlessWindows windows;
  HeadlessBoardWindows boardWindows{windows};
  platform::WindowHandle panel = 0;
  std::unique_ptr<BoardWindow> view;
  HeadlessBoardWindow* window = nullptr;
  std::unique_ptr<TfmPictavo> board;
  RecordingTool* recorders[2] = {};
};

TEST_F(HeadlessBoardWindowTest, TheMouseReachesTheToolThatIsDownInPictureCoordinates) {
  TShiftState ctrlRight;
  ctrlRight.Ctrl = ctrlRight.Right = true;
  TShiftState left;
  left.Left = true;
  window->MouseDown(TMouseButton::mbLeft, left, {10, 20});
  window->Scroll(TScrollBarKind::sbHorizontal, TScrollCode::scLineDown);
  window->Scroll(TScrollBarKind::sbVertical, TScrollCode::scTrack, 100);
  window->MouseMove(left, {10, 20});
  window->MouseUp(TMouseButton::mbLeft, {}, {11, 21});
  board->sSBBrush.SetDown(true);
  window->MouseDown(TMouseButton::mbRight, ctrlRight, {0, 0});
  EXPECT_EQ(recorders[0]->events,
            (std::vector<std::string>{"down left 10,20 left", "move 26,120 left", "up left 27,121"}));
  EXPECT_EQ(recorders[1]->events, (std::vector<std::string>{"down right 16,100 ctrl right"}));
}

TEST_F(HeadlessBoardWindowTest, KeysReachTheToolAndGoOnAsItLeavesThem) {
  TShiftState ctrl;
  ctrl.Ctrl = true;
  EXPECT_EQ(window->KeyDown('Z', ctrl), 'Z');
  EXPECT_EQ(window->KeyPress(u'a'), u'a');
  recorders[0]->replaceTypedWith = u'\x13';
  EXPECT_EQ(window->KeyPress(u'b'), u'\x13');
  EXPECT_EQ(recorders[0]->events, (std::vector<std::string>{"key 90 ctrl", "char 97", "char 98"}));
}

TEST_F(HeadlessBoardWindowTest, TheBarsAndTheWheelScrollTheBoardsScrollBox) {
  const TScrollBox& box = board->sScrollBox;
  window->Scroll(TScrollBarKind::sbVertical, TScrollCode::scPageDown);
  EXPECT_EQ(box.VertScrollBar.Position, 217);
  window->MouseWheel(120);
  EXPECT_EQ(box.VertScrollBar.Position, 217 - 48);
  window->Scroll(TScrollBarKind::sbHorizontal, TScrollCode::scBottom);
  EXPECT_EQ(box.HorzScrollBar.Position, 800 - box.HorzScrollBar.Page);
  // A click lands on the picture under the point.
  window->MouseDown(TMouseButton::mbLeft, {}, {0, 0});
  EXPECT_EQ(recorders[0]->events.back(), "down left " + std::to_string(800 - box.HorzScrollBar.Page) + ",169");
}

}  // namespace
