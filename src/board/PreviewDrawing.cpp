// The live preview: the pending shape of DrawTimer drawn onto the preview layer. The
// engine is told what previewDirty_ knows, so a small shape costs what it touches.
#include "board/Pictavo.h"

// Draws the pending shape of DrawTimer by its Kind and returns the rectangle the engine reports as
// touched. Each drawing call also gets previewDirty_, so the record of what the preview holds
// carries over from one pass to the next.
TRect TfmPictavo::DrawPreviewShape() {
  TDrawTimer& t = *DrawTimer;
  TBitmap32& preview = PreviewBitmap();
  TRect touched;
  switch (t.Kind) {
    case TDrawKind::Pencil:
    case TDrawKind::Brush:
      // The last pass of a stroke hands over a count of zero, whatever had built up before it.
      if (t.Final) t.UpdateCount = 0;
      touched = graphics_.DrawPolyLine(
          t.Points, preview, t.Kind == TDrawKind::Pencil ? static_cast<const TBitmap32&>(*PenBitmap) : *BrushBitmap,
          *MaskBitmap, t.UpdateCount, ActivePenTexture(), &previewDirty_);
      // The count has been used by the call above; left standing, it would be passed again next
      // time.
      t.UpdateCount = 0;
      break;
    case TDrawKind::Stamp:
      // The stamp's size grows in steps of eight: Size 5 is passed as 40.
      touched = graphics_.DrawStamp(t.X1, t.Y1, t.Size * 8, preview, *StampBitmap, *MaskBitmap, ActivePenTexture(),
                                    &previewDirty_);
      break;
    case TDrawKind::Rectangle:
    case TDrawKind::Ellipse:
      touched = graphics_.DrawFigure(t.X1, t.Y1, t.X2, t.Y2, preview, *MaskBitmap, t.Kind == TDrawKind::Ellipse, t.Size,
                                     static_cast<std::uint8_t>(FigureStyle()), ActivePenTexture(), ActiveBrushTexture(),
                                     &previewDirty_);
      break;
    case TDrawKind::Text:
      touched =
          graphics_.DrawText(t.X1, t.Y1, preview, *MaskBitmap, t.Text, ActivePenTexture(), t.ShowCaret, &previewDirty_);
      break;
    case TDrawKind::Line:
      touched = graphics_.DrawLine(t.X1, t.Y1, t.X2, t.Y2, preview, *PenBitmap, *MaskBitmap, ActivePenTexture(),
                                   &previewDirty_);
      break;
    // Nothing is previewed for a fill, so the caller gets the default-constructed rectangle.
    case TDrawKind::Bucket:
      break;
  }
  return touched;
}
