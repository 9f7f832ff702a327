/*
 * Keeps the pending stamp under the mouse until the release commits and sends it.
 */
#include "board/tools/StampTool.h"

#include "board/Pictavo.h"

void TStampTool::MouseDown(const TDrawAreaMouse& mouse) {
  board_.DrawKind = TDrawKind::Stamp;
  // Sets the shape at once, so a release without a move stamps here.
  MouseMove(mouse);
}

void TStampTool::MouseMove(const TDrawAreaMouse& mouse) {
  board_.DrawTimer->SetShape(mouse.X, mouse.Y, 0, 0, board_.sTBPenSize.Position(), TDrawKind::Stamp);
}

void TStampTool::MouseUp(const TDrawAreaMouse&) {
  board_.DrawTimer->Flush();
  board_.CommitPreview();
  board_.SendStamp();
}
