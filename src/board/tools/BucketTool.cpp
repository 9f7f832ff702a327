#include "board/tools/BucketTool.h"

#include "board/Pictavo.h"

void TBucketTool::MouseDown(const TDrawAreaMouse& mouse) {
  board_.FloodFillPreview(mouse.X, mouse.Y, Tolerance);
  board_.CommitPreview();
  board_.SendFill(mouse.X, mouse.Y);
}
