/*
 * Fills this board first, then sends only the point pressed.
 */
#include "board/tools/BucketTool.h"

#include "board/Pictavo.h"

void TBucketTool::MouseDown(const TDrawAreaMouse& mouse) {
  board_.CommitFill(mouse.X, mouse.Y, Tolerance);
  board_.SendFill(mouse.X, mouse.Y);
}
