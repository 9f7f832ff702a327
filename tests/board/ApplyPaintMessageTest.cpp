/*
 * Feeds encoded paint messages to a board and checks the undo count, the redo list and the pixels
 * shown. Each test runs once for either way of applying, with the same expectations. Apply wraps a
 * payload in the message envelope and hands it over with the test's way; the results are read back
 * through the composed picture or single pixels. Pen, paint source and font carry over between
 * commands of one message but not into the next, while the history lasts as long as the board, so
 * loops over cases make a new one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/ApplyPaintMessage.h"
#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"
#include "support/BoardFakes.h"
#include "support/ImageCompare.h"

namespace {

using Way = TfmPictavo::ApplyWay;

std::u16string Message(std::u16string_view payload) {
  return WrapPaintCommand(payload);
}

// One pixel of the board's shown picture.
TColor32 Shown(TfmPictavo& board, std::int32_t x, std::int32_t y) {
  return board.DisplayedColor(x, y);
}

// Pixels of the shown picture that are not opaque white, as a rectangle.
TRect DrawnRect(const TfmPictavo& board) {
  // Right and bottom are exclusive: a pixel at (10, 18) adds {10, 18, 11, 19}, so ink in rows 18
  // to 22 gives Top 18 and Bottom 23. An all-white picture leaves the rectangle as constructed,
  // which the tests check with IsEmpty.
  const TBitmap32 shown = board.ComposedPicture();
  TRect r;
  for (std::int32_t y = 0; y < shown.Height(); ++y)
    for (std::int32_t x = 0; x < shown.Width(); ++x)
      if (shown.Pixel(x, y) != clWhite32) r = Union(r, {x, y, x + 1, y + 1});
  return r;
}

class ApplyPaintMessage : public BoxTextBoardTest, public testing::WithParamInterface<Way> {
 protected:
  // The board is made after the base fixture is set up and destroyed before it is torn down, so it
  // does not outlive what the base prepared.
  void SetUp() override {
    BoxTextBoardTest::SetUp();
    board = NewBoard();
  }
  void TearDown() override {
    board.reset();
    BoxTextBoardTest::TearDown();
  }
  void Apply(std::u16string_view payload) { board->ApplyPaintMessage(Message(payload), GetParam()); }

  std::unique_ptr<TfmPictavo> board;
};

// The names replace the parameter's index in test reports; GoogleTest needs them unique and
// without spaces.
INSTANTIATE_TEST_SUITE_P(BothWays, ApplyPaintMessage, testing::Values(Way::Touched, Way::FullPicture),
                         [](const auto& info) { return info.param == Way::Touched ? "Touched" : "FullPicture"; });

// The worked pencil example: a black line 5 pixels wide from (10, 20) to (40, 20).
constexpr std::u16string_view kPencil = u"PFF00000005АКАФБИАФ";

TEST_P(ApplyPaintMessage, MessagesThatAreNotDrawingsChangeNothing) {
  // Plain text, an envelope without its last bracket, and a bare payload. They go to the board
  // directly, since Apply would wrap them into valid envelopes.
  for (const std::u16string text : {u"hello", u"[url=PFF00000005АКАФБИАФ]paint[/url", u"PFF00000005АКАФБИАФ"}) {
    board->ApplyPaintMessage(text, GetParam());
  }
  EXPECT_EQ(board->UndoCount(), 0);
  EXPECT_TRUE(DrawnRect(*board).IsEmpty());
}

TEST_P(ApplyPaintMessage, WorkedPencilExampleDrawsItsLine) {
  board->ApplyPaintMessage(u"[URL=PFF00000005АКАФБИАФ]Paint[/Url]", GetParam());  // envelope in any letter case
  EXPECT_EQ(board->UndoCount(), 1);
  for (std::int32_t x = 10; x <= 40; ++x) EXPECT_EQ(Shown(*board, x, 20), clBlack32) << x;
  // Five pixels wide: the pen tip's rows 18..22, and its columns reach two past each end.
  const TRect drawn = DrawnRect(*board);
  EXPECT_EQ(drawn.Top, 18);
  EXPECT_EQ(drawn.Bottom, 23);
  // The rows are exact but the columns only bounded: ink may start at 8 and end at column 42,
  // leaving the shape of the line's ends open.
  EXPECT_GE(drawn.Left, 8);
  EXPECT_LE(drawn.Right, 43);
  EXPECT_TRUE(errors.empty());
}

TEST_P(ApplyPaintMessage, ClearingIsAnUndoableOperation) {
  Apply(kPencil);
  const TBitmap32 before = board->ComposedPicture();
  board->sTBAlphaChanel.SetPosition(200);  // the local transparency plays no part
  Apply(u"CLBRD");
  EXPECT_EQ(board->UndoCount(), 2);
  EXPECT_EQ(Shown(*board, 25, 20), clWhite32);
  EXPECT_TRUE(DrawnRect(*board).IsEmpty());
  Apply(u"UNDO");
  EXPECT_EQ(board->UndoCount(), 1);
  EXPECT_EQ(board->lRedo().size(), 1u);
  // Undo has to bring back the pencil line exactly, not just some picture with ink, hence the
  // comparison with the copy taken before clearing.
  EXPECT_TRUE(SameImage(board->ComposedPicture(), before));
  Apply(u"REDO");
  EXPECT_TRUE(DrawnRect(*board).IsEmpty());
}

TEST_P(ApplyPaintMessage, UndoOnANewBoardChangesNothing) {
  Apply(u"UNDO");
  Apply(u"REDO");
  Apply(u"undo");  // another letter case is no command
  EXPECT_EQ(board->UndoCount(), 0);
  EXPECT_TRUE(board->lRedo().empty());
}

// The undone line first fills the redo list, so finding it empty later shows that newly received
// operations discard it.
TEST_P(ApplyPaintMessage, CommandsJoinedByTabAreEachOneOperation) {
  Apply(kPencil);
  Apply(u"UNDO");
  ASSERT_EQ(board->lRedo().size(), 1u);
  // A stroke, a stamp, and elements that are no commands at all.
  Apply(std::u16string(kPencil) + u"\tSFF000000040AГДГД\t\tCLB\tXFF00000005АКАФ\t");
  // The tabs make six elements, two of them empty. Only the stroke and the stamp commit, and the
  // line undone before no longer counts.
  EXPECT_EQ(board->UndoCount(), 2);
  EXPECT_TRUE(board->lRedo().empty());
  EXPECT_EQ(Shown(*board, 25, 20), clBlack32);
  // The line alone ends at row 22, so a bottom beyond 84 can only come from the stamp.
  EXPECT_GT(DrawnRect(*board).Bottom, 84);  // the stamp's square is (84, 84) to (116, 116)
}

// T0F000 falls back on the source before it. Alone in the second message it gives black, though
// the first message used red; joined by a tab it would give red, as a row of the field rules
// shows.
TEST_P(ApplyPaintMessage, EachMessageStartsWithFreshWorkingObjects) {
  Apply(u"PFF0000FF05ГДГДГДГД");
  Apply(u"PFFT0F00005АКАФБИАФ");
  EXPECT_EQ(Shown(*board, 25, 20), clBlack32);
  Apply(u"PFF0000FF05ГДГДГДГД");
  Apply(u"PFF00000000АКБТБИБТ");  // no pen carried over from the message before
  // The last command counts although it draws nothing: width 00 without an earlier pen still
  // commits.
  EXPECT_EQ(board->UndoCount(), 4);
  EXPECT_EQ(Shown(*board, 25, 50), clWhite32);
}

// Each row: a message payload, the operations it commits, and what shows at a pixel.
struct ReadCase {
  const char* name;
  std::u16string payload;
  std::int32_t committed;
  TPoint at;
  TColor32 shown;
};

// Coordinates are letter pairs in base 32 with А as 0: БИ is 1 * 32 + 8 = 40 and ГД is 3 * 32 + 4
// = 100. A point takes four letters, so БИА is no point. Colours run blue, green, red, which makes
// 0000FF red. The pixel (25, 20) lies midway on the first line, (25, 50) on the second.
TEST_P(ApplyPaintMessage, FieldRulesDecideWhatIsDrawn) {
  const TColor32 red = Color32(255, 0, 0);
  const ReadCase cases[] = {
      {"alpha G0 drops the command", u"PG000000005АКАФБИАФ", 0, {25, 20}, clWhite32},
      {"a fill's short last coordinate drops it", u"FFF0000FFГДБ", 0, {100, 50}, clWhite32},
      {"a stroke's short last point is left out", u"PFF00000005АКАФБИА", 1, {10, 20}, clBlack32},
      {"... and draws no line to it", u"PFF00000005АКАФБИА", 1, {25, 20}, clWhite32},
      {"three characters left over are ignored", u"PFF00000005АКАФБИАФБИА", 1, {25, 20}, clBlack32},
      {"pen width 00 first: committed, nothing drawn", u"PFF00000000АКАФБИАФ", 1, {25, 20}, clWhite32},
      {"pen width 00 later: the pen before", u"PFF0000FF05АКАФБИАФ\tPFF00000000АКБТБИБТ", 2, {25, 50}, clBlack32},
      {"T0F000 first: black", u"PFFT0F00005АКАФБИАФ", 1, {25, 20}, clBlack32},
      {"T0F000 later: the source before", u"PFF0000FF05ГДГДГДГД\tPFFT0F00005АКАФБИАФ", 2, {25, 20}, red},
      {"an invalid command's token still counts", u"PFF0000FFG5АКАФ\tPFFT0F00005АКАФБИАФ", 1, {25, 20}, red},
      {"a fill floods the white picture", u"FFF0000FFГДБТ", 1, {700, 500}, red},
  };
  for (const ReadCase& c : cases) {
    // A new board for each row makes UndoCount the row's own commits and keeps ink of earlier rows
    // from passing for its result.
    board = NewBoard();
    Apply(c.payload);
    EXPECT_EQ(board->UndoCount(), c.committed) << c.name;
    EXPECT_EQ(Shown(*board, c.at.X, c.at.Y), c.shown) << c.name;
    EXPECT_TRUE(board->lRedo().empty()) << c.name;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_P(ApplyPaintMessage, FigureStylesBeyondTwoDrawABorderOnly) {
  // The style digit is the only thing that varies, in a rectangle from (10, 20) to (100, 50).
  const auto rectangle = [](char16_t style) { return std::u16string(u"RFF000000FFFFFF") + style + u"05АКАФГДБТ"; };
  Apply(rectangle(u'1'));
  const TBitmap32 borderOnly = board->ComposedPicture();
  // Style 1 is the reference for the loop, so it is checked first: ink on the border and white
  // inside. Otherwise two blank pictures could match.
  EXPECT_EQ(Shown(*board, 12, 22), clBlack32);
  EXPECT_EQ(Shown(*board, 50, 35), clWhite32);
  for (char16_t style = u'3'; style <= u'9'; ++style) {
    board = NewBoard();
    Apply(rectangle(style));
    EXPECT_EQ(board->UndoCount(), 1) << char(style);
    EXPECT_TRUE(SameImage(board->ComposedPicture(), borderOnly)) << char(style);
  }
}

// Both texts travel in one message, so the second finds the first one's font. Index 9 names no
// font and leaves Tahoma in place, while size and style are still taken from the command: 1 + 4 is
// bold and underline without italic.
TEST_P(ApplyPaintMessage, TextWithAnUnknownFontIndexKeepsTheFontName) {
  TTextCommand tahoma;
  tahoma.Source = u"000000", tahoma.FontStyle = 0, tahoma.FontIndex = 5, tahoma.FontSize = 12;
  tahoma.X = 10, tahoma.Y = 10, tahoma.Text = u"Hi";
  TTextCommand unknown = tahoma;
  unknown.FontIndex = 9, unknown.FontStyle = 1 + 4, unknown.FontSize = 30, unknown.Y = 100;
  Apply(EncodeCommand(tahoma) + u"\t" + EncodeCommand(unknown));
  EXPECT_EQ(board->UndoCount(), 2);
  ASSERT_FALSE(boxes.fonts.empty());
  const TFont32& last = boxes.fonts.back();
  EXPECT_EQ(last.Name, u"Tahoma");
  EXPECT_TRUE(last.Bold && last.Underline && !last.Italic);
  EXPECT_EQ(Shown(*board, 12, 115), clBlack32);  // "Hi" drawn at (10, 100)

  // The first text of a message: the default font of a new bitmap.
  boxes.fonts.clear();
  // The same command alone has no earlier text to take a name from. The recorded fonts are cleared
  // first so that back() belongs to this message.
  Apply(EncodeCommand(unknown));
  ASSERT_FALSE(boxes.fonts.empty());
  EXPECT_EQ(boxes.fonts.back().Name, TFont32{}.Name);
  EXPECT_TRUE(errors.empty());
}

// The bar covers rows 300 to 309 over the full width and the fill starts above it, at (100, 50).
// It can reach (100, 500) only if the flooded picture leaves the preview out.
TEST_P(ApplyPaintMessage, FillIgnoresThePreviewAndLeavesItOnTop) {
  // A local rectangle in progress across the picture would split the region.
  board->PreviewBitmap().FillRect({0, 300, 800, 310}, clBlack32);
  board->PreviewDrawn({0, 300, 800, 310});
  Apply(u"FFF0000FFГДБТ");
  EXPECT_TRUE(board->PreviewLayer().Visible);
  EXPECT_EQ(Shown(*board, 100, 500), Color32(255, 0, 0));  // the fill ran under the bar
  EXPECT_EQ(Shown(*board, 100, 305), clBlack32);           // the preview stays on top
  EXPECT_EQ(board->PreviewBitmap().Pixel(100, 305), clBlack32);
  // Still transparent where the fill passed, so the received colour went into the picture and not
  // into the preview's bitmap.
  EXPECT_EQ(board->PreviewBitmap().Pixel(100, 100), clTransparent32);
}

}  // namespace
