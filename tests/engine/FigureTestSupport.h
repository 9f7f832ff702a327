#pragma once
#include <gtest/gtest.h>

#include "engine/CommonGraphics.h"

// One engine for all the tests of a suite: building the assets takes a while.
class EngineSuite : public testing::Test {
 protected:
  static void SetUpTestSuite() { engine = new TdmCommonGraphics; }
  static void TearDownTestSuite() {
    delete engine;
    engine = nullptr;
  }
  static inline TdmCommonGraphics* engine = nullptr;
};

// Bounds of the pixels of b that are not fully transparent.
inline TRect VisibleBounds(const TBitmap32& b) {
  TRect r;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::int32_t x = 0; x < b.Width(); ++x)
      if (AlphaComponent(b.Pixel(x, y))) r = Union(r, TRect{x, y, x + 1, y + 1});
  return r;
}
