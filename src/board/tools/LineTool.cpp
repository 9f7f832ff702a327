#include "board/tools/LineTool.h"

#include "board/Pictavo.h"

void TLineTool::MouseDown(const TDrawAreaMouse& mouse) {
  board_.DrawKind = TDrawKind::Line;
  // As for the figures: the previous gesture's line must not be sent again.
  board_.DrawTimer->SetShape(mouse.X, mouse.Y, mouse.X, mouse.Y, 0, TDrawKind::Line);
}

void TLineTool::MouseMove(const TDrawAreaMouse& mouse) {
  board_.DrawTimer->SetShape(board_.StartX, board_.StartY, mouse.X, mouse.Y, 0, TDrawKind::Line);
}

void TLineTool::MouseUp(const TDrawAreaMouse&) {
  board_.DrawTimer->Flush();
  board_.CommitPreview();
  board_.SendStroke();
}
