// The board's input: the drawing area's mouse and the keys, as the views hand them over,
// passed on to the tool whose button is down.
#include "board/Pictavo.h"

void TfmPictavo::iDrawAreaMouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  if (TBoardTool* tool = ActiveTool()) tool->MouseDown({button, shift, x, y});
}

void TfmPictavo::iDrawAreaMouseMove(TShiftState shift, std::int32_t x, std::int32_t y) {
  if (TBoardTool* tool = ActiveTool()) tool->MouseMove({TMouseButton::mbLeft, shift, x, y});
}

void TfmPictavo::iDrawAreaMouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  if (TBoardTool* tool = ActiveTool()) tool->MouseUp({button, shift, x, y});
}

void TfmPictavo::FormKeyDown(std::uint16_t& key, TShiftState shift) {
  if (TBoardTool* tool = ActiveTool()) tool->KeyDown(key, shift);
}

void TfmPictavo::OnKeyPress(char16_t& key) {
  if (TBoardTool* tool = ActiveTool()) tool->KeyPress(key);
}
