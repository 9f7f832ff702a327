#pragma once
#include "board/tools/BoardTool.h"

// The colour picker: while the mouse moves the colour indicator shows the colour under it;
// the release takes that colour and returns to the tool used before. It draws and sends
// nothing.
class TPickerTool : public TBoardTool {
 public:
  using TBoardTool::TBoardTool;
};
