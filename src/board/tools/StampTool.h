#pragma once
#include "board/tools/BoardTool.h"

// The stamp: previewed at the point pressed and then under the mouse; the release commits
// it and sends it ("S" at the last position).
class TStampTool : public TBoardTool {
 public:
  using TBoardTool::TBoardTool;

  void MouseDown(const TDrawAreaMouse& mouse) override;
  void MouseMove(const TDrawAreaMouse& mouse) override;
  void MouseUp(const TDrawAreaMouse& mouse) override;
};
