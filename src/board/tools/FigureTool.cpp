#include "board/tools/FigureTool.h"

#include "board/Pictavo.h"

void TFigureTool::MouseDown(const TDrawAreaMouse& mouse) {
  board_.DrawKind = Kind;
  // Without this the pending shape would still be the previous gesture's, and a release
  // without a move would send that figure again.
  board_.DrawTimer->SetShape(mouse.X, mouse.Y, mouse.X, mouse.Y, board_.sTBPenSize.Position(), Kind);
}

void TFigureTool::MouseMove(const TDrawAreaMouse& mouse) {
  board_.DrawTimer->SetShape(board_.StartX, board_.StartY, mouse.X, mouse.Y, board_.sTBPenSize.Position(),
                             board_.DrawKind);
}

void TFigureTool::MouseUp(const TDrawAreaMouse&) {
  board_.DrawTimer->Flush();
  board_.CommitPreview();
  board_.SendFigure();
}
