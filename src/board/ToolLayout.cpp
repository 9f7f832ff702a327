// The two bars: placing their controls, and what the tool that is down shows of them.
#include <algorithm>
#include <optional>

#include "board/BoardHints.h"
#include "board/Pictavo.h"

// x goes in as the control's left edge and comes out as the next control's, gap past this one's
// right edge.
void TfmPictavo::PlaceToolControl(TControl& control, std::int32_t& x, std::int32_t rowTop, std::int32_t gap) {
  constexpr std::int32_t rowHeight = 26;
  control.Left = x;
  // Only these kinds are given a size here. Any other control must have its size before the call,
  // since both the centring and the step in x read it.
  if (dynamic_cast<TSpeedButton*>(&control) != nullptr || dynamic_cast<TColorSelect*>(&control) != nullptr) {
    control.Width = 26;
    control.Height = 26;
  } else if (dynamic_cast<TTrackBar*>(&control) != nullptr) {
    control.Width = 150;
    control.Height = 26;
  }
  // Centred in the row: a control 20 high gets (26 - 20) / 2 = 3 below rowTop, and one 26 high
  // sits at rowTop itself.
  control.Top = rowTop + (rowHeight - control.Height) / 2;
  x += gap + control.Width;
}

void TfmPictavo::LayoutBars() {
  // Controls placed at the same x share a slot; the tool decides which one is visible.
  std::int32_t x = 1;
  // The order of the list is the order on the bar. For controls 26 wide the first stands at 1, the
  // second at 1 + 26 + 1 = 28.
  for (TControl* c : std::initializer_list<TControl*>{
           &sSBSave, &sSBCopy, &sSBClean, &sSBUndo, &sSBRedo, &sSBPen, &sSBBrush, &sSBStamp, &sSBBucket, &sSBPicker,
           &sSBRect, &sSBEllipse, &sSBLine, &sSBText, &sTBPenSize, &sSBBorder, &sSBFill, &sSBBorderAndFill})
    PlaceToolControl(*c, x, 0, 1);
  // Back to the slot of the pen size, whose Left the loop above has just set. The font controls
  // and then the brush style start there, as no tool shows them together with the pen size.
  x = sTBPenSize.Left;
  for (TControl* c : std::initializer_list<TControl*>{&sTBFontSize, &sSBBold, &sSBUnderline, &sSBItalic, &sCBFontName})
    PlaceToolControl(*c, x, 0, 1);
  x = sTBPenSize.Left;
  PlaceToolControl(sSBBrushStyle, x, 0, 1);
  // The stamp shows its image button and the pen size together, so the image takes the slot of the
  // figure styles, which the stamp hides.
  x = sSBBorder.Left;
  PlaceToolControl(sSBStampImage, x, 0, 1);

  x = 2;
  for (TControl* c : std::initializer_list<TControl*>{&sSBPenColor, &sSBBrushColor, &sColorsPanel, &sCSInticator})
    PlaceToolControl(*c, x, 1, 2);
  // Each tool shows either the indicator or the alpha bar, so the two can share a slot.
  x = sCSInticator.Left;
  PlaceToolControl(sTBAlphaChanel, x, 1, 2);
  // x already stands 2 past the alpha bar, which leaves 4 between that bar and the sign.
  sOutOfStepSign.SetBounds(x + 2, 4, 20, 20);
}

// Works from the edges inwards and leaves the rest to the scroll box. With a height of 400, bars
// of 28 and a splitter of 3, the splitter lies at 397, the colours at 369 and the scroll box from
// 28 to 369.
void TfmPictavo::AlignControls() {
  const std::int32_t width = std::max(Width, 0);
  const std::int32_t height = std::max(Height, 0);
  // A hidden bar takes no room (a board too short for its bars, docking).
  const std::int32_t top = sPTools.Visible ? sPTools.Height : 0;
  sPTools.SetBounds(0, 0, width, sPTools.Height);
  std::int32_t bottom = height;
  bottom -= sSplitter.Height;
  sSplitter.SetBounds(0, bottom, width, sSplitter.Height);
  if (sPColors.Visible) bottom -= sPColors.Height;
  // While hidden, the colour bar was not taken off bottom, so its height comes off here: it keeps
  // the place it has when shown, and the scroll box covers that room.
  sPColors.SetBounds(0, bottom - (sPColors.Visible ? 0 : sPColors.Height), width, sPColors.Height);
  // On a board lower than its bars and splitter together the difference is negative, and the
  // height stays 0.
  sScrollBox.SetBounds(0, top, width, std::max(bottom - top, 0));
  sScrollBox.UpdateScrollBars();
}

namespace {

// What selecting a tool changes.
struct ToolTraits {
  std::int32_t Cursor;
  std::optional<TDrawKind> LastTool;  // none: unchanged
  // The rows below fill these by position: a flag put in between shifts the meaning of those after
  // it in every row.
  bool PenSize, Font, BrushStyle, StampImage, FigureStyle, Alpha, Indicator;
};

// For a shape number outside 1..9: of the controls switched by these flags only the alpha bar
// shows, and LastTool stays.
constexpr ToolTraits NoTool{Cursors::crCross, std::nullopt, false, false, false, false, false, true, false};

// In the order of the preference numbers 1..9.
constexpr ToolTraits Traits[9] = {
    {Cursors::Pencil, TDrawKind::Pencil, true, false, false, false, false, true, false},
    {Cursors::Brush, TDrawKind::Brush, false, false, true, false, false, true, false},
    {Cursors::Stamp, TDrawKind::Stamp, true, false, false, true, false, true, false},
    {Cursors::Bucket, TDrawKind::Bucket, false, false, false, false, false, true, false},
    {Cursors::Picker, std::nullopt, false, false, false, false, false, false, true},
    {Cursors::Rectangle, TDrawKind::Rectangle, true, false, false, false, true, true, false},
    {Cursors::Ellipse, TDrawKind::Ellipse, true, false, false, false, true, true, false},
    {Cursors::Line, TDrawKind::Line, true, false, false, false, false, true, false},
    {Cursors::crIBeam, TDrawKind::Text, false, true, false, false, false, true, false},
};

}  // namespace

// Reads the buttons and not sender, so code may call it with nullptr, but the new tool's button
// must be down first, as the picker does on its release.
void TfmPictavo::DrawToolMouseClick(const TComponent* sender) {
  // The rectangle and the ellipse share the three style buttons, so their images follow the
  // figure. Other tools hide the buttons and leave the images alone.
  if (sSBRect.Down()) {
    sSBBorder.SetImageIndex(10);
    sSBBorderAndFill.SetImageIndex(11);
    sSBFill.SetImageIndex(12);
  } else if (sSBEllipse.Down()) {
    sSBBorder.SetImageIndex(3);
    sSBBorderAndFill.SetImageIndex(1);
    sSBFill.SetImageIndex(15);
  }

  const std::int32_t shape = CurrentShape();
  // Number 1 is Traits[0] and 9 is Traits[8]; the range check keeps the index inside the array.
  const ToolTraits& tool = shape >= 1 && shape <= 9 ? Traits[shape - 1] : NoTool;
  sTBPenSize.Visible = tool.PenSize;
  for (TControl* c : std::initializer_list<TControl*>{&sTBFontSize, &sCBFontName, &sSBBold, &sSBItalic, &sSBUnderline})
    c->Visible = tool.Font;
  sSBBrushStyle.Visible = tool.BrushStyle;
  sSBStampImage.Visible = tool.StampImage;
  for (TControl* c : std::initializer_list<TControl*>{&sSBBorder, &sSBFill, &sSBBorderAndFill})
    c->Visible = tool.FigureStyle;
  sTBAlphaChanel.Visible = tool.Alpha;
  sCSInticator.Visible = tool.Indicator;

  iDrawArea.Cursor = tool.Cursor;
  // The picker has no kind here, so LastTool still names the tool to return to after a colour is
  // picked.
  if (tool.LastTool) LastTool = *tool.LastTool;

  switch (LastTool) {
    case TDrawKind::Pencil:
      sTBPenSize.Hint = std::u16string(Hints::PencilWidth);
      break;
    case TDrawKind::Stamp:
      sTBPenSize.Hint = std::u16string(Hints::StampSize);
      break;
    case TDrawKind::Rectangle:
    case TDrawKind::Ellipse:
    case TDrawKind::Line:
      sTBPenSize.Hint = std::u16string(Hints::LineWidth);
      break;
    // The brush, the bucket and the text hide the pen size, so its old hint may stay.
    default:
      break;
  }

  // Another tool ends the text entry without sending it; its preview goes with it, or
  // the next drawing would add to a mask that still holds the text.
  if (TextEditing && !sSBText.Down()) {
    TextEditing = false;
    DiscardPreview();
  }

  if (services_.View != nullptr) {
    services_.View->Repaint(sPTools);
    services_.View->Repaint(sPColors);
  }
  SafeFocus(iDrawArea);
}
