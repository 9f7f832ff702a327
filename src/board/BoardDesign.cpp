// The board window's layout as designed: what every component is before FormCreate runs.
#include "board/BoardHints.h"
#include "board/Pictavo.h"

namespace {

// The palette, row by row, as RGB.
constexpr std::uint32_t PaletteRgb[44] = {
    0xFFFFFF, 0x8080FF, 0x80FFFF, 0x80FF80, 0x80FF00, 0xFFFF80, 0xFF8000, 0xC080FF, 0xFF80FF, 0x0000FF, 0x00FFFF,
    0x00FF80, 0x40FF00, 0xFFFF00, 0xC08000, 0xC08080, 0x404080, 0x4080FF, 0x00FF00, 0x804000, 0xFF8080, 0x400080,
    0x000000, 0x8000FF, 0x000080, 0x0080FF, 0x008000, 0xFF0000, 0xA00000, 0x800080, 0xFF0080, 0x000040, 0x004080,
    0x004000, 0x004040, 0x800000, 0x400000, 0x400040, 0x800040, 0x008080, 0x808080, 0x808040, 0xC0C0C0, 0x400040};

// Images gets the list's address, so the list may still be filled after this call, as the swatch
// list is further down. A glyph of -1 is passed on as it stands.
void Button(TSpeedButton& b, TControl& parent, const TAlphaImageList* images, std::int32_t glyph,
            std::u16string_view hint) {
  b.Parent = &parent;
  b.Images = images;
  b.SetImageIndex(glyph);
  b.Hint = std::u16string(hint);
}

// The range goes in before the position, so the position is set against its final limits: the font
// slider gets 8 to 72 first, then 14.
void Slider(TTrackBar& t, TControl& parent, std::int32_t min, std::int32_t max, std::int32_t position,
            std::u16string_view hint) {
  t.Parent = &parent;
  t.SetRange(min, max);
  t.SetPosition(position);
  t.ShowTicks = false;
  t.Hint = std::u16string(hint);
}

}  // namespace

// Works from the outside in: the window and its bars first, then the controls that take those bars
// as Parent, and the change handlers last, once the starting values are in place.
void TfmPictavo::ApplyDesign() {
  Caption = u"Pictavo";
  BorderNone = true;
  KeyPreview = true;
  DoubleBuffered = true;
  ShowHint = true;
  FontName = u"MS Sans Serif";
  // A negative height follows the Windows font convention: character height without internal
  // leading, here 11 pixels, or about 8 points at 96 dpi.
  FontHeight = -11;
  Width = 795;
  Height = 414;
  Visible = false;

  sPTools.Parent = this;
  sPTools.Align = TAlign::alTop;
  sScrollBox.Parent = this;
  // Takes the room that the top and bottom aligned controls leave.
  sScrollBox.Align = TAlign::alClient;
  sPColors.Parent = this;
  sPColors.Align = TAlign::alBottom;
  sSplitter.Parent = this;
  sSplitter.Align = TAlign::alBottom;
  sSplitter.Height = SplitterHeight;
  sSplitter.Cursor = Cursors::crVSplit;
  sSkinProvider1.SkinSection = u"FORM";

  const TAlphaImageList* glyphs = &sAlphaImageList.List;
  const TAlphaImageList* colors = &aiColors.List;
  const struct {
    TSpeedButton& button;
    TControl& parent;
    const TAlphaImageList* images;
    std::int32_t glyph;  // -1: none until a brush or stamp is chosen
    std::u16string_view hint;
  } buttons[] = {
      {sSBPen, sPTools, glyphs, 5, Hints::Pen},
      {sSBBrush, sPTools, glyphs, 19, Hints::Brush},
      {sSBStamp, sPTools, glyphs, 20, Hints::Stamp},
      {sSBBucket, sPTools, glyphs, 17, Hints::Bucket},
      {sSBPicker, sPTools, glyphs, 18, Hints::Picker},
      {sSBRect, sPTools, glyphs, 2, Hints::Rect},
      {sSBEllipse, sPTools, glyphs, 4, Hints::Ellipse},
      {sSBLine, sPTools, glyphs, 9, Hints::Line},
      {sSBText, sPTools, glyphs, 0, Hints::Text},
      {sSBSave, sPTools, glyphs, 14, Hints::Save},
      {sSBCopy, sPTools, glyphs, 13, Hints::Copy},
      {sSBClean, sPTools, glyphs, 16, Hints::Clean},
      {sSBUndo, sPTools, glyphs, 21, Hints::Undo},
      {sSBRedo, sPTools, glyphs, 22, Hints::Redo},
      {sSBBorder, sPTools, glyphs, 10, Hints::Border},
      {sSBBorderAndFill, sPTools, glyphs, 11, Hints::BorderAndFill},
      {sSBFill, sPTools, glyphs, 12, Hints::Fill},
      {sSBBold, sPTools, glyphs, 6, Hints::Bold},
      {sSBItalic, sPTools, glyphs, 7, Hints::Italic},
      {sSBUnderline, sPTools, glyphs, 8, Hints::Underline},
      {sSBBrushStyle, sPTools, &graphics_.aiBrushes, -1, Hints::BrushStyle},
      {sSBStampImage, sPTools, &graphics_.aiStampes, -1, Hints::StampImage},
      {sSBPenColor, sPColors, colors, 1, Hints::PenColor},
      {sSBBrushColor, sPColors, colors, 0, Hints::BrushColor},
  };
  // The rows hold references, so each call sets up the board's own component. The table itself
  // lasts only for this method; Button copies the hint text out of it.
  for (const auto& b : buttons) Button(b.button, b.parent, b.images, b.glyph, b.hint);

  for (TSpeedButton* b : ToolButtons()) b->JoinGroup(toolGroup_, 1);
  // Set after the loop above, so the picker is already in the tool group when it goes down as the
  // starting tool.
  sSBPicker.SetDown(true);
  for (TSpeedButton* b : {&sSBBorder, &sSBBorderAndFill, &sSBFill}) b->JoinGroup(figureStyleGroup_, 2);
  sSBBorderAndFill.SetDown(true);
  // Independent toggles: each its own group that allows all up.
  sSBBold.JoinGroup(boldGroup_, 3);
  sSBItalic.JoinGroup(italicGroup_, 4);
  sSBUnderline.JoinGroup(underlineGroup_, 5);
  for (TSpeedButton* b : {&sSBBold, &sSBItalic, &sSBUnderline}) {
    // A group normally keeps one button down, so without this a lone toggle such as bold could not
    // be clicked off again.
    b->AllowAllUp = true;
    b->Flat = true;
  }

  Slider(sTBPenSize, sPTools, 1, 16, 5, Hints::LineWidth);
  Slider(sTBFontSize, sPTools, 8, 72, 14, Hints::FontSize);
  sCBFontName.Parent = &sPTools;
  sCBFontName.SetBounds(0, 0, 162, 22);
  sCBFontName.Hint = std::u16string(Hints::FontName);

  sColorsPanel.Parent = &sPColors;
  sColorsPanel.SetBounds(0, 0, 310, 30);
  sColorsPanel.Hint = std::u16string(Hints::Palette);
  // Palette entries have no alpha of their own; the OR makes them opaque, so 0x8080FF becomes
  // 0xFF8080FF.
  for (std::uint32_t rgb : PaletteRgb) sColorsPanel.Colors.push_back(0xFF000000u | rgb);
  sCSInticator.Parent = &sPColors;
  sCSInticator.Hint = std::u16string(Hints::Indicator);
  sCSInticator.ColorValue = Color32(0x00, 0xFF, 0xFF);
  Slider(sTBAlphaChanel, sPColors, 0, 200, 0, Hints::Transparency);
  sOutOfStepSign.Parent = &sPColors;
  sOutOfStepSign.Hint = std::u16string(Hints::OutOfStep);
  sOutOfStepSign.Visible = false;

  iDrawArea.Parent = &sScrollBox;
  // Sized by the picture and not by the window: the scroll box shows whatever part of it fits.
  iDrawArea.SetBounds(0, 0, PictureWidth, PictureHeight);

  // The two swatch glyphs until a colour is chosen: white (secondary) and black (primary).
  aiColors.List.Items.resize(2);
  // The indexes must match the glyph numbers in the button table: 0 belongs to sSBBrushColor and 1
  // to sSBPenColor. The resize has to come first, so that both entries exist to be drawn.
  DrawSwatch(0, clWhite32);
  DrawSwatch(1, clBlack32);

  UpdateTimer.Interval = 100;

  // Attached after the SetRange, SetPosition and palette calls above, so filling in the starting
  // values does not run these handlers. Each captures this, and so may run only while the board
  // exists.
  sTBPenSize.OnChange = [this] { sTBPenSizeChange(); };
  sTBAlphaChanel.OnChange = [this] { sTBAlphaChanelChange(); };
  sTBFontSize.OnChange = [this] { TextAttrOnChange(&sTBFontSize); };
  sColorsPanel.OnChange = [this] { sColorsPanelChange(); };
}
