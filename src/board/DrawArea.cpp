#include "board/DrawArea.h"

#include <algorithm>

#include "engine/Blend.h"

TPictureLayer& TDrawArea::AddLayer(const TBitmap32& bitmap, const TRect& location) {
  Layers.push_back({&bitmap, location, true});
  return Layers.back();
}

TRect TDrawArea::Compose(TBitmap32& dst, const TRect& area) const {
  const TRect r = Intersect(Intersect(area, dst.BoundsRect()), Picture.BoundsRect());
  if (r.IsEmpty()) return {};
  if (r == dst.BoundsRect()) {
    ComposeAt(dst, {r.Left, r.Top});
    return r;
  }
  // Layers are drawn clipped to their target bitmap, so a part is composed in a bitmap of
  // its own size: the work stays proportional to the area.
  TBitmap32 part(r.Width(), r.Height());
  ComposeAt(part, {r.Left, r.Top});
  for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
    auto from = part.Row(y - r.Top);
    std::copy(from.begin(), from.end(), dst.Row(y).begin() + r.Left);
  }
  return r;
}

TColor32 TDrawArea::ComposedPixel(std::int32_t x, std::int32_t y) const {
  if (!Picture.Contains(x, y)) return 0;
  TBitmap32 one(1, 1);
  ComposeAt(one, {x, y});
  return one.Pixel(0, 0);
}

void TDrawArea::ComposeAt(TBitmap32& dst, TPoint origin) const {
  for (std::int32_t y = 0; y < dst.Height(); ++y) {
    auto from = Picture.Row(y + origin.Y);
    std::copy(from.begin() + origin.X, from.begin() + origin.X + dst.Width(), dst.Row(y).begin());
  }
  for (const TPictureLayer& layer : Layers) {
    if (!layer.Visible || layer.Bitmap == nullptr) continue;
    const TRect& at = layer.Location;
    DrawBitmap(dst, {at.Left - origin.X, at.Top - origin.Y, at.Right - origin.X, at.Bottom - origin.Y}, *layer.Bitmap);
  }
}

void TDrawArea::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) Changed();
}

void TDrawArea::Changed() {
  Changed(Picture.BoundsRect());
}

void TDrawArea::Changed(const TRect& area) {
  const TRect r = Intersect(area, Picture.BoundsRect());
  if (r.IsEmpty()) return;
  tracked_ = Union(tracked_, r);
  if (updateCount_ != 0) return;
  ++changeCount_;
  changedArea_ = Union(changedArea_, r);
}

TRect TDrawArea::TakeChangedArea() {
  const TRect r = changedArea_;
  changedArea_ = {};
  return r;
}
