/*
 * Checks where a stamp lands on the picture and how the linear resampler and the pen scaler treat
 * brightness, alpha and pen settings. The first test draws through an engine and reads the outcome
 * from the returned rectangle, the mask and the picture's alpha. The other two call StretchLinear
 * and ScalePen directly on small hand-made bitmaps, so a failure there points at the resampling
 * and not at the drawing.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/CommonGraphics.h"
#include "engine/Resample.h"
#include "support/ImageCompare.h"

namespace {

TEST(Stamp, TargetSquareIsCentredAndClipped) {
  TdmCommonGraphics engine;
  TBitmap32 white(128, 128, clWhite32);  // a full stamp shows the square it lands on
  struct Case {
    // The square starts at x - size / 2: 100 - 41 / 2 = 80, so size 41 ends at 121 and its odd
    // pixel lies right and below.
    int x, y, size;
    TRect lit;
  } cases[] = {{100, 100, 40, {80, 80, 120, 120}}, {100, 100, 41, {80, 80, 121, 121}}, {0, 0, 40, {0, 0, 20, 20}},
               {0, 0, 41, {0, 0, 21, 21}},         {400, 300, 2040, {0, 0, 800, 600}}, {-100, -100, 40, {}}};
  TTexture source;
  source.SetColor(clBlack32);
  for (const Case& k : cases) {
    // The mask starts grey, not black, so the covered area can equal the square only if the rest
    // was cleared.
    TBitmap32 mask(800, 600, Gray32(77)), dst(800, 600);
    EXPECT_EQ(engine.DrawStamp(k.x, k.y, k.size, dst, white, mask, source), k.lit);
    EXPECT_EQ(CoveredRect(mask), k.lit) << k.x << "," << k.y << " size " << k.size;
    if (!k.lit.IsEmpty()) {
      EXPECT_EQ(mask.Pixel(k.lit.Left, k.lit.Top), clWhite32);
    }
    // When nothing lands, lit is the empty rectangle and this reads pixel (0, 0), which must stay
    // transparent.
    EXPECT_EQ(AlphaComponent(dst.Pixel(k.lit.Left, k.lit.Top)), k.lit.IsEmpty() ? 0 : 255);
  }
}

TEST(Stamp, LinearResamplingKeepsAverageBrightness) {
  // Stripes one pixel wide average to mid grey when reduced, and a ramp stays a ramp
  // when enlarged.
  TBitmap32 stripes(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) stripes.Pixel(x, y) = x % 2 ? clWhite32 : clBlack32;
  TBitmap32 small(40, 40, clTransparent32);
  EXPECT_EQ(StretchLinear(small, {0, 0, 40, 40}, stripes), (TRect{0, 0, 40, 40}));
  int sum = 0;
  for (int x = 0; x < 40; ++x) {
    // One target pixel spans 128 / 40 = 3.2 stripes, so black and white rarely weigh the same;
    // single pixels get a wide tolerance and the row's mean a narrow one.
    EXPECT_NEAR(GreenComponent(small.Pixel(x, 20)), 128, 24) << x;
    sum += GreenComponent(small.Pixel(x, 20));
  }
  EXPECT_NEAR(sum / 40, 128, 3);
  EXPECT_EQ(AlphaComponent(small.Pixel(5, 5)), 255);

  TBitmap32 ramp(2, 1);
  ramp.Pixel(0, 0) = clBlack32;
  ramp.Pixel(1, 0) = clWhite32;
  TBitmap32 wide(8, 1);
  StretchLinear(wide, {0, 0, 8, 1}, ramp);
  for (int x = 1; x < 8; ++x) EXPECT_GE(GreenComponent(wide.Pixel(x, 0)), GreenComponent(wide.Pixel(x - 1, 0)));
  EXPECT_EQ(wide.Pixel(0, 0), clBlack32);  // edges clamp
  EXPECT_EQ(wide.Pixel(7, 0), clWhite32);
}

TEST(Stamp, ScalePenResamplesAllFourChannels) {
  // The transparent border is white too, so resampled edges have no dark colour to mix in.
  TBitmap32 pen(16, 16, Gray32(255, 0));
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) pen.Pixel(x, y) = clWhite32;
  pen.DrawMode = TDrawMode::dmBlend;
  TdmCommonGraphics::ScalePen(pen, 4);
  ASSERT_EQ(pen.Width(), 4);
  ASSERT_EQ(pen.Height(), 4);
  // Colour stays white everywhere; alpha is high inside the square and low at the corners.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pen.Pixel(x, y) & 0xFFFFFFu, 0xFFFFFFu);
  // Each target pixel stands for 4 x 4 source pixels; pixel 1 stands for 4 to 7, inside the opaque
  // square.
  EXPECT_GT(AlphaComponent(pen.Pixel(1, 1)), 160);
  EXPECT_EQ(pen.Pixel(1, 1), pen.Pixel(2, 2));
  EXPECT_LT(AlphaComponent(pen.Pixel(0, 0)), 64);
  EXPECT_EQ(pen.DrawMode, TDrawMode::dmBlend);  // the pen keeps its properties
  TBitmap32 solid(3, 3, clWhite32);
  TdmCommonGraphics::ScalePen(solid, 9);
  EXPECT_TRUE(SameImage(solid, TBitmap32(9, 9, clWhite32)));
}

}  // namespace
