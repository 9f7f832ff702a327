#include <gtest/gtest.h>

#include "support/BoardFakes.h"

namespace {

constexpr platform::WindowHandle kChat = 0x77;

// A shown board docked over one chat view in a panel whose size the test sets.
class Docking : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    hostWindows.windows = {kChat};
    board = NewBoard();
    board->GetHostPanelSize = [this](std::int32_t& w, std::int32_t& h) {
      if (failSize) throw Exception(u"no panel");
      w = panelWidth;
      h = panelHeight;
    };
    board->ChatWindow = kChat;
  }
  void Show() {
    board->SetVisible(true);
    hostWindows.moves.clear();
  }
  // The board's height and the chat view's last move, as (top, height).
  std::pair<std::int32_t, std::int32_t> LastChatMove() const {
    if (hostWindows.moves.empty()) return {-1, -1};
    const auto& m = hostWindows.moves.back();
    EXPECT_EQ(m.window, kChat);
    EXPECT_EQ(m.left, 0);
    EXPECT_EQ(m.width, panelWidth);
    EXPECT_TRUE(m.repaint);
    return {m.top, m.height};
  }

  std::int32_t panelWidth = 800;
  std::int32_t panelHeight = 400;
  bool failSize = false;
  std::unique_ptr<TfmPictavo> board;
};

TEST_F(Docking, ShowingFitsTheBoardAboveItsChatView) {
  struct Case {
    std::int32_t panelHeight, chatHeight, boardHeight;
  } cases[] = {
      {400, 50, 350},    // the default division
      {400, 5000, 5},    // more than the panel: only the splitter is left
      {400, 0, 400},     // the board takes the whole panel
      {400, -100, 400},  // a negative stored height counts as 0
      {3, 50, 5},        // never lower than the splitter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chatHeight);
    board->SetVisible(false);
    panelHeight = c.panelHeight;
    board->ChatWindowHeight = c.chatHeight;
    hostWindows.moves.clear();
    board->SetVisible(true);
    EXPECT_EQ(board->BoundsRect(), (TRect{0, 0, 800, c.boardHeight}));
    EXPECT_EQ(LastChatMove(), std::pair(c.boardHeight, std::max(c.panelHeight - c.boardHeight, 0)));
  }
}

TEST_F(Docking, AnUnreadablePanelGivesASplitterHighBoardOfNoWidth) {
  panelWidth = panelHeight = 0;
  Show();
  EXPECT_EQ(board->BoundsRect(), (TRect{0, 0, 0, 5}));
  board->ChatWindow = 0;
  board->FitToHostPanel();  // without a chat view the board is still sized
  EXPECT_TRUE(hostWindows.moves.empty());
}

TEST_F(Docking, NothingIsFittedWhileHiddenOrDragging) {
  board->FitToHostPanel();
  EXPECT_TRUE(hostWindows.moves.empty());
  Show();
  board->sSplitterMouseDown(300);
  panelHeight = 600;
  board->FitToHostPanel();
  EXPECT_TRUE(hostWindows.moves.empty());
  EXPECT_EQ(board->Height, 350);
}

TEST_F(Docking, BarsShowOnlyWhenTheBoardHoldsBothAndTheSplitter) {
  Show();
  for (std::int32_t chat : {400 - 58, 400 - 59, 400 - 100}) {
    board->ChatWindowHeight = chat;
    board->FitToHostPanel();
    const bool shown = board->Height >= 59;
    EXPECT_EQ(board->sPTools.Visible, shown) << board->Height;
    EXPECT_EQ(board->sPColors.Visible, shown) << board->Height;
    // The scroll box takes what the bars and the splitter leave.
    EXPECT_EQ(board->sScrollBox.Top, shown ? 26 : 0);
    EXPECT_EQ(board->sScrollBox.Height, board->Height - 5 - (shown ? 54 : 0));
    EXPECT_EQ(board->sSplitter.Top, board->Height - 5);
  }
}

TEST_F(Docking, DraggingTheSplitterStopsAtThePanelAndAtTheSplitter) {
  Show();
  board->sSplitterMouseDown(500);  // board 350 high
  struct Step {
    std::int32_t cursorY, boardHeight;
  } steps[] = {{530, 380}, {900, 400}, {0, 5}, {480, 330}};
  for (const Step& s : steps) {
    board->sSplitterMouseMove(s.cursorY);
    EXPECT_EQ(board->Height, s.boardHeight) << s.cursorY;
    EXPECT_EQ(board->ChatWindowHeight, 400 - s.boardHeight);
    EXPECT_EQ(LastChatMove(), std::pair(s.boardHeight, 400 - s.boardHeight));
  }
  const auto moves = hostWindows.moves.size();
  board->sSplitterMouseMove(480);  // no change: no move
  EXPECT_EQ(hostWindows.moves.size(), moves);

  board->sSplitterMouseUp();
  board->sSplitterMouseMove(600);
  EXPECT_EQ(board->Height, 330);
  // A larger panel keeps the chat view's height and gives the board the rest.
  panelHeight = 700;
  board->FitToHostPanel();
  EXPECT_EQ(board->Height, 630);
  EXPECT_EQ(LastChatMove(), std::pair(630, 70));
}

TEST_F(Docking, DoubleClickCollapsesAndThenExpandsTheBoard) {
  Show();
  board->sSplitterMouseDown(500);
  board->sSplitterDblClick();
  EXPECT_FALSE(board->Splitting);
  EXPECT_EQ(board->ChatWindowHeight, 3000);
  EXPECT_EQ(board->Height, 5);
  EXPECT_EQ(LastChatMove(), std::pair(5, 395));

  board->sSplitterDblClick();
  EXPECT_EQ(board->ChatWindowHeight, 0);
  EXPECT_EQ(board->Height, 400);
  EXPECT_EQ(LastChatMove(), std::pair(400, 0));
}

TEST_F(Docking, SplitterFailuresAreReportedByTheirHandlerExceptWhileMoving) {
  Show();
  failSize = true;
  board->sSplitterMouseDown(500);
  EXPECT_FALSE(board->Splitting);
  board->sSplitterDblClick();
  failSize = false;
  board->sSplitterMouseDown(500);
  hostWindows.moves.clear();
  board->GetHostPanelSize = nullptr;
  board->ChatWindow = 0;
  board->sSplitterMouseMove(520);  // no chat view: the board alone is sized
  EXPECT_EQ(board->Height, 370);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].where, u"TfmPictavo.sSplitterMouseDown()");
  EXPECT_EQ(errors[0].message, u"no panel");
  EXPECT_EQ(errors[1].where, u"TfmPictavo.sSplitterDblClick()");
}

}  // namespace
