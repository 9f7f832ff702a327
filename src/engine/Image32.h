#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Bitmap32.h"

// A bitmap layer of an image: its own bitmap (drawn with its DrawMode and MasterAlpha)
// placed over Location.
struct TBitmapLayer {
  TBitmap32 Bitmap;
  TRect Location;
};

// An image that is never shown: a base bitmap and bitmap layers over it, rendered in
// order into another bitmap.
class TImage32 {
 public:
  TImage32(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  TBitmap32 Bitmap;  // the base bitmap
  std::vector<std::unique_ptr<TBitmapLayer>> Layers;
  TBitmapLayer& AddLayer();

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
  }
  void Changed() { ++changeCount_; }
  std::int32_t ChangeCount() const { return changeCount_; }

  // Copies the base bitmap into dst (clipped to both) and blends every layer over it
  // by its draw mode and master alpha. Returns the rectangle of dst written.
  TRect RenderTo(TBitmap32& dst) const;

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t updateCount_ = 0;
  std::int32_t changeCount_ = 0;
};
