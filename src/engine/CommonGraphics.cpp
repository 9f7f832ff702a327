/*
 * Builds the stock drawing assets and the off-screen image when an engine is created, then draws
 * strokes and stamps in two stages: coverage goes into a mask, and the paint source is painted
 * through that mask into dst. A caller's TDirtyArea limits both stages to the old dirty rectangles
 * and the new shape; without one, whole bitmaps are rewritten. The tool setters turn the stock
 * assets into a board's own brush, pen and stamp bitmaps. Drawing and tool setting run inside
 * Guarded, so their results are passed out of the guarded block.
 */
#include "engine/CommonGraphics.h"

#include <algorithm>
#include <vector>

#include "art/Art.h"
#include "engine/Guarded.h"
#include "engine/Resample.h"
#include "engine/Scanline.h"
#include "engine/Stroke.h"

namespace {

// The live engines, oldest first (the plug-in has one; tests may make more).
std::vector<TdmCommonGraphics*>& LiveEngines() {
  // Built on first use, at the latest inside the first engine's constructor, so the list also
  // outlives an engine with static storage.
  static std::vector<TdmCommonGraphics*> engines;
  return engines;
}

TBitmap32 ToBitmap(const art::Image& image) {
  TBitmap32 b(image.Width, image.Height);
  // The length comes from the source, so Pixels must hold no more than Width x Height entries.
  std::copy(image.Pixels.begin(), image.Pixels.end(), b.Bits());
  return b;
}

TBitmap32List ToList(const std::vector<art::Image>& images) {
  TBitmap32List list;
  list.reserve(images.size());
  for (const auto& image : images) list.push_back(ToBitmap(image));
  return list;
}

TAlphaImageList ToIconList(const std::vector<art::Image>& images, std::int32_t size) {
  return {size, size, ToList(images)};
}

// Target := all white, alpha = intensity of shape.
void IntensityToAlpha(TBitmap32& target, const TBitmap32& shape) {
  // This wipes target before shape is read, so the two must be different bitmaps. A grey of 128
  // has intensity 128 and becomes 0x80FFFFFF.
  target.SetSize(shape.Width(), shape.Height());
  const std::size_t n = std::size_t(shape.Width()) * shape.Height();
  for (std::size_t i = 0; i < n; ++i) target.Bits()[i] = 0x00FFFFFFu | (TColor32(Intensity(shape.Bits()[i])) << 24);
}

// Closes the update bracket of a bitmap however the scope is left.
struct UpdateBracket {
  explicit UpdateBracket(TBitmap32& b) : bitmap(b) { bitmap.BeginUpdate(); }
  ~UpdateBracket() { bitmap.EndUpdate(); }
  TBitmap32& bitmap;
};

}  // namespace

TdmCommonGraphics::TdmCommonGraphics() {
  DataModuleCreate();
  // Registered last, so Current() does not return an engine whose assets are still being built.
  LiveEngines().push_back(this);
}

TdmCommonGraphics::~TdmCommonGraphics() {
  DataModuleDestroy();
  auto& live = LiveEngines();
  // Removal goes by pointer, so engines may be destroyed in any order and Current() falls back to
  // the newest one left.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

TdmCommonGraphics* TdmCommonGraphics::Current() {
  return LiveEngines().empty() ? nullptr : LiveEngines().back();
}

void TdmCommonGraphics::DataModuleCreate() {
  // The steps run in order: a failure keeps the lists already filled, and leaves both off-screen
  // fields null because they are set last.
  Guarded(u"TdmCommonGraphics.DataModuleCreate()", [&] {
    lBrushes = ToList(art::Brushes());
    lTextures = ToList(art::Textures());
    aiBrushes = ToIconList(art::BrushIcons(), BrushIconSize);
    aiTextures = ToIconList(art::TextureIcons(), ChooserIconSize);
    lPen = ToList(art::PenTips());
    lStampes = ToList(art::Stamps());
    for (auto& stamp : lStampes) stamp.ResamplerClassName = u"TLinearResampler";
    aiStampes = ToIconList(art::StampIcons(), ChooserIconSize);

    auto image = std::make_unique<TImage32>(PictureWidth, PictureHeight);
    image->BeginUpdate();
    TBitmapLayer& layer = image->AddLayer();
    layer.Bitmap.DrawMode = TDrawMode::dmBlend;
    layer.Bitmap.SetSize(image->Width(), image->Height(), clTransparent32);
    layer.Bitmap.MasterAlpha = 255;
    layer.Location = {0, 0, PictureWidth, PictureHeight};
    image->Bitmap.SetSize(image->Width(), image->Height(), clWhite32);
    image->EndUpdate();
    image->Changed();
    // Moving the unique_ptr does not move the image itself, so this pointer into its layer stays
    // valid for as long as the image lives.
    offscreenLayerBitmap_ = &layer.Bitmap;
    offscreenImage_ = std::move(image);
  });
}

void TdmCommonGraphics::DataModuleDestroy() {
  // The raw pointer refers into the image, so it is dropped before its owner.
  offscreenLayerBitmap_ = nullptr;
  auto image = std::move(offscreenImage_);  // the field is cleared before the image goes
}

void TdmCommonGraphics::TileTexure(TBitmap32& dst, const TTexture& source) {
  Guarded(u"TdmCommonGraphics.TileTexure()", [&] { FillWithSource(dst, source); });
}

void TdmCommonGraphics::ClearOutside(TBitmap32& bitmap, const TRect& area, TColor32 value, const TRect* known) {
  if (known)
    FillOutside(bitmap, area, value, *known);
  else
    FillOutside(bitmap, area, value);
}

const TDirtyArea* TdmCommonGraphics::TakeDirty(TDirtyArea* dirty, TDirtyArea& known, const TBitmap32& dst,
                                               const TBitmap32& mask) {
  if (!dirty) return nullptr;
  // Saved before the caller's rectangles are widened below. The returned pointer refers to known,
  // which must therefore outlive its use.
  known = *dirty;
  *dirty = {dst.BoundsRect(), mask.BoundsRect()};
  return &known;
}

TRect TdmCommonGraphics::DrawPolyLine(std::span<const TPoint> points, TBitmap32& dst, const TBitmap32& pen,
                                      TBitmap32& mask, std::int32_t newSegments, const TTexture& source,
                                      TDirtyArea* dirty, TRowSpans* painted) {
  // Kept outside the guarded block: a failure before the sweep returns an empty rectangle, a later
  // one the swept rectangle.
  TRect touched;
  if (points.empty()) return touched;
  Guarded(u"TdmCommonGraphics.DrawPolyLine()", [&] {
    TDirtyArea knownArea;
    const TDirtyArea* known = TakeDirty(dirty, knownArea, dst, mask);
    // A click is a segment of length zero.
    const TPoint click[2] = {points[0], points[0]};
    const std::span<const TPoint> pts = points.size() == 1 ? std::span<const TPoint>(click) : points;
    const TSegmentRange range = NewSegmentRange(static_cast<std::int32_t>(pts.size()), newSegments);
    if (newSegments == 0) {
      // The mask is already black outside the known rectangle, so blackening that part is enough.
      if (known)
        mask.FillRect(known->Mask, clBlack32);
      else
        mask.Clear(clBlack32);
    }
    // A clean dst under a mask swept afresh: only the mask rows' swept columns can be
    // anything but black, and only they are painted.
    const bool byRows =
        painted && known && known->Dst.IsEmpty() && newSegments == 0 && painted->Fits(mask) && painted->Fits(dst);
    const TSweepPen sweep(pen);
    touched = sweep.SweepSegments(mask, pts, range.First, range.Count, byRows ? painted : nullptr);
    mask.Changed();
    if (!known) {
      PaintThroughMask(dst, mask, source);
      if (painted) painted->Add(dst.BoundsRect());
      return;
    }
    // Only where the mask can be non-black does dst become anything but transparent.
    const TRect maskDirty = Intersect(newSegments == 0 ? touched : Union(known->Mask, touched), mask.BoundsRect());
    if (byRows) {
      // Dst was clean here, so there is nothing old to clear first.
      PaintThroughMask(dst, mask, source, maskDirty, *painted);
    } else {
      // Added segments repaint the old mask area too: with columns 10 to 20 dirty and a new
      // segment over 18 to 40, columns 10 to 40 are painted. Old pixels of dst outside that are
      // cleared.
      FillOutside(dst, maskDirty, clTransparent32, known->Dst);
      PaintThroughMask(dst, mask, source, maskDirty);
      if (painted) painted->Add(maskDirty);
    }
    *dirty = {maskDirty, maskDirty};
  });
  return touched;
}

TRect TdmCommonGraphics::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TBitmap32& dst,
                                  const TBitmap32& pen, TBitmap32& mask, const TTexture& source, TDirtyArea* dirty) {
  const TPoint points[2] = {{x1, y1}, {x2, y2}};
  return DrawPolyLine(points, dst, pen, mask, 0, source, dirty);
}

TRect TdmCommonGraphics::DrawStamp(std::int32_t x, std::int32_t y, std::int32_t size, TBitmap32& dst,
                                   const TBitmap32& stamp, TBitmap32& mask, const TTexture& source, TDirtyArea* dirty) {
  TRect touched;
  Guarded(u"TdmCommonGraphics.DrawStamp()", [&] {
    TDirtyArea knownArea;
    const TDirtyArea* known = TakeDirty(dirty, knownArea, dst, mask);
    if (known)
      mask.FillRect(known->Mask, clBlack32);
    else
      mask.Clear(clBlack32);
    // The right edge is left + size, not x + h, which keeps odd sizes whole: size 5 at x = 10
    // gives h = 2 and columns 8 up to, not including, 13.
    const std::int32_t h = size / 2;
    touched = StretchLinear(mask, {x - h, y - h, x - h + size, y - h + size}, stamp);
    mask.Changed();
    if (!known) {
      PaintThroughMask(dst, mask, source);
      return;
    }
    // The mask was blackened first, so touched alone bounds the coverage and no union with the old
    // mask rectangle is needed, unlike for added stroke segments.
    FillOutside(dst, touched, clTransparent32, known->Dst);
    PaintThroughMask(dst, mask, source, touched);
    *dirty = {touched, touched};
  });
  return touched;
}

void TdmCommonGraphics::ScalePen(TBitmap32& pen, std::int32_t size) {
  // SetSize below wipes pen, so the resampling reads from a copy. The resampler name is set on the
  // copy only, and pen keeps its own.
  TBitmap32 copy = pen;
  copy.ResamplerClassName = u"TLinearResampler";
  pen.SetSize(size, size);
  StretchLinear(pen, {0, 0, size, size}, copy);
}

bool TdmCommonGraphics::SetBrush(TMyBitmap32& target, std::int32_t index) const {
  // Tested before the guard, so a bad index returns false with no report and target untouched.
  if (index < 0 || index >= static_cast<std::int32_t>(lBrushes.size())) return false;
  return Guarded(u"TfmPictavo.SetBrush()", [&] {
    UpdateBracket bracket(target);
    IntensityToAlpha(target, lBrushes[std::size_t(index)]);
    target.SetAssetIndex(index);
  });
}

bool TdmCommonGraphics::SetPen(TMyBitmap32& target, std::int32_t size) const {
  if (size <= 0) return false;
  return Guarded(u"TfmPictavo.SetPen()", [&] {
    {
      // The inner block ends the bracket before the index is set, so this bracket no longer holds
      // back a Changed() made from then on.
      UpdateBracket bracket(target);
      if (size == 1) {
        // A single pixel needs no pen tip, so this size works even when lPen is empty.
        target.SetSize(1, 1, clWhite32);
      } else {
        // Thrown before target is altered; the guard reports it and the setter returns false.
        if (lPen.empty()) throw Exception(u"No pen tip");
        IntensityToAlpha(target, lPen[0]);
        // Scaling follows the conversion to alpha, so the resampler mixes pixels that are all
        // white and only their alpha varies.
        ScalePen(target, size);
      }
    }
    target.SetAssetIndex(size);
  });
}

bool TdmCommonGraphics::SetStampImage(TMyBitmap32& target, std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(lStampes.size())) return false;
  return Guarded(u"TfmPictavo.SetStampImage()", [&] {
    UpdateBracket bracket(target);
    const TBitmap32& stamp = lStampes[std::size_t(index)];
    // SetPixels takes only size and pixels, so the drawing settings follow one by one. Copying the
    // whole bitmap would also replace target's OnChange and its update count, in the middle of the
    // open bracket.
    target.SetPixels(stamp);
    target.DrawMode = stamp.DrawMode;
    target.MasterAlpha = stamp.MasterAlpha;
    target.ResamplerClassName = stamp.ResamplerClassName;
    target.Font = stamp.Font;
    target.SetAssetIndex(index);
  });
}
