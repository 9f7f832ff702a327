#include "board/tools/PickerTool.h"

#include "board/Pictavo.h"

void TPickerTool::MouseMove(const TDrawAreaMouse& mouse) {
  if (board_.Picture().Contains(mouse.X, mouse.Y))
    board_.sCSInticator.ColorValue = board_.DisplayedColor(mouse.X, mouse.Y);
}

void TPickerTool::MouseUp(const TDrawAreaMouse& mouse) {
  // A release outside the picture (the mouse is captured) has no colour to pick.
  if (board_.Picture().Contains(mouse.X, mouse.Y))
    board_.SetPaintSource(mouse.Button == TMouseButton::mbLeft, -1,
                          WindowsColor(board_.DisplayedColor(mouse.X, mouse.Y)));
  if (TSpeedButton* last = board_.ToolButtonOfKind(board_.LastTool)) last->SetDown(true);
  board_.DrawToolMouseClick(nullptr);
}
