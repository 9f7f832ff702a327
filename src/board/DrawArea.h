#pragma once
#include <cstdint>
#include <vector>

#include "board/Controls.h"
#include "engine/Bitmap32.h"
#include "engine/Geometry.h"
#include "engine/RowSpans.h"

// One bitmap layer over the picture: drawn with its bitmap's DrawMode and MasterAlpha at
// the top-left corner of Location, only while Visible. The bitmap belongs to whoever keeps
// the layer's content (the history, the board's preview), and so does Extent when set:
// outside that rectangle (the bitmap's coordinates) the bitmap is fully transparent, so
// composing leaves it out there. Rows, when set with Extent, says more: per row of the
// bitmap, the columns outside which it is transparent, and composing reads only those.
struct TPictureLayer {
  const TBitmap32* Bitmap = nullptr;
  TRect Location;
  bool Visible = true;
  const TRect* Extent = nullptr;
  const TRowSpans* Rows = nullptr;
};

// The drawing area: the picture (its own bitmap) with a stack of layers above it, index 0
// the lowest. What it shows is Compose's result; the view only copies that to the screen.
// The Picture object stays the same for the area's life (the history refers to it).
//
// The area can keep the picture composed with its lowest layers (KeepComposite): Changed
// brings that composite up to date over the area it names, so showing a change, or reading
// the picture as shown, costs what changed rather than the whole picture. Whoever changes
// the picture or a kept layer (its pixels, visibility or place) says where with Changed.
class TDrawArea : public TControl {
 public:
  using TControl::TControl;

  TBitmap32 Picture;
  std::vector<TPictureLayer> Layers;
  std::u16string ResamplerClassName = u"TNearestResampler";
  std::int32_t Scale = 1;

  std::int32_t LayerCount() const { return static_cast<std::int32_t>(Layers.size()); }
  TPictureLayer& Layer(std::int32_t index) { return Layers[std::size_t(index)]; }
  const TPictureLayer& Layer(std::int32_t index) const { return Layers[std::size_t(index)]; }
  // A new top layer showing bitmap over location.
  TPictureLayer& AddLayer(const TBitmap32& bitmap, const TRect& location);

  // The picture as shown, over `area` (picture coordinates, clipped to the picture): the
  // picture's pixels, then every visible layer blended over them in index order. Writes
  // dst at the same coordinates (dst must cover the area) and returns what it wrote.
  TRect Compose(TBitmap32& dst, const TRect& area) const;
  // The same for all of the picture.
  TRect Compose(TBitmap32& dst) const { return Compose(dst, Picture.BoundsRect()); }
  // The same pixels composed from the picture and every visible layer whole, each time,
  // without the kept composite or the layers' extents: the plain way.
  TRect ComposeWhole(TBitmap32& dst, const TRect& area) const;
  // The shown colour of one pixel; 0 outside the picture.
  TColor32 ComposedPixel(std::int32_t x, std::int32_t y) const;

  // From now on the picture and its `layers` lowest layers are kept composed (0: nothing
  // is kept). The composite is made whole the first time it is needed.
  void KeepComposite(std::int32_t layers);
  std::int32_t KeptLayers() const { return keptLayers_; }
  // The picture and the kept layers composed, up to date (KeepComposite first).
  const TBitmap32& Composite() const;
  // The composite, brought up to date, once it has been made and while every kept layer
  // is visible and placed over the whole picture; nullptr otherwise (nothing is made).
  const TBitmap32* MadeComposite() const;

  // Update bracket; EndUpdate of the outermost bracket counts as one repaint request of
  // the whole picture.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  // Asks the view to show the picture again: all of it, or only what lies in area
  // (picture coordinates). Counted, for views that poll; the areas add up until the view
  // takes them.
  void Changed();
  void Changed(const TRect& area);
  // A change of layer `layer` alone: a layer above the kept ones leaves the composite as
  // it is.
  void Changed(const TRect& area, std::int32_t layer);
  // The kept layers moved down one place, the lowest merged into the picture with the
  // routine that composes, and the top kept layer is new, transparent outside area. What
  // the picture and the kept layers show is then the old composite with the new layer
  // over it: only that layer is blended in.
  void KeptLayerPushed(const TRect& area);
  std::uint32_t ChangeCount() const { return changeCount_; }
  // What changed since the last call, clipped to the picture (empty: nothing).
  TRect TakeChangedArea();
  // Everything Changed since StartTracking, whoever took it: outside it the picture shows
  // what it showed then.
  void StartTracking() { tracked_ = {}; }
  TRect TrackedArea() const { return tracked_; }

  // From Freeze to Thaw the area shows the picture and the kept layers as they were at
  // Freeze, while they go on changing underneath (Composite stays current); the layers
  // above them are shown live. Thaw shows everything that changed meanwhile at once.
  void Freeze();
  void Thaw();
  bool Frozen() const { return frozen_.Width() != 0; }

 private:
  // Blends layers [from, to) over dst, whose pixel (0, 0) is picture pixel `origin`, only
  // inside clip (picture coordinates) and, when useExtents, inside each layer's extent.
  void DrawLayers(TBitmap32& dst, TPoint origin, const TRect& clip, std::size_t from, std::size_t to,
                  bool useExtents) const;
  // Copies the picture over area into dst at the same coordinates, the kept layers with
  // it when there are any.
  void CopyPicture(TBitmap32& dst, const TRect& area) const;
  // What the picture and the kept layers show: frozen, composed or the picture alone.
  const TBitmap32& Shown() const;
  void Refresh() const;
  void MarkStale(const TRect& area);

  std::int32_t updateCount_ = 0;
  std::uint32_t changeCount_ = 0;
  TRect changedArea_;
  TRect tracked_;
  std::int32_t keptLayers_ = 0;
  // Outside stale_ the composite shows the picture and the kept layers as they are.
  mutable TBitmap32 composite_;
  mutable TRect stale_;
  // While frozen: what the picture and the kept layers showed, and where they have changed
  // since.
  TBitmap32 frozen_;
  TRect held_;
};
