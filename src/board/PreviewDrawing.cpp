// The live preview: the pending shape of DrawTimer drawn onto the preview layer.
#include "board/Pictavo.h"

void TfmPictavo::DrawPreviewShape() {
  TDrawTimer& t = *DrawTimer;
  TBitmap32& preview = PreviewBitmap();
  switch (t.Kind) {
    case 0:
    case 1:
      if (t.Final) t.UpdateCount = 0;
      graphics_.DrawPolyLine(t.Points, preview, t.Kind == 0 ? static_cast<const TBitmap32&>(*PenBitmap) : *BrushBitmap,
                             *MaskBitmap, t.UpdateCount, ActivePenTexture());
      t.UpdateCount = 0;
      break;
    case 2:
      graphics_.DrawStamp(t.X1, t.Y1, t.Size * 8, preview, *StampBitmap, *MaskBitmap, ActivePenTexture());
      break;
    case 6:
      graphics_.DrawLine(t.X1, t.Y1, t.X2, t.Y2, preview, *PenBitmap, *MaskBitmap, ActivePenTexture());
      break;
    default:
      // Figures (3, 4) and text (5) are drawn by the figure and text routines of the engine.
      break;
  }
}
