#include "engine/Resample.h"

TRect StretchLinear(TBitmap32& dst, const TRect& target, const TBitmap32& src) {
  return Intersect(target, dst.BoundsRect());  // stub
}
