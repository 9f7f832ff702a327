/*
 * Tests the board as an object: its start state, layout, tools and colours, layer composition,
 * undo history, focus, destruction and update timer. Board cases use the fixture and, where the
 * board acts on its surroundings, read the fixture's fakes (view, settings, timers, hostWindows)
 * to see what it did. The composition cases build a bare drawing area and need no board. The
 * history case follows the path of a drawing: pixels go into the preview, a commit moves them into
 * a history layer, and further commits push the oldest layers into the picture.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Color32.h"
#include "protocol/FontList.h"
#include "protocol/MergeLayer.h"
#include "support/BoardFakes.h"
#include "support/StateCheck.h"

namespace {

// First pixel of `bitmap` that is not `expected`, as text, or empty when all are.
std::string FirstOtherPixel(const TBitmap32& bitmap, TColor32 expected) {
  // Rows are scanned from the top, and within a row from the left, so the text names the topmost
  // wrong pixel. A bitmap of size 0 by 0 also gives the empty text, so the size has to be checked
  // separately.
  for (std::int32_t y = 0; y < bitmap.Height(); ++y)
    for (std::int32_t x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Pixel(x, y) != expected) {
        std::ostringstream text;
        // The switch to hex comes after the coordinates, which therefore stay decimal: value 255
        // at (12, 3) reads "(12, 3) = ff".
        text << "(" << x << ", " << y << ") = " << std::hex << bitmap.Pixel(x, y);
        return text.str();
      }
  return {};
}

using BoardModel = BoardTest;

// Looks at the hidden board first and shows it halfway, because the history bitmaps have width 0
// until then. The picture's size is asserted before its pixels, as FirstOtherPixel has nothing to
// report on an empty bitmap.
TEST_F(BoardModel, NewBoardHasWhitePictureFiveEmptyLayersAndIsHidden) {
  auto board = NewBoard();
  EXPECT_FALSE(board->Visible);
  ASSERT_EQ(board->Picture().Width(), 800);
  ASSERT_EQ(board->Picture().Height(), 600);
  EXPECT_EQ(FirstOtherPixel(board->Picture(), clWhite32), "");
  ASSERT_EQ(board->iDrawArea.LayerCount(), 5);
  // A hidden board makes its history layers when it is first shown (or draws first).
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(board->HistoryBitmap(i).Width(), 0) << i;
  // The panel size differs from the picture's. The layers checked below are still 800 by 600, so
  // the host panel does not decide their size.
  board->GetHostPanelSize = [](std::int32_t& w, std::int32_t& h) { w = 1000, h = 700; };
  board->SetVisible(true);
  for (std::int32_t i = 0; i < 5; ++i) {
    const TPictureLayer& layer = board->iDrawArea.Layer(i);
    EXPECT_EQ(layer.Bitmap->DrawMode, TDrawMode::dmBlend) << i;
    EXPECT_EQ(layer.Location, (TRect{0, 0, 800, 600})) << i;
    EXPECT_EQ(layer.Bitmap->Width(), 800) << i;
    EXPECT_EQ(layer.Bitmap->Height(), 600) << i;
    EXPECT_EQ(FirstOtherPixel(*layer.Bitmap, 0), "") << i;
    if (i < 4) {
      // Layers 0 to 3 point at the history bitmaps themselves, not at copies, so whatever is in a
      // history bitmap is what its layer shows.
      EXPECT_EQ(layer.Bitmap, &board->HistoryBitmap(i)) << i;
    }
  }
  // The preview is the last of the five layers. Layers blend in order, so an unfinished shape lies
  // over the whole history.
  EXPECT_EQ(board->iDrawArea.Layer(4).Bitmap, &board->PreviewBitmap());
  EXPECT_EQ(board->PreviewBitmap().MasterAlpha, board->ToolAlpha());
  EXPECT_EQ(FirstOtherPixel(board->ComposedPicture(), clWhite32), "");
  EXPECT_EQ(board->MaskBitmap->Width(), 800);
  EXPECT_EQ(board->UndoCount(), 0);
  EXPECT_EQ(board->sPTools.Height, 26);
  EXPECT_EQ(board->sPColors.Height, 28);
  // The drop-down and the text command name fonts by the same positions.
  ASSERT_EQ(board->sCBFontName.Items.size(), FontNames().size());
  for (std::size_t i = 0; i < FontNames().size(); ++i) EXPECT_EQ(board->sCBFontName.Items[i], FontNames()[i]);
  EXPECT_EQ(board->sCBFontName.Text(), u"Arial");
  EXPECT_TRUE(errors.empty());
}

TEST_F(BoardModel, CursorsAreLoadedInOrder) {
  auto board = NewBoard();
  // Vectors compare element by element, so the order counts, and an extra or missing cursor fails
  // as well. The numbers do not simply fall: -106 is loaded before -105.
  const std::vector<std::pair<std::int32_t, std::u16string>> expected = {
      {-101, u"PICKER"}, {-102, u"BUCKET"}, {-103, u"RECTANGLE"}, {-104, u"ELLIPSE"},
      {-106, u"BRUSH"},  {-105, u"LINE"},   {-107, u"PENCIL"},    {-108, u"STAMP"}};
  EXPECT_EQ(view.cursors, expected);
}

TEST_F(BoardModel, BarLayoutPlacesEveryControl) {
  auto board = NewBoard();
  struct Case {
    const TControl* control;
    std::int32_t left, top, width, height;
  };
  TfmPictavo& b = *board;
  // Tool buttons are 26 wide with a gap of 1, so button n, counted from 0, starts at 1 + 27 * n:
  // the text button, n = 13, is at 352. From 379 on, places are shared between the options of
  // different tools, such as the pen size and font size sliders. A 150 wide slider there puts the
  // next control at 379 + 150 + 1 = 530.
  const Case cases[] = {
      {&b.sSBSave, 1, 0, 26, 26},         {&b.sSBCopy, 28, 0, 26, 26},       {&b.sSBClean, 55, 0, 26, 26},
      {&b.sSBUndo, 82, 0, 26, 26},        {&b.sSBRedo, 109, 0, 26, 26},      {&b.sSBPen, 136, 0, 26, 26},
      {&b.sSBBrush, 163, 0, 26, 26},      {&b.sSBStamp, 190, 0, 26, 26},     {&b.sSBBucket, 217, 0, 26, 26},
      {&b.sSBPicker, 244, 0, 26, 26},     {&b.sSBRect, 271, 0, 26, 26},      {&b.sSBEllipse, 298, 0, 26, 26},
      {&b.sSBLine, 325, 0, 26, 26},       {&b.sSBText, 352, 0, 26, 26},      {&b.sTBPenSize, 379, 0, 150, 26},
      {&b.sSBBorder, 530, 0, 26, 26},     {&b.sSBFill, 557, 0, 26, 26},      {&b.sSBBorderAndFill, 584, 0, 26, 26},
      {&b.sTBFontSize, 379, 0, 150, 26},  {&b.sSBBold, 530, 0, 26, 26},      {&b.sSBUnderline, 557, 0, 26, 26},
      {&b.sSBItalic, 584, 0, 26, 26},     {&b.sCBFontName, 611, 2, 162, 22}, {&b.sSBBrushStyle, 379, 0, 26, 26},
      {&b.sSBStampImage, 530, 0, 26, 26}, {&b.sSBPenColor, 2, 1, 26, 26},    {&b.sSBBrushColor, 30, 1, 26, 26},
      {&b.sColorsPanel, 58, -1, 310, 30}, {&b.sCSInticator, 370, 1, 26, 26}, {&b.sTBAlphaChanel, 370, 1, 150, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control->Name.begin(), c.control->Name.end()));
    // The table holds sizes while a TRect holds right and bottom edges: the font list at 611, 2
    // with size 162 by 22 becomes {611, 2, 773, 24}.
    EXPECT_EQ(c.control->BoundsRect(), (TRect{c.left, c.top, c.left + c.width, c.top + c.height}));
  }
}

TEST_F(BoardModel, ControlsAlignAroundTheScrollBox) {
  auto board = NewBoard();
  board->Width = 700;
  board->Height = 500;
  // Worked from the outside in for a 700 by 500 form: the tools take the top 26 rows, the splitter
  // the bottom 5 (495 to 500), and the colours the 28 above it (467 to 495). The scroll box gets
  // what is left, 26 to 467.
  board->AlignControls();
  EXPECT_EQ(board->sPTools.BoundsRect(), (TRect{0, 0, 700, 26}));
  EXPECT_EQ(board->sSplitter.BoundsRect(), (TRect{0, 495, 700, 500}));
  EXPECT_EQ(board->sPColors.BoundsRect(), (TRect{0, 467, 700, 495}));
  EXPECT_EQ(board->sScrollBox.BoundsRect(), (TRect{0, 26, 700, 467}));
  // The picture never follows the window.
  EXPECT_EQ(board->iDrawArea.BoundsRect(), (TRect{0, 0, 800, 600}));
}

TEST_F(BoardModel, ToolAlphaFollowsTheTransparencySlider) {
  auto board = NewBoard();
  // Alpha is 255 - position, with the position held within 0 to 200: 500 counts as 200 and gives
  // 55, and -1 counts as 0 and gives 255. The slider therefore cannot make a tool fully
  // transparent.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 255}, {100, 155}, {200, 55}, {500, 55}, {-1, 255}};
  for (auto [position, alpha] : cases) {
    board->sTBAlphaChanel.SetPosition(position);
    EXPECT_EQ(board->ToolAlpha(), alpha) << position;
    EXPECT_EQ(board->PreviewBitmap().MasterAlpha, alpha) << position;
  }
}

TEST_F(BoardModel, FigureStyleFollowsTheStyleButtons) {
  auto board = NewBoard();
  // The three buttons act as one group, since pressing the border button releases the fill button.
  // The values are fixed by the button and not by the order of pressing: fill 0, border 1, both 2.
  board->sSBFill.SetDown(true);
  EXPECT_EQ(board->FigureStyle(), 0);
  board->sSBBorder.SetDown(true);
  EXPECT_EQ(board->FigureStyle(), 1);
  EXPECT_FALSE(board->sSBFill.Down());
  board->sSBBorderAndFill.SetDown(true);
  EXPECT_EQ(board->FigureStyle(), 2);
}

TEST_F(BoardModel, SwappedSourcesExchangeRoles) {
  auto board = NewBoard();
  // Addresses are compared, because swapping only changes which of the two texture objects is
  // returned. Neither object's contents move.
  EXPECT_EQ(&board->ActivePenTexture(), board->PenTexture.get());
  EXPECT_EQ(&board->ActiveBrushTexture(), board->BrushTexture.get());
  board->SwapSources = true;
  EXPECT_EQ(&board->ActivePenTexture(), board->BrushTexture.get());
  EXPECT_EQ(&board->ActiveBrushTexture(), board->PenTexture.get());
}

// ---- Composition and history -----------------------------------------------------------

TEST(DrawAreaComposition, BlendsVisibleLayersInOrderWithTheirMasterAlpha) {
  TDrawArea area{u"area"};
  area.Picture.SetSize(40, 30, clWhite32);
  TBitmap32 red(40, 30, 0), blue(40, 30, 0), black(10, 10, 0);
  for (TBitmap32* b : {&red, &blue, &black}) b->DrawMode = TDrawMode::dmBlend;
  // Right and bottom edges are exclusive, so red covers x 10 to 19 and blue x 15 to 24. Along row
  // 12 that gives red alone at x = 12, both at 17 and blue alone at 22.
  red.FillRect({10, 10, 20, 20}, Color32(255, 0, 0));
  blue.FillRect({15, 10, 25, 20}, Color32(0, 0, 255));
  blue.MasterAlpha = 128;
  black.Clear(clBlack32);
  area.AddLayer(red, {0, 0, 40, 30});
  area.AddLayer(blue, {0, 0, 40, 30});
  TPictureLayer& top = area.AddLayer(black, {30, 20, 40, 30});

  EXPECT_EQ(area.ComposedPixel(12, 12), Color32(255, 0, 0));
  // Blue at half strength over red, and over white.
  EXPECT_EQ(area.ComposedPixel(17, 12), Color32(127, 0, 128));
  // Master alpha 128 leaves 127 parts of 255 for what lies below: white keeps 255 * 127 / 255 =
  // 127 in red and green, while blue is 255 in both colours and stays full.
  EXPECT_EQ(area.ComposedPixel(22, 12), Color32(127, 127, 255));
  EXPECT_EQ(area.ComposedPixel(35, 25), clBlack32);  // a layer placed by its location
  // The black layer starts at (30, 20), so this is the last pixel diagonally before it and still
  // shows the picture.
  EXPECT_EQ(area.ComposedPixel(29, 19), clWhite32);
  // Coordinates outside the area give 0 and not the nearest edge pixel. The width itself, 40, is
  // already outside.
  EXPECT_EQ(area.ComposedPixel(-1, 0), 0u);
  EXPECT_EQ(area.ComposedPixel(40, 0), 0u);
  top.Visible = false;
  EXPECT_EQ(area.ComposedPixel(35, 25), clWhite32);
  // The layer is shown again so that the comparison below includes it: the part reaches to x = 35
  // and y = 21 and so cuts into the black square as well as the red and blue ones.
  top.Visible = true;

  // A part composed on its own matches the whole; nothing outside it is written.
  TBitmap32 whole(40, 30, 0);
  EXPECT_EQ(area.Compose(whole), (TRect{0, 0, 40, 30}));
  TBitmap32 part(40, 30, 0);
  EXPECT_EQ(area.Compose(part, {12, 8, 36, 22}), (TRect{12, 8, 36, 22}));
  for (std::int32_t y = 0; y < 30; ++y)
    for (std::int32_t x = 0; x < 40; ++x) {
      const bool inside = x >= 12 && x < 36 && y >= 8 && y < 22;
      // Both bitmaps start as 0, so any pixel written outside the requested rectangle shows up
      // here. The assertion stops at the first wrong pixel instead of reporting up to 1200.
      ASSERT_EQ(part.Pixel(x, y), inside ? whole.Pixel(x, y) : 0u) << x << ", " << y;
    }
  // Composing only reads the picture. The blended result goes to the target bitmap.
  EXPECT_EQ(FirstOtherPixel(area.Picture, clWhite32), "");
}

// What the board shows of a layer is what merging that layer into the picture gives, so
// a commit changes nothing on screen.
TEST(DrawAreaComposition, ShowsALayerAsMergingItWouldLeaveThePicture) {
  // The seed is fixed and the unsigned arithmetic wraps at 32 bits, so each run tests the same
  // pixels and a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  // 200 and 55 are strengths the transparency slider can give, 55 being its lowest. 1 lies below
  // that range and leaves so little of the layer that rounding decides the result.
  for (std::uint32_t master : {255u, 200u, 55u, 1u}) {
    TDrawArea area{u"area"};
    area.Picture.SetSize(64, 16);
    TBitmap32 layer(64, 16);
    layer.DrawMode = TDrawMode::dmBlend;
    layer.MasterAlpha = static_cast<std::uint8_t>(master);
    for (std::int32_t i = 0; i < 64 * 16; ++i) {
      // The picture is forced opaque by setting its alpha byte, while the layer keeps random
      // alpha, so the blend meets pixel alpha and master alpha together.
      area.Picture.Bits()[i] = next() | 0xFF000000u;
      layer.Bits()[i] = next();
    }
    area.AddLayer(layer, {0, 0, 64, 16});
    TBitmap32 shown(64, 16);
    area.Compose(shown);
    // Merging writes into its target, so it works on a copy. The untouched picture is still needed
    // for the failure text.
    TBitmap32 merged = area.Picture;
    MergeLayer(merged, layer);
    // The colours must be equal to the bit. A difference of 1 between the two blends would show as
    // a flicker at the moment of a commit.
    for (std::int32_t i = 0; i < 64 * 16; ++i)
      ASSERT_EQ(shown.Bits()[i], merged.Bits()[i])
          << "master " << master << ", picture " << area.Picture.Bits()[i] << ", layer " << layer.Bits()[i];
  }
}

TEST_F(BoardModel, CommittedOperationsMoveThroughTheHistoryLayers) {
  auto board = NewBoard(u"#room");
  TfmPictavo& b = *board;
  std::vector<std::u16string> posted;
  b.Poster.PostToChannel = [&](std::u16string_view channel, std::u16string_view text) {
    posted.emplace_back(channel);
    posted.back().append(u" ").append(WithoutStateCheck(text));
  };
  b.sTBAlphaChanel.SetPosition(55);  // alpha 200
  b.PreviewBitmap().FillRect({0, 0, 10, 10}, Color32(255, 0, 0));
  // The pixels were painted straight into the bitmap, so the test itself has to report which
  // rectangle changed.
  b.PreviewDrawn({0, 0, 10, 10});
  const TColor32 previewShown = b.DisplayedColor(5, 5);
  b.CommitPreview();
  EXPECT_EQ(b.UndoCount(), 1);
  // The newest operation sits in history layer 3. Its pixels keep their full colour and the
  // strength 200 travels beside them as master alpha, so the transparency is not applied twice.
  EXPECT_EQ(b.HistoryBitmap(3).Pixel(5, 5), Color32(255, 0, 0));
  EXPECT_EQ(b.HistoryBitmap(3).MasterAlpha, 200);
  EXPECT_EQ(FirstOtherPixel(b.PreviewBitmap(), 0), "");
  EXPECT_EQ(b.PreviewBitmap().MasterAlpha, 200);
  EXPECT_EQ(b.DisplayedColor(5, 5), previewShown);

  TBitmap32 received(800, 600, 0);
  received.FillRect({20, 0, 30, 10}, Color32(0, 0, 255));
  // A finished bitmap can be committed with its own alpha, without passing through the preview.
  // The earlier red operation then moves down from layer 3 to layer 2.
  b.CommitOperation(received, 255);
  EXPECT_EQ(b.DisplayedColor(25, 5), Color32(0, 0, 255));
  EXPECT_EQ(b.HistoryBitmap(2).Pixel(5, 5), Color32(255, 0, 0));

  // The argument decides whether the step is posted. Undo(true) sends and Redo(false) acts on this
  // board only, which is why a single UNDO is expected in the list.
  b.Undo(true);
  EXPECT_EQ(b.DisplayedColor(25, 5), clWhite32);
  EXPECT_EQ(b.DisplayedColor(5, 5), previewShown);
  b.Redo(false);
  EXPECT_EQ(b.DisplayedColor(25, 5), Color32(0, 0, 255));
  EXPECT_EQ(posted, std::vector<std::u16string>{u"#room [url=UNDO]paint[/url]"});

  // Four more operations push the first ones into the picture for good.
  for (int i = 0; i < 4; ++i) b.CommitPreview();
  // Two operations plus four empty ones make 6, but there are only 4 history layers, so the oldest
  // 6 - 4 = 2 are merged into the picture. The count still includes them.
  EXPECT_EQ(b.UndoCount(), 6);
  EXPECT_EQ(b.Picture().Pixel(5, 5), previewShown);
  EXPECT_EQ(b.Picture().Pixel(25, 5), Color32(0, 0, 255));
}

// No poster is set on this private board. Undo(true) must still work locally, moving the one
// operation from the undo side to the redo side.
TEST_F(BoardModel, BoardWithoutHostLinkSendsNothing) {
  auto board = NewBoard(u"&Bob");
  board->CommitPreview();
  board->Undo(true);
  EXPECT_EQ(board->UndoCount(), 0);
  EXPECT_EQ(board->lRedo().size(), 1u);
}

// ---- Tool bitmaps ---------------------------------------------------------------------

TEST_F(BoardModel, BrushAndStampIgnoreIndexesOutsideTheirLists) {
  auto board = NewBoard();
  // A valid index comes first, so that the refused ones have something to leave unchanged. The
  // last argument, true, also updates the tool's button.
  board->SetBrush(*board->BrushBitmap, 3, true);
  board->SetStampImage(*board->StampBitmap, 4, true);
  const TMyBitmap32 brush = *board->BrushBitmap;
  const TMyBitmap32 stamp = *board->StampBitmap;
  // The glyph version rises when a button's image is redrawn. An equal value at the end shows that
  // a refused index did not even cause a redraw.
  const std::uint32_t brushGlyph = board->sSBBrushStyle.GlyphVersion();
  // The two nearest invalid values, one on either side of the valid range 0 to BrushCount - 1.
  for (std::int32_t index : {-1, TdmCommonGraphics::BrushCount}) {
    board->SetBrush(*board->BrushBitmap, index, true);
    EXPECT_EQ(board->BrushBitmap->AssetIndex, 3);
    EXPECT_EQ(board->sSBBrushStyle.ImageIndex, 3);
  }
  EXPECT_EQ(board->sSBBrushStyle.GlyphVersion(), brushGlyph);
  EXPECT_EQ(std::vector<TColor32>(board->BrushBitmap->Bits(), board->BrushBitmap->Bits() + 256),
            std::vector<TColor32>(brush.Bits(), brush.Bits() + 256));
  for (std::int32_t index : {-1, TdmCommonGraphics::StampCount}) {
    board->SetStampImage(*board->StampBitmap, index, true);
    EXPECT_EQ(board->StampBitmap->AssetIndex, 4);
    EXPECT_EQ(board->sSBStampImage.ImageIndex, 4);
  }
  EXPECT_EQ(board->StampBitmap->Width(), stamp.Width());
  EXPECT_TRUE(errors.empty());
}

TEST_F(BoardModel, ReceivedCommandsBuildTheirOwnBitmapsWithoutTouchingTheButtons) {
  auto board = NewBoard();
  TMyBitmap32 temporary;
  // With false as the last argument only the given bitmap changes, and both buttons and the
  // board's own brush stay at index 0. The same bitmap serves for brush and stamp in turn, so it
  // ends with the stamp's index 6.
  board->SetBrush(temporary, 5, false);
  board->SetStampImage(temporary, 6, false);
  EXPECT_EQ(temporary.AssetIndex, 6);
  EXPECT_EQ(board->sSBBrushStyle.ImageIndex, 0);
  EXPECT_EQ(board->sSBStampImage.ImageIndex, 0);
  EXPECT_EQ(board->BrushBitmap->AssetIndex, 0);
}

TEST_F(BoardModel, PenTipSizes) {
  auto board = NewBoard();
  TMyBitmap32& pen = *board->PenBitmap;
  board->SetPen(pen, 7);
  // Width 0 is ignored and the tip stays as it was. For valid widths the index is the width in
  // pixels.
  board->SetPen(pen, 0);
  EXPECT_EQ(pen.AssetIndex, 7);
  EXPECT_EQ(pen.Width(), 7);

  board->SetPen(pen, 1);
  ASSERT_EQ(pen.Width(), 1);
  ASSERT_EQ(pen.Height(), 1);
  EXPECT_EQ(pen.Pixel(0, 0), clWhite32);

  board->SetPen(pen, 16);
  ASSERT_EQ(pen.Width(), 16);
  EXPECT_EQ(pen.AssetIndex, 16);
}

// ---- Paint sources --------------------------------------------------------------------

TEST_F(BoardModel, PlainColourSwatchIsRedrawnEvenWhenTheIndexStays) {
  auto board = NewBoard();
  TfmPictavo& b = *board;
  // Index -1 selects the plain colour in the third argument, whose lowest byte is red: 0x0000FF
  // becomes Color32(255, 0, 0).
  b.SetPaintSource(true, -1, 0x0000FF);  // red as a Windows colour
  EXPECT_EQ(b.PenTexture->TextureIndex, -1);
  EXPECT_EQ(b.PenTexture->Color, Color32(255, 0, 0));
  EXPECT_EQ(b.sSBPenColor.Images, &b.aiColors.List);
  EXPECT_EQ(b.sSBPenColor.ImageIndex, 1);
  // The pen's swatch is item 1 for every plain colour, so a change of colour cannot be seen from
  // the index. The rising glyph version is what tells that the button needs repainting.
  const std::uint32_t version = b.sSBPenColor.GlyphVersion();

  b.SetPaintSource(true, -1, 0x00FF00);
  EXPECT_EQ(b.sSBPenColor.ImageIndex, 1);
  EXPECT_GT(b.sSBPenColor.GlyphVersion(), version);
  const TBitmap32& swatch = b.aiColors.List.Items[1];
  ASSERT_EQ(swatch.Width(), 24);
  ASSERT_EQ(swatch.Height(), 24);
  EXPECT_EQ(swatch.Pixel(12, 12), Color32(0, 255, 0));
  EXPECT_EQ(swatch.Pixel(0, 12), Color32(0, 255, 0));
  // Rounded corners are transparent.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{23, 0}, std::pair{0, 23}, std::pair{23, 23}})
    EXPECT_EQ(AlphaComponent(swatch.Pixel(x, y)), 0) << x << ", " << y;

  // The secondary source uses the other swatch.
  b.SetPaintSource(false, -1, 0x000000);
  EXPECT_EQ(b.sSBBrushColor.ImageIndex, 0);
  EXPECT_EQ(b.aiColors.List.Items[0].Pixel(12, 12), clBlack32);
  EXPECT_EQ(b.aiColors.List.Items[1].Pixel(12, 12), Color32(0, 255, 0));
}

TEST_F(BoardModel, TextureSourceShowsTheTextureIcon) {
  auto board = NewBoard();
  TfmPictavo& b = *board;
  b.SetPaintSource(false, 4, 0x123456);
  EXPECT_EQ(b.BrushTexture->TextureIndex, 4);
  EXPECT_FALSE(b.BrushTexture->IsColor);
  EXPECT_EQ(b.BrushTexture->Bitmap.Width(), TdmCommonGraphics::TextureSizes[4].Width);
  // The button changes its image list along with its index: textures come from the engine's list,
  // plain colours from the board's own.
  EXPECT_EQ(b.sSBBrushColor.Images, &engine->aiTextures);
  EXPECT_EQ(b.sSBBrushColor.ImageIndex, 4);

  // An index past the list changes neither the source nor its button.
  b.SetPaintSource(false, TdmCommonGraphics::TextureCount, 0);
  EXPECT_EQ(b.BrushTexture->TextureIndex, 4);
  EXPECT_EQ(b.sSBBrushColor.ImageIndex, 4);
}

TEST_F(BoardModel, SystemColoursResolveThroughTheSystemTable) {
  // The board is built by hand here, because the changed system colour function has to be in the
  // services it is constructed with.
  BoardServices s = Services();
  std::int32_t asked = -1;
  s.SystemColor = [&](std::int32_t index) {
    asked = index;
    return 0x00C0B0A0u;
  };
  TfmPictavo board(*engine, s);
  // The high bit marks a system colour and the low byte is its index, so the table is asked for 5.
  // Its answer 0x00C0B0A0 has red in the lowest byte, which gives red A0, green B0 and blue C0.
  board.SetPaintSource(true, -1, static_cast<std::int32_t>(0x80000005u));  // clWindow
  EXPECT_EQ(asked, 5);
  EXPECT_EQ(board.PenTexture->Color, Color32(0xA0, 0xB0, 0xC0));
}

// ---- Focus, showing, destruction -------------------------------------------------------

TEST_F(BoardModel, SafeFocusOnlyWhenTheControlCanTakeIt) {
  auto board = NewBoard();
  board->SafeFocus(board->iDrawArea);  // the form is hidden
  EXPECT_TRUE(view.focused.empty());

  board->SetVisible(true);  // showing focuses the drawing area
  EXPECT_EQ(view.focused, std::vector<std::u16string>{u"iDrawArea"});
  EXPECT_EQ(board->ActiveControl, &board->iDrawArea);

  // Two separate refusals: a control that is itself invisible, and a visible one whose parent, the
  // scroll box, is disabled. The count stays at the one focus made by showing the form.
  board->sTBFontSize.Visible = false;
  board->SafeFocus(board->sTBFontSize);
  board->sScrollBox.Enabled = false;
  board->SafeFocus(board->iDrawArea);
  EXPECT_EQ(view.focused.size(), 1u);

  board->sScrollBox.Enabled = true;
  view.failFocus = true;
  board->SafeFocus(board->iDrawArea);  // a failure is ignored
  EXPECT_TRUE(errors.empty());
}

TEST_F(BoardModel, ShowingRunsTheToolSelectionAndTheSkin) {
  auto board = NewBoard();
  board->SetVisible(true);
  EXPECT_EQ(view.skins, 1);
  EXPECT_EQ(board->iDrawArea.Cursor, Cursors::Pencil);  // the preferences' tool
  // The skin is applied again at each showing, not just the first.
  board->SetVisible(false);
  board->SetVisible(true);
  EXPECT_EQ(view.skins, 2);
}

// One way of closing a board. The panel is expected to be moved only if the chat window still
// exists and its size is not 0 by 0, and a failing save does not prevent that.
struct DestroyCase {
  const char* name;
  bool chatWindowExists;
  std::int32_t panelWidth, panelHeight;
  bool failSave;
  bool expectMove;
};

class BoardDestruction : public BoardTest, public testing::WithParamInterface<DestroyCase> {};

TEST_P(BoardDestruction, GivesThePanelBackAndSaves) {
  const DestroyCase& c = GetParam();
  auto board = NewBoard(u"#room");
  board->ChatWindow = 77;
  if (c.chatWindowExists) hostWindows.windows.push_back(77);
  board->GetHostPanelSize = [&](std::int32_t& w, std::int32_t& h) {
    w = c.panelWidth;
    h = c.panelHeight;
  };
  // Makes the settings refuse the update, so the rest of the destruction has to go on after a
  // failure.
  settings.failUpdate = c.failSave;
  board->FormDestroy();

  if (c.expectMove) {
    ASSERT_EQ(hostWindows.moves.size(), 1u);
    const auto& m = hostWindows.moves[0];
    EXPECT_EQ(m.window, 77u);
    // The TRect only carries four numbers for one comparison; its right and bottom hold the width
    // and height of the move.
    EXPECT_EQ((TRect{m.left, m.top, m.width, m.height}), (TRect{0, 0, c.panelWidth, c.panelHeight}));
    EXPECT_TRUE(m.repaint);
  } else {
    EXPECT_TRUE(hostWindows.moves.empty());
  }
  // The value reaches the settings in both outcomes. Only the update after it fails, so the
  // counter stays at 0.
  EXPECT_TRUE(settings.Has(u"#room", u"ShapeStyle"));
  EXPECT_EQ(settings.updates, c.failSave ? 0 : 1);
  ASSERT_EQ(errors.size(), c.failSave ? 1u : 0u);
  if (c.failSave) {
    EXPECT_EQ(errors[0].where, u"TfmPictavo.FormDestroy()");
  }
  // The board's objects are freed in every case, and once.
  EXPECT_EQ(board->MaskBitmap, nullptr);
  EXPECT_EQ(board->DrawTimer, nullptr);
  // No timer may be left running, since its tick would reach a board that is gone.
  EXPECT_TRUE(timers.timers.empty());
  board.reset();
  // The destructor runs after FormDestroy here, and the unchanged count shows that it does not
  // save a second time.
  EXPECT_EQ(settings.updates, c.failSave ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardDestruction,
                         testing::Values(DestroyCase{"ChatWindowAlive", true, 640, 480, false, true},
                                         DestroyCase{"ChatWindowGone", false, 640, 480, false, false},
                                         DestroyCase{"PanelSizeFailed", true, 0, 0, false, false},
                                         DestroyCase{"SaveFails", true, 640, 480, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardModel, UpdateTimerFollowsTheHistoryEvery100Ms) {
  auto board = NewBoard();
  timers.Advance(100);
  EXPECT_FALSE(board->sSBUndo.Enabled);
  EXPECT_FALSE(board->sSBRedo.Enabled);
  board->CommitPreview();
  // Committing does not enable the button by itself; the next tick does. Counted from the board's
  // creation the clock goes to 199, still between two ticks, and then to 200.
  timers.Advance(99);
  EXPECT_FALSE(board->sSBUndo.Enabled);
  timers.Advance(1);
  EXPECT_TRUE(board->sSBUndo.Enabled);
}

}  // namespace
