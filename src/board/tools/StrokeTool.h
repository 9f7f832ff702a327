#pragma once
#include "board/DrawKind.h"
#include "board/tools/BoardTool.h"

// The pencil and the brush: a stroke starts at the point pressed and previews a dot,
// every move adds a point, the release simplifies the stroke, draws it whole, commits it
// and sends it ("P" or "B" with its points). A second button pressed during the stroke
// cancels it; a stroke of the right button paints with the two sources swapped.
class TStrokeTool : public TBoardTool {
 public:
  TStrokeTool(TfmPictavo& board, TDrawKind kind) : TBoardTool(board), Kind(kind) {}

  const TDrawKind Kind;  // Pencil or Brush
};
