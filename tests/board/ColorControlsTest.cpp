/*
 * Drives the palette, the two paint source buttons and the brush and stamp buttons of a board, and
 * checks the layout arithmetic of the image chooser on its own. A fake in place of the real
 * choosers answers from queues filled by the test, so a click runs through to its result without a
 * window. A test fills the queues first, then calls the board's handler, then reads both the
 * board's state and the record the fake kept. The layout tests need no board: they compare
 * rectangles and sizes with numbers worked out by hand.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "board/BoardChoosers.h"
#include "board/ImageChooserLayout.h"
#include "support/BoardFakes.h"

namespace {

// Answers the choosers from queues and records what was asked; whileOpen runs inside the
// chooser's wait, as other input would.
class FakeChoosers : public BoardChoosers {
 public:
  struct Call {
    std::u16string anchor;
    std::int32_t images;
    bool withColorButton;
    std::int32_t maxColumns, maxRows;
  };
  std::vector<Call> calls;
  // Each chooser call takes one answer from the front. An empty queue answers as a chooser closed
  // without a choice.
  std::deque<std::int32_t> choices;
  // A nullopt in the queue is a cancelled dialog, and an empty queue gives the same answer.
  std::deque<std::optional<TColor32>> colors;
  std::vector<TColor32> dialogInitials;
  std::function<void()> whileOpen;

  std::int32_t ShowImageChooser(const TControl& anchor, const TAlphaImageList& images, bool withColorButton,
                                std::int32_t maxColumns, std::int32_t maxRows) override {
    // Recorded before whileOpen runs, so a nested call would show up as a second entry.
    calls.push_back({anchor.Name, images.Count(), withColorButton, maxColumns, maxRows});
    // The exchange empties whileOpen before running it. A click made inside the hook could
    // otherwise start the hook again without end. A hook that throws leaves the queued choice
    // untaken.
    if (whileOpen) std::exchange(whileOpen, nullptr)();
    const std::int32_t c = choices.empty() ? ChooserNoChoice : choices.front();
    if (!choices.empty()) choices.pop_front();
    return c;
  }
  std::optional<TColor32> ChooseColor(TColor32 initial) override {
    dialogInitials.push_back(initial);
    auto c = colors.empty() ? std::nullopt : colors.front();
    if (!colors.empty()) colors.pop_front();
    return c;
  }
};

class ColorControls : public BoardTest {
 protected:
  // The board gets the address of the fixture's choosers, so it must not outlive the fixture. The
  // boards here are locals of the test bodies, which end earlier.
  std::unique_ptr<TfmPictavo> NewChooserBoard() {
    BoardServices s = Services();
    s.Choosers = &choosers;
    auto board = std::make_unique<TfmPictavo>(*engine, s);
    board->LoadPreferences(u"pictavo");
    return board;
  }
  // A press on the palette as the panel delivers it: the button, then the cell selected.
  static void PaletteClick(TfmPictavo& b, TMouseButton button, std::int32_t cell) {
    // The button has to be delivered first, because selecting a cell carries no button of its own.
    // One pixel inside the corner hits the cell itself: cell 27 starts at (72, 16), so the press
    // is at (73, 17).
    const TRect r = b.sColorsPanel.CellRect(cell);
    b.sColorsPanelMouseDown(button, {}, r.Left + 1, r.Top + 1);
    b.sColorsPanel.SetItemIndex(b.sColorsPanel.CellAt(r.Left + 1, r.Top + 1));
  }
  FakeChoosers choosers;
};

// The left button sets the pen's source, the right one the brush's, and the middle one neither.
// TColor keeps red in its low byte, so 0x0000FF is the same red as Color32(0xFF, 0, 0).
TEST_F(ColorControls, PaletteButtonsChooseTheSource) {
  auto board = NewChooserBoard();
  TfmPictavo& b = *board;
  b.SetPaintSource(true, -1, 0x0000FF);
  b.SetPaintSource(false, -1, 0x00FF00);
  const std::int32_t black = 22, red = 27;  // row 2: 000000, then FF0000 at column 6

  PaletteClick(b, TMouseButton::mbRight, black);
  EXPECT_EQ(b.BrushTexture->Color, clBlack32);
  EXPECT_EQ(b.PenTexture->Color, Color32(0xFF, 0, 0));
  // The selection goes back to none after a choice. With the cell still selected, pressing it
  // again would be no change of index.
  EXPECT_EQ(b.sColorsPanel.ItemIndex(), -1);

  PaletteClick(b, TMouseButton::mbMiddle, red);
  EXPECT_EQ(b.BrushTexture->Color, clBlack32);
  EXPECT_EQ(b.PenTexture->Color, Color32(0xFF, 0, 0));

  PaletteClick(b, TMouseButton::mbLeft, red);
  EXPECT_EQ(b.PenTexture->Color, Color32(0xFF, 0, 0));
  // The same cell again counts again: the source had become a texture in between.
  b.SetPaintSource(true, 3, 0);
  PaletteClick(b, TMouseButton::mbLeft, red);
  // An index of -1 marks a plain colour, so texture 3 has been replaced. The button's image list
  // follows the kind of source.
  EXPECT_EQ(b.PenTexture->TextureIndex, -1);
  EXPECT_EQ(b.PenTexture->Color, Color32(0xFF, 0, 0));
  EXPECT_EQ(b.sSBPenColor.Images, &b.aiColors.List);
}

// Cells are 12 pixels wide, 14 apart, start at 2 and stand 22 to a row. Cell 43 is column 21 of
// the second row: 2 + 21 * 14 = 296 and 2 + 14 = 16. Right and bottom edges are exclusive, which
// is why x 14 already misses cell 0.
TEST_F(ColorControls, PaletteCellsLieOnTheirGrid) {
  auto board = NewBoard();
  const TColorsPanel& p = board->sColorsPanel;
  EXPECT_EQ(p.CellRect(0), (TRect{2, 2, 14, 14}));
  EXPECT_EQ(p.CellRect(43), (TRect{296, 16, 308, 28}));
  EXPECT_EQ(p.CellAt(2, 2), 0);
  EXPECT_EQ(p.CellAt(14, 2), -1);  // the gap between cells
  EXPECT_EQ(p.CellAt(16, 16), 23);
  EXPECT_EQ(p.CellAt(1, 5), -1);
  EXPECT_EQ(p.CellAt(309, 20), -1);
}

// One handler serves both buttons and tells them apart by its sender. Each case checks the source
// that belongs to the button and that the other source stays as it was.
TEST_F(ColorControls, PaintSourceButtonResults) {
  const TColor32 olive = Color32(0x80, 0x80, 0x00);
  struct Case {
    const char* name;
    bool primary;
    std::int32_t choice;
    std::optional<TColor32> dialog;
    std::int32_t textureIndex;  // expected; -1 a colour
    TColor32 color;             // expected when a colour
  };
  const Case cases[] = {
      {"colour confirmed", true, ChooserColorButton, olive, -1, olive},
      {"colour cancelled", true, ChooserColorButton, std::nullopt, 2, 0},
      {"closed", false, ChooserNoChoice, std::nullopt, 2, 0},
      {"texture", false, 7, std::nullopt, 7, 0},
      {"secondary colour", false, ChooserColorButton, olive, -1, olive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the answers and records of the case before, so the counts below start from zero.
    choosers = {};
    auto board = NewChooserBoard();
    TfmPictavo& b = *board;
    b.SetVisible(true);
    // Starting from texture 2 makes an untouched source recognisable: the cancelled and closed
    // cases must still show 2.
    b.SetPaintSource(c.primary, 2, 0);
    TSpeedButton& button = c.primary ? b.sSBPenColor : b.sSBBrushColor;
    const TTexture& source = c.primary ? *b.PenTexture : *b.BrushTexture;
    const TTexture& other = c.primary ? *b.BrushTexture : *b.PenTexture;
    const std::int32_t otherIndex = other.TextureIndex;
    choosers.choices = {c.choice};
    choosers.colors = {c.dialog};
    b.sSBPenColorClick(&button);
    ASSERT_EQ(choosers.calls.size(), 1u);
    EXPECT_EQ(choosers.calls[0].anchor, button.Name);
    EXPECT_EQ(choosers.calls[0].images, 15);
    EXPECT_TRUE(choosers.calls[0].withColorButton);
    EXPECT_EQ(choosers.calls[0].maxColumns, 5);
    EXPECT_EQ(choosers.calls[0].maxRows, 6);
    // The colour dialog opens only after the chooser's colour button, not when a texture is picked
    // or the chooser is closed.
    EXPECT_EQ(choosers.dialogInitials.size(), c.choice == ChooserColorButton ? 1u : 0u);
    EXPECT_EQ(source.TextureIndex, c.textureIndex);
    if (c.textureIndex < 0) {
      EXPECT_EQ(source.Color, c.color);
    }
    EXPECT_EQ(other.TextureIndex, otherIndex);
    // Whatever the outcome, the button ends up free, enabled and released, and the focus is on the
    // drawing area.
    EXPECT_EQ(button.Tag, 0);
    EXPECT_TRUE(button.Enabled);
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(b.ActiveControl, &b.iDrawArea);
  }
}

// The dialog opens with the colour last confirmed in it, whichever button asked. Teal is confirmed
// for the pen, the pen is then set to red by other means, and the brush's dialog still starts at
// teal.
TEST_F(ColorControls, ColourDialogRemembersItsLastColour) {
  auto board = NewChooserBoard();
  TfmPictavo& b = *board;
  const TColor32 teal = Color32(0x00, 0x80, 0x80);
  choosers.choices = {ChooserColorButton, ChooserColorButton};
  choosers.colors = {teal, std::nullopt};
  b.sSBPenColorClick(&b.sSBPenColor);
  b.SetPaintSource(true, -1, 0x0000FF);
  b.sSBPenColorClick(&b.sSBBrushColor);
  ASSERT_EQ(choosers.dialogInitials.size(), 2u);
  EXPECT_EQ(choosers.dialogInitials[1], teal);  // not the red source
}

// The click handler marks its button with Tag 1 and disables it while the chooser waits. A second
// click from inside that wait must return without asking the chooser, which leaves one recorded
// call and the queued 4 for the outer click.
TEST_F(ColorControls, AButtonIgnoresClicksWhileItsChooserIsOpen) {
  auto board = NewChooserBoard();
  TfmPictavo& b = *board;
  choosers.choices = {4};
  choosers.whileOpen = [&] {
    EXPECT_EQ(b.sSBPenColor.Tag, 1);
    EXPECT_FALSE(b.sSBPenColor.Enabled);
    b.sSBPenColorClick(&b.sSBPenColor);
  };
  b.sSBPenColorClick(&b.sSBPenColor);
  EXPECT_EQ(choosers.calls.size(), 1u);
  EXPECT_EQ(b.PenTexture->TextureIndex, 4);
  EXPECT_EQ(b.sSBPenColor.Tag, 0);
}

// The exception passes through the click handler to the caller, yet the mark and the disabled
// state are undone on the way. Otherwise the button would ignore clicks from then on.
TEST_F(ColorControls, TheButtonIsRestoredAfterAFailure) {
  auto board = NewChooserBoard();
  TfmPictavo& b = *board;
  choosers.whileOpen = [] { throw Exception(u"gone"); };
  EXPECT_THROW(b.sSBPenColorClick(&b.sSBBrushColor), Exception);
  EXPECT_EQ(b.sSBBrushColor.Tag, 0);
  EXPECT_TRUE(b.sSBBrushColor.Enabled);
}

TEST_F(ColorControls, AssetChoosersSetTheShapeAndTheStamp) {
  auto board = NewChooserBoard();
  TfmPictavo& b = *board;
  // The answers go to the clicks in order: brush shape 5, a stamp chooser closed without a choice,
  // then stamp 24, the last of the 25.
  choosers.choices = {5, ChooserNoChoice, 24};
  b.sSBBrushStyleClick(&b.sSBBrushStyle);
  EXPECT_EQ(b.BrushBitmap->AssetIndex, 5);
  EXPECT_EQ(b.sSBBrushStyle.ImageIndex, 5);
  b.sSBStampImageClick(&b.sSBStampImage);
  // A closed chooser leaves the stamp at its first image.
  EXPECT_EQ(b.StampBitmap->AssetIndex, 0);
  b.sSBStampImageClick(&b.sSBStampImage);
  EXPECT_EQ(b.StampBitmap->AssetIndex, 24);
  EXPECT_EQ(b.sSBStampImage.ImageIndex, 24);
  ASSERT_EQ(choosers.calls.size(), 3u);
  EXPECT_EQ(choosers.calls[0].images, 12);
  EXPECT_FALSE(choosers.calls[0].withColorButton);
  EXPECT_EQ(choosers.calls[0].maxColumns, 3);
  EXPECT_EQ(choosers.calls[2].images, 25);
  EXPECT_EQ(choosers.calls[2].maxColumns, 5);
  for (const TSpeedButton* button : {&b.sSBBrushStyle, &b.sSBStampImage}) EXPECT_TRUE(button->Enabled);
}

// Client sizes of the container and the pop-up, for the three lists and a long one.
TEST(ImageChooserLayoutTest, SizesOfTheLists) {
  struct Case {
    const char* name;
    std::int32_t count, size;
    bool color;
    std::int32_t maxColumns;
    std::int32_t columns, rows, width, height, formWidth;
  };
  const Case cases[] = {
      {"textures", 15, 24, true, 5, 5, 3, 168, 125, 168},
      {"brushes", 12, 16, false, 3, 3, 4, 78, 103, 78},
      {"stamps", 25, 24, false, 5, 5, 5, 168, 168, 168},
      {"fewer than a row", 2, 24, false, 5, 2, 1, 69, 36, 69},
      {"more than the grid", 40, 24, false, 5, 5, 8, 168, 201, 184},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At most 6 rows are shown. Forty images need 8 rows, so the height stops at 3 + 6 * 33 = 201
    // and the form grows by 16 to 184 for scrolling.
    const ImageChooserLayout l = LayOutImageChooser(c.count, c.size, c.size, c.color, c.maxColumns, 6);
    EXPECT_EQ(l.Columns, c.columns);
    EXPECT_EQ(l.Rows, c.rows);
    EXPECT_EQ(l.ContainerWidth, c.width);
    EXPECT_EQ(l.ContainerHeight, c.height);
    EXPECT_EQ(l.FormWidth, c.formWidth);
    EXPECT_EQ(l.Scrolls, c.formWidth != c.width);
    // Every image gets a cell, including those that must be scrolled into view.
    EXPECT_EQ(l.Cells.size(), std::size_t(c.count));
  }
}

// The last two arguments are what the frame adds: 78 + 4 = 82 wide and 103 + 6 = 109 high. The
// container keeps its size, so the cells lose nothing to the frame.
TEST(ImageChooserLayoutTest, TheFrameIsAbsorbedByThePopUp) {
  const ImageChooserLayout l = LayOutImageChooser(12, 16, 16, false, 3, 6, 4, 6);
  EXPECT_EQ(l.ContainerWidth, 78);
  EXPECT_EQ(l.FormWidth, 82);
  EXPECT_EQ(l.FormHeight, 109);
}

TEST(ImageChooserLayoutTest, CellsAndColourButton) {
  const ImageChooserLayout l = LayOutImageChooser(15, 24, 24, true, 5, 6);
  // The colour button spans all columns and pushes the first row down to 23 + 3 = 26. Cell 6 is
  // column 1 of row 1, at 3 + 33 = 36 and 26 + 33 = 59.
  EXPECT_EQ(l.ColorButton, (TRect{3, 3, 165, 23}));
  EXPECT_EQ(l.Cells[0], (TRect{3, 26, 33, 56}));
  EXPECT_EQ(l.Cells[6], (TRect{36, 59, 66, 89}));
  EXPECT_EQ(l.Cells[14], (TRect{135, 92, 165, 122}));
  EXPECT_TRUE(LayOutImageChooser(12, 16, 16, false, 3, 6).ColorButton.IsEmpty());
  // An empty list must not divide by its count or report a column.
  EXPECT_EQ(LayOutImageChooser(0, 24, 24, true, 5, 6).Columns, 0);
}

// With a colour button the pop-up prefers the place above its anchor, otherwise the one below, and
// each falls back to the other side. Above is 500 - 125 = 375. Below 926 it would end at 1051,
// past 1024, so it goes to 900 - 125 = 775. At the right edge 1200 + 168 passes 1280, so the right
// edges are aligned: 1226 - 168 = 1058.
TEST(ImageChooserLayoutTest, Placement) {
  const TRect anchor{100, 500, 126, 526};
  struct Case {
    const char* name;
    TRect anchor;
    bool color;
    TPoint at;
  };
  const Case cases[] = {
      {"above", anchor, true, {100, 375}},
      {"no room above", {100, 50, 126, 76}, true, {100, 76}},
      {"below", anchor, false, {100, 526}},
      {"no room below", {100, 900, 126, 926}, false, {100, 775}},
      {"right edge", {1200, 500, 1226, 526}, true, {1058, 375}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceImageChooser(c.anchor, 168, 125, 1280, 1024, c.color), c.at);
  }
}

}  // namespace
