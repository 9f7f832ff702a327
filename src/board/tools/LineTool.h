#pragma once
#include "board/tools/BoardTool.h"

// The straight line: the point pressed is the anchor, a move previews the line from the
// anchor to the mouse, the release commits it and sends it ("P" with its two ends). A
// release without a move gives the line of one point at the anchor.
class TLineTool : public TBoardTool {
 public:
  using TBoardTool::TBoardTool;

  void MouseDown(const TDrawAreaMouse& mouse) override;
  void MouseMove(const TDrawAreaMouse& mouse) override;
  void MouseUp(const TDrawAreaMouse& mouse) override;
};
