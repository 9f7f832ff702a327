// The live preview: the pending shape of DrawTimer drawn onto the preview layer. The
// engine is told what previewDirty_ knows, so a small shape costs what it touches.
#include "board/Pictavo.h"

void TfmPictavo::DrawPreviewShape() {
  TDrawTimer& t = *DrawTimer;
  TBitmap32& preview = PreviewBitmap();
  switch (t.Kind) {
    case 0:
    case 1:
      if (t.Final) t.UpdateCount = 0;
      graphics_.DrawPolyLine(t.Points, preview, t.Kind == 0 ? static_cast<const TBitmap32&>(*PenBitmap) : *BrushBitmap,
                             *MaskBitmap, t.UpdateCount, ActivePenTexture(), &previewDirty_);
      t.UpdateCount = 0;
      break;
    case 2:
      graphics_.DrawStamp(t.X1, t.Y1, t.Size * 8, preview, *StampBitmap, *MaskBitmap, ActivePenTexture(),
                          &previewDirty_);
      break;
    case 3:
    case 4:
      graphics_.DrawFigure(t.X1, t.Y1, t.X2, t.Y2, preview, *MaskBitmap, t.Kind == 4, t.Size,
                           static_cast<std::uint8_t>(FigureStyle()), ActivePenTexture(), ActiveBrushTexture(),
                           &previewDirty_);
      break;
    case 5:
      graphics_.DrawText(t.X1, t.Y1, preview, *MaskBitmap, t.Text, ActivePenTexture(), t.ShowCaret, &previewDirty_);
      break;
    case 6:
      graphics_.DrawLine(t.X1, t.Y1, t.X2, t.Y2, preview, *PenBitmap, *MaskBitmap, ActivePenTexture(), &previewDirty_);
      break;
    default:
      break;
  }
}
