#include "engine/PaintMask.h"

#include <algorithm>

#include "engine/Exception.h"

namespace {
void RequireSameSize(const TBitmap32& dst, const TBitmap32& mask) {
  if (dst.Width() != mask.Width() || dst.Height() != mask.Height())
    throw Exception(u"The mask and the output differ in size");
}
}  // namespace

void FillWithSource(TBitmap32& dst, const TTexture& source) {
  if (source.IsColor) {
    dst.Clear(source.Color);
    return;
  }
  const TBitmap32& tex = source.Bitmap;
  const std::int32_t tw = tex.Width(), th = tex.Height();
  if (tw <= 0 || th <= 0) return;
  for (std::int32_t y = 0; y < dst.Height(); ++y) {
    auto from = tex.Row(y % th);
    auto to = dst.Row(y);
    for (std::int32_t x = 0; x < dst.Width(); x += tw) {
      const std::int32_t n = std::min(tw, dst.Width() - x);
      std::copy(from.begin(), from.begin() + n, to.begin() + x);
    }
  }
}

void SetAlphaFromMask(TBitmap32& dst, const TBitmap32& mask) {
  RequireSameSize(dst, mask);
  const std::size_t n = std::size_t(dst.Width()) * dst.Height();
  TColor32* d = dst.Bits();
  const TColor32* m = mask.Bits();
  for (std::size_t i = 0; i < n; ++i) d[i] = (d[i] & 0x00FFFFFFu) | (TColor32(Intensity(m[i])) << 24);
}

TRect PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source) {
  return PaintThroughMask(dst, mask, source, dst.BoundsRect());
}

TRect PaintThroughMask(TBitmap32& dst, const TBitmap32& mask, const TTexture& source, const TRect& area) {
  RequireSameSize(dst, mask);
  const TRect r = Intersect(area, dst.BoundsRect());
  {
    dst.BeginUpdate();
    struct Close {
      TBitmap32& b;
      ~Close() { b.EndUpdate(); }
    } close{dst};
    if (r == dst.BoundsRect()) {
    FillWithSource(dst, source);
    SetAlphaFromMask(dst, mask);
  } else {
    // TODO fast
    TBitmap32 tmp(dst.Width(), dst.Height());
    FillWithSource(tmp, source);
    for (std::int32_t y = r.Top; y < r.Bottom; ++y)
      for (std::int32_t x = r.Left; x < r.Right; ++x)
        dst.Pixel(x, y) = (tmp.Pixel(x, y) & 0x00FFFFFFu) | (TColor32(Intensity(mask.Pixel(x, y))) << 24);
  }
  }
  dst.Changed();
  return r;
}
