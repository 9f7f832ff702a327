/*
 * Composes the picture and its layers into the pixels shown, and records what must be drawn again.
 * Compose and ComposedPixel start from Shown, which gives the frozen copy, the kept composite or
 * the bare picture, and blend the layers from keptLayers_ up over it. Changed feeds stale_ for the
 * composite, held_ for Thaw, and tracked_ and changedArea_ for callers. The composite is repaired
 * only when read, so changes below must be reported before that.
 */
#include "board/DrawArea.h"

#include <algorithm>

#include "engine/Blend.h"

namespace {

// Copies area of from into dst at the same coordinates.
void CopyRows(const TBitmap32& from, TBitmap32& dst, const TRect& area) {
  // Nothing is clipped here: area must lie inside both bitmaps.
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    auto row = from.Row(y);
    std::copy(row.begin() + area.Left, row.begin() + area.Right, dst.Row(y).begin() + area.Left);
  }
}

}  // namespace

TPictureLayer& TDrawArea::AddLayer(const TBitmap32& bitmap, const TRect& location) {
  Layers.push_back({&bitmap, location, true});
  return Layers.back();
}

void TDrawArea::CopyPicture(TBitmap32& dst, const TRect& area) const {
  CopyRows(Shown(), dst, area);
}

const TBitmap32& TDrawArea::Shown() const {
  // A frozen copy whose size no longer matches the picture's is passed over, and the live content
  // shows.
  if (frozen_.Width() == Picture.Width() && frozen_.Height() == Picture.Height()) return frozen_;
  return keptLayers_ > 0 ? Composite() : Picture;
}

void TDrawArea::Freeze() {
  if (Frozen()) return;
  frozen_ = Shown();
  held_ = {};
}

void TDrawArea::Thaw() {
  if (!Frozen()) return;
  frozen_ = TBitmap32();
  const TRect held = held_;
  held_ = {};
  // Whatever changed under the freeze was marked stale at the time, so held goes out as a change
  // above the kept layers and costs no second recomposing.
  Changed(held, LayerCount());
}

TRect TDrawArea::Compose(TBitmap32& dst, const TRect& area) const {
  const TRect r = Intersect(Intersect(area, dst.BoundsRect()), Picture.BoundsRect());
  if (r.IsEmpty()) return {};
  CopyPicture(dst, r);
  // The copied pixels already hold the kept layers; starting at 0 would blend them twice.
  DrawLayers(dst, {0, 0}, r, std::size_t(keptLayers_), Layers.size(), true);
  return r;
}

// Reads Picture and the kept layers directly, so during a freeze it gives their present state,
// unlike Compose.
TRect TDrawArea::ComposeWhole(TBitmap32& dst, const TRect& area) const {
  const TRect r = Intersect(Intersect(area, dst.BoundsRect()), Picture.BoundsRect());
  if (r.IsEmpty()) return {};
  CopyRows(Picture, dst, r);
  DrawLayers(dst, {0, 0}, r, 0, Layers.size(), false);
  return r;
}

TColor32 TDrawArea::ComposedPixel(std::int32_t x, std::int32_t y) const {
  if (!Picture.Contains(x, y)) return 0;
  // The one-pixel bitmap stands for picture pixel (x, y): for (40, 25), a layer at Left 30, Top 20
  // is drawn at (-10, -5).
  TBitmap32 one(1, 1);
  one.Pixel(0, 0) = Shown().Pixel(x, y);
  DrawLayers(one, {x, y}, {x, y, x + 1, y + 1}, std::size_t(keptLayers_), Layers.size(), true);
  return one.Pixel(0, 0);
}

void TDrawArea::DrawLayers(TBitmap32& dst, TPoint origin, const TRect& clip, std::size_t from, std::size_t to,
                           bool useExtents) const {
  for (std::size_t i = from; i < to && i < Layers.size(); ++i) {
    const TPictureLayer& layer = Layers[i];
    if (!layer.Visible || layer.Bitmap == nullptr) continue;
    const TRect& at = layer.Location;
    TRect part = clip;
    if (useExtents && layer.Extent != nullptr) {
      const TRect& e = *layer.Extent;
      // Extent moves with the layer: {5, 5, 15, 15} in a layer placed at (100, 50) covers {105,
      // 55, 115, 65} of the picture.
      part = Intersect(part, {e.Left + at.Left, e.Top + at.Top, e.Right + at.Left, e.Bottom + at.Top});
      if (part.IsEmpty()) continue;
    }
    const TRect location{at.Left - origin.X, at.Top - origin.Y, at.Right - origin.X, at.Bottom - origin.Y};
    const TRect area{part.Left - origin.X, part.Top - origin.Y, part.Right - origin.X, part.Bottom - origin.Y};
    if (useExtents && layer.Extent != nullptr && layer.Rows != nullptr && layer.Rows->Fits(*layer.Bitmap))
      DrawBitmap(dst, location, *layer.Bitmap, area, *layer.Rows);
    else
      DrawBitmap(dst, location, *layer.Bitmap, area);
  }
}

void TDrawArea::KeepComposite(std::int32_t layers) {
  keptLayers_ = std::max(layers, 0);
  composite_ = TBitmap32();
  stale_ = {};
}

const TBitmap32& TDrawArea::Composite() const {
  if (composite_.Width() != Picture.Width() || composite_.Height() != Picture.Height()) {
    composite_.SetSize(Picture.Width(), Picture.Height());
    stale_ = Picture.BoundsRect();
  }
  Refresh();
  return composite_;
}

const TBitmap32* TDrawArea::MadeComposite() const {
  if (keptLayers_ == 0 || composite_.Width() != Picture.Width() || composite_.Height() != Picture.Height())
    return nullptr;
  for (std::size_t i = 0; i < std::size_t(keptLayers_) && i < Layers.size(); ++i) {
    const TPictureLayer& layer = Layers[i];
    if (!layer.Visible || layer.Bitmap == nullptr || layer.Location != Picture.BoundsRect()) return nullptr;
  }
  Refresh();
  return &composite_;
}

void TDrawArea::Refresh() const {
  const TRect r = Intersect(stale_, Picture.BoundsRect());
  stale_ = {};
  if (r.IsEmpty()) return;
  // The stale area starts again from the picture's own pixels, since blending over the old
  // composite would apply translucent layers twice.
  CopyRows(Picture, composite_, r);
  DrawLayers(composite_, {0, 0}, r, 0, std::size_t(keptLayers_), true);
}

void TDrawArea::KeptLayerPushed(const TRect& area) {
  const bool current = keptLayers_ > 0 && stale_.IsEmpty() && composite_.Width() == Picture.Width() &&
                       composite_.Height() == Picture.Height();
  if (!current) {
    Changed(area);
    return;
  }
  // With 3 kept layers only index 2 is blended in. The layers must already have moved down, and a
  // second call for the same push would blend the new one twice.
  const std::size_t top = std::size_t(keptLayers_) - 1;
  DrawLayers(composite_, {0, 0}, Intersect(area, Picture.BoundsRect()), top, top + 1, true);
  // MarkStale is bypassed to keep the composite current, so held_ is extended here for Thaw.
  if (Frozen()) held_ = Union(held_, Intersect(area, Picture.BoundsRect()));
  Changed(area, LayerCount());
}

void TDrawArea::MarkStale(const TRect& area) {
  if (keptLayers_ > 0) stale_ = Union(stale_, Intersect(area, Picture.BoundsRect()));
  if (Frozen()) held_ = Union(held_, Intersect(area, Picture.BoundsRect()));
}

void TDrawArea::EndUpdate() {
  if (updateCount_ == 0) return;
  // Of two nested brackets the first end goes from 2 to 1 and reports nothing; the second reaches
  // 0 and also marks the whole composite stale.
  if (--updateCount_ == 0) Changed();
}

void TDrawArea::Changed() {
  Changed(Picture.BoundsRect());
}

void TDrawArea::Changed(const TRect& area) {
  // The composite follows every change, in an update bracket too.
  MarkStale(area);
  Changed(area, LayerCount());
}

void TDrawArea::Changed(const TRect& area, std::int32_t layer) {
  if (layer < keptLayers_) MarkStale(area);
  const TRect r = Intersect(area, Picture.BoundsRect());
  if (r.IsEmpty()) return;
  // Recorded before the test below, so changes inside a bracket or a freeze count too.
  tracked_ = Union(tracked_, r);
  // Nothing to show of a change under the frozen picture until Thaw.
  if (updateCount_ != 0 || (Frozen() && layer < keptLayers_)) return;
  ++changeCount_;
  changedArea_ = Union(changedArea_, r);
}

TRect TDrawArea::TakeChangedArea() {
  const TRect r = changedArea_;
  changedArea_ = {};
  return r;
}
