#include "board/tools/StrokeTool.h"

#include "board/Pictavo.h"
#include "engine/DouglasPeuckers.h"

void TStrokeTool::MouseDown(const TDrawAreaMouse& mouse) {
  board_.DrawKind = Kind;
  board_.StrokePoints = {{mouse.X, mouse.Y}};
  board_.DrawTimer->SetPoints(board_.StrokePoints, Kind, false);
}

void TStrokeTool::MouseMove(const TDrawAreaMouse& mouse) {
  // Every move adds a point; the preview adds the new segments only.
  board_.AddStrokePoint(mouse.X, mouse.Y);
  board_.DrawTimer->SetPoints(board_.StrokePoints, board_.DrawKind, false);
}

void TStrokeTool::MouseUp(const TDrawAreaMouse&) {
  std::vector<TPoint>& points = board_.StrokePoints;
  if (points.size() > 2) points.resize(std::size_t(SimplifyPolyline(points, Tolerance)));
  // The simplified stroke is drawn afresh, so this board shows what the others draw.
  board_.DrawTimer->SetPoints(points, board_.DrawKind, true);
  board_.DrawTimer->Flush();
  board_.CommitPreview();
  board_.SendStroke();
  points.clear();
}
