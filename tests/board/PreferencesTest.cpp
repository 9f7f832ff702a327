/*
 * Checks how a board's tool settings travel between its controls and the settings store, in the
 * section named by its key. A board reads them while it is built and writes them back when it is
 * destroyed, so the tests either fill the store before calling NewBoard or let a board go before
 * looking at the store. The loops reuse one key, and each board saves on leaving its pass; the
 * values under test are therefore set again before the next board is built.
 */
#include <gtest/gtest.h>

#include "support/BoardFakes.h"

namespace {

using Preferences = BoardTest;

TEST_F(Preferences, ANewChannelStartsWithTheDefaults) {
  auto board = NewBoard(u"never-seen");
  TfmPictavo& b = *board;
  EXPECT_EQ(b.BoardKey, u"never-seen");
  EXPECT_TRUE(b.sSBPen.Down());
  EXPECT_EQ(b.CurrentShape(), 1);
  EXPECT_EQ(b.sTBPenSize.Position(), 10);
  EXPECT_EQ(b.PenBitmap->AssetIndex, 10);  // the size change rebuilt the tip
  EXPECT_EQ(b.PenBitmap->Width(), 10);
  EXPECT_EQ(b.sTBAlphaChanel.Position(), 0);
  // Opacity is 255 minus the transparency slider, so 0 here means fully opaque.
  EXPECT_EQ(b.PreviewBitmap().MasterAlpha, 255);
  EXPECT_EQ(b.sCBFontName.Text(), u"Arial");
  EXPECT_EQ(b.sTBFontSize.Position(), 8);  // the default 5, kept in range
  EXPECT_FALSE(b.sSBBold.Down() || b.sSBItalic.Down() || b.sSBUnderline.Down());
  EXPECT_EQ(b.PenTexture->TextureIndex, 0);
  EXPECT_EQ(b.BrushTexture->TextureIndex, -1);
  EXPECT_EQ(b.BrushTexture->Color, Color32(0xFF, 0xA0, 0x00));
  EXPECT_EQ(b.BrushBitmap->AssetIndex, 0);
  EXPECT_EQ(b.StampBitmap->AssetIndex, 0);
  EXPECT_EQ(b.FigureStyle(), 1);
  EXPECT_EQ(b.ChatWindowHeight, 50);
}

TEST_F(Preferences, SavedInTheirOrderAndReadBackAsTheyWere) {
  {
    // The inner scope matters: its end destroys the board, and that is what saves. The second
    // board then has only the store to start from.
    auto board = NewBoard(u"&Anna");
    TfmPictavo& b = *board;
    b.ChatWindowHeight = 123;
    b.sCBFontName.SetItemIndex(6);
    b.sTBFontSize.SetPosition(30);
    b.sTBPenSize.SetPosition(3);
    b.sTBAlphaChanel.SetPosition(150);
    b.sSBItalic.SetDown(true);
    b.sSBUnderline.SetDown(true);
    // The first argument picks the pen (true) or the brush (false). Index -1 means a plain colour,
    // given as blue, green, red: 0x00336699 is red 99, green 66, blue 33, as read back below.
    b.SetPaintSource(true, -1, 0x00336699);
    b.SetPaintSource(false, 7, 0);
    b.SetBrush(*b.BrushBitmap, 9, true);
    b.SetStampImage(*b.StampBitmap, 24, true);
    b.sSBEllipse.SetDown(true);
    b.sSBFill.SetDown(true);
  }
  const std::vector<std::u16string> order = {
      u"ChatWindowHeight", u"CurrentFont",     u"FontSize",          u"PenSize",
      u"Transparent",      u"FontBold",        u"FontItalic",        u"FontUnderline",
      u"PenTextureColor",  u"PenTextureIndex", u"BrushTextureColor", u"BrushTextureIndex",
      u"BrushStyleIndex",  u"StampImageIndex", u"CurrentShape",      u"ShapeStyle"};
  // Comparing the whole list fixes the order and also shows that no key is written twice; the
  // single update covers all 16.
  EXPECT_EQ(settings.writtenKeys, order);
  EXPECT_EQ(settings.updates, 1);
  EXPECT_EQ(settings.Get(u"&Anna", u"PenTextureColor"), 0x00336699);
  EXPECT_EQ(settings.Get(u"&Anna", u"CurrentShape"), 7);
  EXPECT_EQ(settings.Get(u"&Anna", u"ShapeStyle"), 2);
  // A texture source saves the last plain colour it held.
  EXPECT_EQ(settings.Get(u"&Anna", u"BrushTextureColor"), 41215);
  // Another board's section is not touched: "&Anna" and "Anna" are different boards.
  EXPECT_FALSE(settings.Has(u"Anna", u"PenSize"));

  auto board = NewBoard(u"&Anna");
  TfmPictavo& b = *board;
  EXPECT_EQ(b.ChatWindowHeight, 123);
  EXPECT_EQ(b.sCBFontName.Text(), u"Times New Roman");
  EXPECT_EQ(b.sTBFontSize.Position(), 30);
  EXPECT_EQ(b.sTBPenSize.Position(), 3);
  EXPECT_EQ(b.PenBitmap->Width(), 3);
  EXPECT_EQ(b.sTBAlphaChanel.Position(), 150);
  EXPECT_EQ(b.PreviewBitmap().MasterAlpha, 105);
  EXPECT_FALSE(b.sSBBold.Down());
  EXPECT_TRUE(b.sSBItalic.Down());
  EXPECT_TRUE(b.sSBUnderline.Down());
  EXPECT_EQ(b.PenTexture->TextureIndex, -1);
  EXPECT_EQ(b.PenTexture->Color, Color32(0x99, 0x66, 0x33));
  EXPECT_EQ(b.BrushTexture->TextureIndex, 7);
  EXPECT_EQ(b.BrushBitmap->AssetIndex, 9);
  EXPECT_EQ(b.sSBBrushStyle.ImageIndex, 9);
  EXPECT_EQ(b.StampBitmap->AssetIndex, 24);
  EXPECT_TRUE(b.sSBEllipse.Down());
  // The fill button is stored as ShapeStyle 2 but reported as FigureStyle 0. The two numberings
  // differ, so one cannot be used for the other.
  EXPECT_EQ(b.FigureStyle(), 0);
}

TEST_F(Preferences, SlidersKeepStoredValuesInTheirRanges) {
  struct Case {
    std::int32_t fontSize, penSize, transparent;
    std::int32_t wantFont, wantPen, wantTransparent;
  };
  // Below each range, above it, and exactly at its upper end, which must pass unchanged.
  const Case cases[] = {{5, 0, -5, 8, 1, 0}, {100, 99, 500, 72, 16, 200}, {72, 16, 200, 72, 16, 200}};
  for (const Case& c : cases) {
    settings.Set(u"x", u"FontSize", c.fontSize);
    settings.Set(u"x", u"PenSize", c.penSize);
    settings.Set(u"x", u"Transparent", c.transparent);
    auto board = NewBoard(u"x");
    EXPECT_EQ(board->sTBFontSize.Position(), c.wantFont);
    EXPECT_EQ(board->sTBPenSize.Position(), c.wantPen);
    // The tip follows the slider's corrected position, not the stored number: 99 gives tip 16.
    EXPECT_EQ(board->PenBitmap->AssetIndex, c.wantPen);
    EXPECT_EQ(board->sTBAlphaChanel.Position(), c.wantTransparent);
    EXPECT_EQ(board->ToolAlpha(), 255 - c.wantTransparent);
  }
}

TEST_F(Preferences, ValuesWithoutAButtonOrAssetLeaveTheDesignChoice) {
  struct Case {
    std::int32_t currentFont, currentShape, shapeStyle, brushStyle, textureIndex;
    std::u16string wantFont;
    bool wantPicker;
    std::int32_t wantFigureStyle;
  };
  // The first two rows hold numbers outside the ranges, the second just one past the end; the
  // third holds the last usable ones. An unusable shape leaves the picker down, unlike a missing
  // one, which gives the pen. FigureStyle is 2 in each row: 0 and 4 leave the design's choice, and
  // a stored 3 stands for the same style.
  const Case cases[] = {
      {-3, 0, 0, -1, 99, u"Arial", true, 2},
      {9, 10, 4, 12, 15, u"Arial", true, 2},
      {8, 9, 3, 11, 14, u"Verdana", false, 2},
  };
  for (const Case& c : cases) {
    settings.Set(u"y", u"CurrentFont", c.currentFont);
    settings.Set(u"y", u"CurrentShape", c.currentShape);
    settings.Set(u"y", u"ShapeStyle", c.shapeStyle);
    settings.Set(u"y", u"BrushStyleIndex", c.brushStyle);
    settings.Set(u"y", u"PenTextureIndex", c.textureIndex);
    auto board = NewBoard(u"y");
    SCOPED_TRACE(c.currentFont);
    EXPECT_EQ(board->sCBFontName.Text(), c.wantFont);
    EXPECT_EQ(board->sSBPicker.Down(), c.wantPicker);
    EXPECT_EQ(board->FigureStyle(), c.wantFigureStyle);
    // Brushes run from 0 to 11 and textures from 0 to 14, so 12 and 15 are the first to fall back
    // to 0.
    const std::int32_t brush = c.brushStyle >= 0 && c.brushStyle < 12 ? c.brushStyle : 0;
    EXPECT_EQ(board->BrushBitmap->AssetIndex, brush);
    const std::int32_t texture = c.textureIndex < 15 ? c.textureIndex : 0;
    EXPECT_EQ(board->PenTexture->TextureIndex, texture);
    EXPECT_EQ(board->sSBPenColor.ImageIndex, texture);
  }
}

TEST_F(Preferences, APickerBoardComesBackWithThePickerAndReturnsToThePencil) {
  // 5 is the picker's number in the store. It says nothing of the tool used before it, so LastTool
  // has to be a drawing tool the board can return to.
  settings.Set(u"z", u"CurrentShape", 5);
  auto board = NewBoard(u"z");
  board->SetVisible(true);
  EXPECT_TRUE(board->sSBPicker.Down());
  EXPECT_EQ(board->iDrawArea.Cursor, Cursors::Picker);
  EXPECT_EQ(board->LastTool, TDrawKind::Pencil);
}

TEST_F(Preferences, ASourceThatOnlyHeldTexturesSavesColourZero) {
  // Destroyed at once, so the defaults are saved: the pen starts on texture 0 and has held no
  // plain colour, unlike the brush, whose default is one.
  NewBoard(u"t").reset();
  EXPECT_EQ(settings.Get(u"t", u"PenTextureIndex"), 0);
  EXPECT_EQ(settings.Get(u"t", u"PenTextureColor"), 0);
}

TEST_F(Preferences, BoardWithoutKeySavesNothing) {
  { TfmPictavo board(*engine, Services()); }
  // The board was built and destroyed within the braces above. With no key there is no section to
  // save under, and even the update is left out.
  EXPECT_TRUE(settings.writtenKeys.empty());
  EXPECT_EQ(settings.updates, 0);
}

}  // namespace
