#pragma once
#include "board/tools/BoardTool.h"

// The straight line: the point pressed is the anchor, a move previews the line from the
// anchor to the mouse, the release commits it and sends it ("P" with its two ends).
class TLineTool : public TBoardTool {
 public:
  using TBoardTool::TBoardTool;
};
