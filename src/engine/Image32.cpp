/*
 * Composes an image by copying the base bitmap's rows, then drawing the layers in list order.
 */
#include "engine/Image32.h"

#include "engine/Blend.h"

TBitmapLayer& TImage32::AddLayer() {
  Layers.push_back(std::make_unique<TBitmapLayer>());
  // The reference survives later growth of Layers, since the vector moves only the owning
  // pointers.
  return *Layers.back();
}

TRect TImage32::RenderTo(TBitmap32& dst) const {
  const TRect area = Intersect(Intersect(dst.BoundsRect(), Bitmap.BoundsRect()), TRect{0, 0, width_, height_});
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    auto from = Bitmap.Row(y);
    std::copy(from.begin() + area.Left, from.begin() + area.Right, dst.Row(y).begin() + area.Left);
  }
  for (const auto& layer : Layers) DrawBitmap(dst, layer->Location, layer->Bitmap);
  return area;
}
