#pragma once
#include "engine/Bitmap32.h"
#include "engine/Blend.h"

// Draws a layer onto the picture for good, both placed at (0, 0) and clipped to the
// smaller. It is the routine that composes the shown picture, so the picture after a
// merge is exactly what was shown before it:
//  - dmBlend: weight a = layer pixel alpha x MasterAlpha / 255; each colour channel moves
//    from the picture's value towards the layer's: C = (Cl x a + Cp x (255 - a)) / 255,
//    and the alpha accumulates as "over": A = Ap + (255 - Ap) x a / 255, all rounded to
//    nearest. An opaque picture therefore stays opaque; a = 0 leaves the pixel alone,
//    a = 255 takes the layer's pixel.
//  - dmOpaque: the layer's pixels are copied.
inline void MergeLayer(TBitmap32& picture, const TBitmap32& layer) {
  DrawBitmap(picture, picture.BoundsRect(), layer);
}
// The same limited to area of the picture: enough when the layer is fully transparent
// outside it.
inline void MergeLayer(TBitmap32& picture, const TBitmap32& layer, const TRect& area) {
  DrawBitmap(picture, picture.BoundsRect(), layer, area);
}
// The same for a layer clear also outside rows within area.
inline void MergeLayer(TBitmap32& picture, const TBitmap32& layer, const TRect& area, const TRowSpans& rows) {
  DrawBitmap(picture, picture.BoundsRect(), layer, area, rows);
}
