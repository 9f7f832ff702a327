#pragma once
#include "board/tools/BoardTool.h"

// The colour picker: while the mouse moves the colour indicator shows the colour under it;
// the release of the left (right) button takes that colour as the primary (secondary)
// source and returns to the tool used before. It draws and sends nothing.
class TPickerTool : public TBoardTool {
 public:
  using TBoardTool::TBoardTool;

  void MouseMove(const TDrawAreaMouse& mouse) override;
  void MouseUp(const TDrawAreaMouse& mouse) override;
};
