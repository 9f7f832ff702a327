/*
 * Checks the grey value of colours and the clipping of fills.
 */
#include <gtest/gtest.h>

#include "engine/Bitmap32.h"

// Alpha plays no part: white at alpha 0 still gives 255.
TEST(Color32, IntensityWeights) {
  struct Case {
    TColor32 c;
    int expected;
  } cases[] = {{clWhite32, 255}, {clBlack32, 0}, {Gray32(128), 128}, {Color32(255, 0, 0), 60}, {Gray32(255, 0), 255}};
  for (const auto& k : cases) EXPECT_EQ(Intensity(k.c), k.expected) << std::hex << k.c;
}

TEST(Bitmap32, FillRectClips) {
  TBitmap32 b(4, 3, clBlack32);
  // Only columns 2 and 3 of rows 1 and 2 exist.
  b.FillRect({2, 1, 10, 10}, clWhite32);
  EXPECT_EQ(b.Pixel(1, 1), clBlack32);
  EXPECT_EQ(b.Pixel(2, 1), clWhite32);
  EXPECT_EQ(b.Pixel(3, 2), clWhite32);
  EXPECT_EQ(b.Pixel(3, 0), clBlack32);
}
