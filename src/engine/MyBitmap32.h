#pragma once
#include <cstdint>

#include "engine/Bitmap32.h"

// A bitmap that remembers the number it was built from: the brush index of a brush
// shape, the stamp index of a stamp image, the pen size in pixels of a pen tip.
class TMyBitmap32 : public TBitmap32 {
 public:
  using TBitmap32::TBitmap32;

  std::int32_t AssetIndex = 0;
  void SetAssetIndex(std::int32_t value) { AssetIndex = value; }
};
