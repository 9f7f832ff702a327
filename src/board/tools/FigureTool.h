#pragma once
#include "board/DrawKind.h"
#include "board/tools/BoardTool.h"

// The rectangle and the ellipse: the point pressed is the anchor, a move previews the
// figure from the anchor to the mouse, the release commits it and sends it ("R" or "E").
class TFigureTool : public TBoardTool {
 public:
  TFigureTool(TfmPictavo& board, TDrawKind kind) : TBoardTool(board), Kind(kind) {}

  const TDrawKind Kind;  // Rectangle or Ellipse
};
