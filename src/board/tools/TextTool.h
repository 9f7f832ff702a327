#pragma once
#include "board/tools/BoardTool.h"

// The text: a click starts an entry at the point (or moves the one being typed there) and
// the release gives the font size slider the focus; typed characters edit the preview,
// Enter commits and sends the line ("T") and starts the next one below, Escape drops it.
class TTextTool : public TBoardTool {
 public:
  using TBoardTool::TBoardTool;
};
