#pragma once
#include <cstdint>
#include <vector>

#include "board/Controls.h"
#include "engine/Bitmap32.h"
#include "engine/Geometry.h"

// One bitmap layer over the picture: drawn with its bitmap's DrawMode and MasterAlpha at
// the top-left corner of Location, only while Visible. The bitmap belongs to whoever keeps
// the layer's content (the history, the board's preview).
struct TPictureLayer {
  const TBitmap32* Bitmap = nullptr;
  TRect Location;
  bool Visible = true;
};

// The drawing area: the picture (its own bitmap) with a stack of layers above it, index 0
// the lowest. What it shows is Compose's result; the view only copies that to the screen.
// The Picture object stays the same for the area's life (the history refers to it).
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
  // The shown colour of one pixel; 0 outside the picture.
  TColor32 ComposedPixel(std::int32_t x, std::int32_t y) const;

  // Update bracket; EndUpdate of the outermost bracket counts as one repaint request of
  // the whole picture.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  // Asks the view to show the picture again: all of it, or only what lies in area
  // (picture coordinates). Counted, for views that poll; the areas add up until the view
  // takes them.
  void Changed();
  void Changed(const TRect& area);
  std::uint32_t ChangeCount() const { return changeCount_; }
  // What changed since the last call, clipped to the picture (empty: nothing).
  TRect TakeChangedArea();
  // Everything Changed since StartTracking, whoever took it: outside it the picture shows
  // what it showed then.
  void StartTracking() { tracked_ = {}; }
  TRect TrackedArea() const { return tracked_; }

 private:
  // Composes all of dst, whose pixel (0, 0) is picture pixel `origin`; dst lies inside
  // the picture.
  void ComposeAt(TBitmap32& dst, TPoint origin) const;

  std::int32_t updateCount_ = 0;
  std::uint32_t changeCount_ = 0;
  TRect changedArea_;
  TRect tracked_;
};
