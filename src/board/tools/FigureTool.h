#pragma once
#include "board/DrawKind.h"
#include "board/tools/BoardTool.h"

// The rectangle and the ellipse: the point pressed is the anchor, a move previews the
// figure from the anchor to the mouse, the release commits it and sends it ("R" or "E").
// A release without a move gives a figure without extent at the anchor, committed and sent
// like any other, so every board commits the same operation.
class TFigureTool : public TBoardTool {
 public:
  TFigureTool(TfmPictavo& board, TDrawKind kind) : TBoardTool(board), Kind(kind) {}

  void MouseDown(const TDrawAreaMouse& mouse) override;
  void MouseMove(const TDrawAreaMouse& mouse) override;
  void MouseUp(const TDrawAreaMouse& mouse) override;

  const TDrawKind Kind;  // Rectangle or Ellipse
};
