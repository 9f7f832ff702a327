/*
 * Chooses tools on a board by setting a button down and then calling the click handler, and checks
 * what follows: visible controls, cursor, glyphs, hints and whether text entry goes on. Text
 * attributes are then changed with and without typing under way, to see when they reach the
 * preview's font and the pending text. The last test hands shapes to the preview timer, moves the
 * fake clock on and reads pixels of the preview layer.
 */
#include <gtest/gtest.h>

#include "board/BoardHints.h"
#include "support/BoardFakes.h"

namespace {

using ToolSelection = BoardTest;

// Which of the shared-slot controls each tool shows: size slider, font controls, brush
// style, stamp image, figure styles, transparency, colour indicator.
struct ToolCase {
  std::int32_t number;
  // A letter left out counts too: its controls must be hidden. "sia" wants size, stamp image and
  // transparency, and none of the others.
  const char* shown;  // letters: s f b i g a c
  std::int32_t cursor;
  TDrawKind lastTool;  // from LastTool Bucket: where the picker leaves it unchanged
};

TEST_F(ToolSelection, EachToolShowsItsControlsAndCursor) {
  const ToolCase cases[] = {
      {1, "sa", Cursors::Pencil, TDrawKind::Pencil},    {2, "ba", Cursors::Brush, TDrawKind::Brush},
      {3, "sia", Cursors::Stamp, TDrawKind::Stamp},     {4, "a", Cursors::Bucket, TDrawKind::Bucket},
      {5, "c", Cursors::Picker, TDrawKind::Bucket},     {6, "sga", Cursors::Rectangle, TDrawKind::Rectangle},
      {7, "sga", Cursors::Ellipse, TDrawKind::Ellipse}, {8, "sa", Cursors::Line, TDrawKind::Line},
      {9, "fa", Cursors::crIBeam, TDrawKind::Text},
  };
  auto board = NewBoard();
  TfmPictavo& b = *board;
  b.SetVisible(true);
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.number);
    // Every row starts from the bucket, so the picker's row finds Bucket in LastTool wherever it
    // stands in the table.
    b.sSBBucket.SetDown(true);
    b.DrawToolMouseClick(nullptr);
    ASSERT_EQ(b.LastTool, TDrawKind::Bucket);
    b.ToolButton(c.number)->SetDown(true);
    b.DrawToolMouseClick(b.ToolButton(c.number));
    const std::string shown = c.shown;
    auto has = [&](char letter) { return shown.find(letter) != std::string::npos; };
    EXPECT_EQ(b.sTBPenSize.Visible, has('s'));
    // The casts give the braced list one element type; the controls' own types differ, and the
    // loop could not deduce one from them.
    for (const TControl* f : {static_cast<TControl*>(&b.sTBFontSize), static_cast<TControl*>(&b.sCBFontName),
                              static_cast<TControl*>(&b.sSBBold), static_cast<TControl*>(&b.sSBItalic),
                              static_cast<TControl*>(&b.sSBUnderline)})
      EXPECT_EQ(f->Visible, has('f'));
    EXPECT_EQ(b.sSBBrushStyle.Visible, has('b'));
    EXPECT_EQ(b.sSBStampImage.Visible, has('i'));
    for (const TSpeedButton* g : {&b.sSBBorder, &b.sSBFill, &b.sSBBorderAndFill}) EXPECT_EQ(g->Visible, has('g'));
    EXPECT_EQ(b.sTBAlphaChanel.Visible, has('a'));
    EXPECT_EQ(b.sCSInticator.Visible, has('c'));
    EXPECT_EQ(b.iDrawArea.Cursor, c.cursor);
    EXPECT_EQ(b.LastTool, c.lastTool);
    EXPECT_EQ(b.ActiveControl, &b.iDrawArea);
  }
}

TEST_F(ToolSelection, FiguresGetTheirGlyphsAndTheLineWidthHint) {
  auto board = NewBoard();
  TfmPictavo& b = *board;
  b.sSBEllipse.SetDown(true);
  b.DrawToolMouseClick(&b.sSBEllipse);
  EXPECT_EQ(b.sSBBorder.ImageIndex, 3);
  EXPECT_EQ(b.sSBBorderAndFill.ImageIndex, 1);
  EXPECT_EQ(b.sSBFill.ImageIndex, 15);
  // The stamp comes between the two figures so that the slider's hint has to change back to the
  // line width when the rectangle is chosen.
  b.sSBStamp.SetDown(true);
  b.DrawToolMouseClick(&b.sSBStamp);
  EXPECT_EQ(b.sTBPenSize.Hint, Hints::StampSize);
  b.sSBRect.SetDown(true);
  b.DrawToolMouseClick(&b.sSBRect);
  EXPECT_EQ(b.sSBBorder.ImageIndex, 10);
  EXPECT_EQ(b.sSBBorderAndFill.ImageIndex, 11);
  EXPECT_EQ(b.sSBFill.ImageIndex, 12);
  EXPECT_EQ(b.sTBPenSize.Hint, Hints::LineWidth);
  b.sSBPen.SetDown(true);
  b.DrawToolMouseClick(&b.sSBPen);
  EXPECT_EQ(b.sTBPenSize.Hint, Hints::PencilWidth);
  // The picker keeps the hint of the tool before it.
  b.sSBPicker.SetDown(true);
  b.DrawToolMouseClick(&b.sSBPicker);
  EXPECT_EQ(b.sTBPenSize.Hint, Hints::PencilWidth);
}

TEST_F(ToolSelection, AnotherToolEndsTextEntry) {
  auto board = NewBoard();
  board->sSBText.SetDown(true);
  board->TextEditing = true;
  // Choosing the text tool again must leave the entry open: it is the change to another tool that
  // ends it, not the handler running.
  board->DrawToolMouseClick(&board->sSBText);
  EXPECT_TRUE(board->TextEditing);
  board->sSBLine.SetDown(true);
  board->DrawToolMouseClick(&board->sSBLine);
  EXPECT_FALSE(board->TextEditing);
}

TEST_F(ToolSelection, TextAttributesReachThePreviewFontOnlyWhileTyping) {
  auto board = NewBoard();
  TfmPictavo& b = *board;
  b.sTBFontSize.SetPosition(40);
  EXPECT_NE(b.PreviewBitmap().Font.Size, 40);

  // The typing state is set by hand, in place of a click on the picture and key presses.
  b.TextEditing = true;
  b.StartX = 10;
  b.StartY = 20;
  b.TypedText = u"hi";
  b.sCBFontName.SetItemIndex(2);
  b.sSBBold.SetDown(true);
  // The font and bold are already set when this handler runs, and 41 differs from the 40 tried
  // before typing, so the size can't be left over from then.
  b.sTBFontSize.SetPosition(41);  // runs TextAttrOnChange with the slider as sender
  const TFont32& font = b.PreviewBitmap().Font;
  EXPECT_EQ(font.Size, 41);
  EXPECT_EQ(font.Name, u"Courier New");
  EXPECT_TRUE(font.Bold);
  EXPECT_FALSE(font.Italic);
  EXPECT_EQ(b.DrawTimer->Kind, TDrawKind::Text);
  EXPECT_EQ(b.DrawTimer->Text, u"hi");
  EXPECT_EQ(b.DrawTimer->X1, 10);
  EXPECT_TRUE(b.DrawTimer->ShowCaret);

  // A new paint source redraws the text being typed.
  b.DrawTimer->Text.clear();
  // The text was emptied just before, so "hi" can only be back because this call handed the typed
  // text to the timer again.
  b.SetPaintSource(true, -1, 0xFF);
  EXPECT_EQ(b.DrawTimer->Text, u"hi");
}

}  // namespace

namespace {

using PreviewDrawing = BoardTest;

// The pending shape reaches the preview layer when the preview timer fires.
TEST_F(PreviewDrawing, TimerDrawsThePendingShapeOntoThePreview) {
  struct Case {
    TDrawKind kind;
    TPoint probe;  // a pixel the shape covers
  };
  // The probes lie on outlines, so they are covered whether or not a figure is filled. In the box
  // from 60, 50 to 140, 150, the rectangle's left edge passes 60, 80 and the ellipse's top is at
  // 100, 50.
  const Case cases[] = {{TDrawKind::Pencil, {100, 100}},
                        {TDrawKind::Stamp, {100, 100}},
                        {TDrawKind::Rectangle, {60, 80}},
                        {TDrawKind::Ellipse, {100, 50}},
                        {TDrawKind::Line, {150, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    auto board = NewBoard();
    TDrawTimer& t = *board->DrawTimer;
    board->SetPaintSource(true, -1, 0x000000FF);
    if (c.kind == TDrawKind::Pencil || c.kind == TDrawKind::Brush)
      t.SetPoints({{100, 100}}, c.kind, true);
    else if (c.kind == TDrawKind::Stamp)
      t.SetShape(100, 100, 0, 0, 4, TDrawKind::Stamp);
    else
      t.SetShape(60, 50, 140, 150, 3, c.kind);
    // Replaces the diagonal the branch above has just set for the line. That one ends at x = 140,
    // so a painted probe at 150, 100 shows that the later shape is the one drawn.
    if (c.kind == TDrawKind::Line) t.SetShape(50, 100, 250, 100, 0, TDrawKind::Line);
    // Still clear: setting a shape only leaves it pending, and drawing waits for the timer.
    EXPECT_EQ(AlphaComponent(board->PreviewBitmap().Pixel(c.probe.X, c.probe.Y)), 0);
    timers.Advance(20);
    EXPECT_FALSE(t.Enabled());
    EXPECT_EQ(t.LastTick, timers.now);
    EXPECT_GT(AlphaComponent(board->PreviewBitmap().Pixel(c.probe.X, c.probe.Y)), 0);
    // A pixel far from every shape stays clear, so a preview painted all over would not pass.
    EXPECT_EQ(AlphaComponent(board->PreviewBitmap().Pixel(700, 500)), 0);
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
