// The board's input: the drawing area's mouse and the keys, as the views hand them over.
// What every gesture shares is done here; the tool does the rest (src/board/tools).
#include "board/Pictavo.h"
#include "engine/Guarded.h"

void TfmPictavo::iDrawAreaMouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  SafeFocus(iDrawArea);
  // The picker acts at the release; the middle button draws nothing.
  if (sSBPicker.Down() || button == TMouseButton::mbMiddle) return;
  SwapSources = button == TMouseButton::mbRight;
  TBoardTool* tool = ActiveTool();
  const TDrawAreaMouse mouse{button, shift, x, y};
  if (tool != nullptr && tool->ActsOnPress()) {
    tool->MouseDown(mouse);
    return;
  }
  if (Drawing) {
    // A second button during a gesture cancels it: nothing is committed or sent.
    Drawing = false;
    StrokePoints.clear();
    DiscardPreview();
    return;
  }
  // The left button captures by itself; the text tool has no gesture to follow.
  if (button == TMouseButton::mbRight && !sSBText.Down() && services_.View != nullptr)
    services_.View->SetMouseCapture(iDrawArea);
  StartX = x;
  StartY = y;
  Drawing = true;
  if (tool != nullptr) tool->MouseDown(mouse);
}

void TfmPictavo::iDrawAreaMouseMove(TShiftState shift, std::int32_t x, std::int32_t y) {
  const TDrawAreaMouse mouse{TMouseButton::mbLeft, shift, x, y};
  if (sSBPicker.Down()) ActiveTool()->MouseMove(mouse);
  if (!Drawing) return;
  if (TBoardTool* tool = ToolOfKind(DrawKind)) tool->MouseMove(mouse);
}

void TfmPictavo::iDrawAreaMouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  if (button == TMouseButton::mbMiddle) return;
  if (button == TMouseButton::mbRight && services_.View != nullptr) services_.View->ReleaseMouseCapture();
  const TDrawAreaMouse mouse{button, shift, x, y};
  // What was done of the commit and the send before a failure stays done.
  Guarded(u"TfmPictavo.iDrawAreaMouseUp()", [&] {
    if (sSBPicker.Down()) {
      ActiveTool()->MouseUp(mouse);
      return;
    }
    if (Drawing) {
      Drawing = false;
      if (TBoardTool* tool = ToolOfKind(DrawKind)) tool->MouseUp(mouse);
    }
    // After a click with the text tool the typed keys still reach OnKeyPress first.
    if (DrawKind == TDrawKind::Text && sTBFontSize.Visible) SafeFocus(sTBFontSize);
  });
}

void TfmPictavo::FormKeyDown(std::uint16_t& key, TShiftState shift) {
  // Shift and Alt do not matter; the key goes on to the control with the focus.
  if (shift.Ctrl) {
    bool shortcut = true;
    switch (key) {
      case 'Z':
        Undo(true);
        break;
      case 'Y':
        Redo(true);
        break;
      case 'C':
        sSBCopyClick(&sSBCopy);
        break;
      case 'S':
        sSBSaveClick(&sSBSave);
        break;
      default:
        shortcut = false;
        break;
    }
    if (shortcut) SafeFocus(iDrawArea);
  }
  if (TBoardTool* tool = ActiveTool()) tool->KeyDown(key, shift);
}

void TfmPictavo::OnKeyPress(char16_t& key) {
  if (TBoardTool* tool = ActiveTool()) tool->KeyPress(key);
}

void TfmPictavo::AddStrokePoint(std::int32_t x, std::int32_t y) {
  StrokePoints.push_back({x, y});
}
