#pragma once
#include "board/DrawKind.h"
#include "board/tools/BoardTool.h"

// The pencil and the brush: a stroke starts at the point pressed and previews a dot,
// every move adds a point, the release simplifies the stroke, draws it whole, sends it
// ("P" or "B" with its points) and commits it.
class TStrokeTool : public TBoardTool {
 public:
  TStrokeTool(TfmPictavo& board, TDrawKind kind) : TBoardTool(board), Kind(kind) {}

  void MouseDown(const TDrawAreaMouse& mouse) override;
  void MouseMove(const TDrawAreaMouse& mouse) override;
  void MouseUp(const TDrawAreaMouse& mouse) override;

  const TDrawKind Kind;  // Pencil or Brush
  // The final stroke is thinned to the points farther than this from their chord: the
  // command is shorter, and the picture shows no difference.
  static constexpr double Tolerance = 0.7;
};
