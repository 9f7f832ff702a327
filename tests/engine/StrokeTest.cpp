/*
 * Checks brush and pen strokes from the whole polyline down to the single swept line. The Strokes
 * tests draw through the engine and compare two outputs: the mask, which gathers the tip's alpha
 * as grey, and the picture, which takes the source colour with the mask as its alpha. The
 * SweepLine tests call the line routine on small masks to pin down pixel coverage, clipping and
 * the returned rectangle. Several tests draw the same stroke in two ways and require identical
 * images, so the bitmaps must be copied before the first drawing changes them.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/CommonGraphics.h"
#include "engine/Stroke.h"
#include "support/ImageCompare.h"

namespace {

// Gives every test a red source, a blank picture and a black mask. googletest builds a new fixture
// object for each test, so what one test paints on these bitmaps does not reach the next.
class Strokes : public EngineTest {
 protected:
  void SetUp() override { source.SetColor(Color32(200, 0, 0)); }
  TTexture source;
  TBitmap32 dst{800, 600};
  TBitmap32 mask{800, 600, clBlack32};
};

TBitmap32 Mask(int w, int h) {
  return TBitmap32(w, h, clBlack32);
}

TEST_F(Strokes, ClickWithTheFivePixelPencilLeavesTheScaledDisc) {
  TMyBitmap32 pen;
  ASSERT_TRUE(engine->SetPen(pen, 5));
  const TPoint click[] = {{100, 100}};
  // A tip of 5 starts at 100 - 5 / 2 = 98 and ends before 103.
  EXPECT_EQ(engine->DrawPolyLine(click, dst, pen, mask, 0, source), (TRect{98, 98, 103, 103}));
  TBitmap32 expected = Mask(800, 600);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) expected.Pixel(98 + x, 98 + y) = Gray32(AlphaComponent(pen.Pixel(x, y)));
  EXPECT_TRUE(SameImage(mask, expected));
  // Picture pixel 100 is tip pixel 100 - 98 = 2.
  EXPECT_EQ(dst.Pixel(100, 100), Color32(200, 0, 0, AlphaComponent(pen.Pixel(2, 2))));
  // Outside the stroke the picture still gets the source colour, with alpha 0: the whole picture
  // is written, not just the touched rectangle.
  EXPECT_EQ(dst.Pixel(0, 0), Color32(200, 0, 0, 0));
}

TEST_F(Strokes, OnePointIsTwoCoincidentPoints) {
  TMyBitmap32 pen;
  ASSERT_TRUE(engine->SetBrush(pen, 3));
  const TPoint one[] = {{5, 7}}, two[] = {{5, 7}, {5, 7}};
  TBitmap32 mask2 = mask, dst2 = dst;
  engine->DrawPolyLine(one, dst, pen, mask, 0, source);
  engine->DrawPolyLine(two, dst2, pen, mask2, 0, source);
  EXPECT_TRUE(SameImage(mask, mask2));
  EXPECT_TRUE(SameImage(dst, dst2));
}

TEST_F(Strokes, NewSegmentsAddsTheNewestOntoTheKeptMask) {
  TMyBitmap32 pen;
  ASSERT_TRUE(engine->SetPen(pen, 3));
  std::vector<TPoint> points;
  // Ten points make nine segments, numbered 0 to 8.
  for (int i = 0; i < 10; ++i) points.push_back({20 + 30 * i, i % 2 ? 40 : 90});
  struct Case {
    // With 3 new segments drawing starts at 9 - 3 = 6; 20 is more than there are, so all nine are
    // drawn on the kept mask. 0 also draws all nine, but clears the mask first.
    int newSegments, first;
    bool cleared;
  } cases[] = {{3, 6, false}, {20, 0, false}, {0, 0, true}};
  for (const Case& k : cases) {
    TBitmap32 m(800, 600, Gray32(1));  // a marker that clearing removes
    TBitmap32 expected(800, 600, k.cleared ? clBlack32 : Gray32(1));
    for (int s = k.first; s < 9; ++s) SweepSegment(expected, pen, points[std::size_t(s)], points[std::size_t(s) + 1]);
    engine->DrawPolyLine(points, dst, pen, m, k.newSegments, source);
    EXPECT_TRUE(SameImage(m, expected)) << "newSegments " << k.newSegments;
  }
  EXPECT_EQ(NewSegmentRange(10, 3).First, 6);
  EXPECT_EQ(NewSegmentRange(10, 3).Count, 3);
  // Two points have one segment, and 0 asks for all of them.
  EXPECT_EQ(NewSegmentRange(2, 0).Count, 1);
}

TEST_F(Strokes, PenOffsetsPutTheTipAroundThePoint) {
  struct Case {
    int size;
    // An even tip has no middle pixel: size 4 starts at 10 - 4 / 2 = 8 and ends before 12, so it
    // reaches one pixel further left and up than right and down.
    TRect lit;
  } cases[] = {{1, {10, 10, 11, 11}}, {4, {8, 8, 12, 12}}};
  for (const Case& k : cases) {
    TBitmap32 pen(k.size, k.size, clWhite32);  // a full square tip shows its extent
    TBitmap32 m = Mask(20, 20), d(20, 20);
    const TPoint click[] = {{10, 10}};
    engine->DrawPolyLine(click, d, pen, m, 0, source);
    EXPECT_EQ(CoveredRect(m), k.lit) << k.size;
  }
}

TEST(SweepLine, StraightLinesCoverWholePixels) {
  struct Case {
    TPoint a, b;
    // Both ends count, so a line covers its longer extent plus one: 2 to 9 is 8 pixels.
    int pixels;
  } cases[] = {{{2, 5}, {9, 5}, 8}, {{4, 9}, {4, 1}, 9}, {{1, 1}, {8, 8}, 8}, {{8, 1}, {1, 8}, 8}, {{3, 3}, {3, 3}, 1}};
  for (const Case& k : cases) {
    TBitmap32 m = Mask(12, 12);
    // White at alpha 100 over black gives grey 100. A pixel painted twice would be brighter, so
    // the check below also shows that each is painted once.
    SweepLine(m, k.a.X, k.a.Y, k.b.X, k.b.Y, Gray32(255, 100));
    int count = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        if (m.Pixel(x, y) != clBlack32) {
          ++count;
          EXPECT_EQ(m.Pixel(x, y), Gray32(100)) << x << "," << y;
        }
    EXPECT_EQ(count, k.pixels);
  }
}

TEST(SweepLine, SlopedLinesShareCoverageBetweenNeighbours) {
  TBitmap32 m = Mask(12, 8), back = Mask(12, 8);
  // The line falls one row every two columns: at x = 2 it meets row 1 exactly, at x = 1 it runs at
  // 0.5, between rows 0 and 1.
  SweepLine(m, 0, 0, 10, 5, clWhite32);
  SweepLine(back, 10, 5, 0, 0, clWhite32);
  EXPECT_TRUE(SameImage(m, back));  // the same line either way
  EXPECT_EQ(m.Pixel(0, 0), clWhite32);
  EXPECT_EQ(m.Pixel(10, 5), clWhite32);
  EXPECT_EQ(m.Pixel(2, 1), clWhite32);  // exactly on a pixel: no split
  // Halfway between rows: both neighbours lit alike, brighter than half (gamma).
  EXPECT_EQ(m.Pixel(1, 0), m.Pixel(1, 1));
  EXPECT_GT(GreenComponent(m.Pixel(1, 0)), 128);
  EXPECT_EQ(m.Pixel(1, 2), clBlack32);
}

TEST(SweepLine, ClipsToTheBitmap) {
  TBitmap32 m = Mask(10, 10);
  // The returned rectangle covers only what lies on the bitmap, with right and bottom exclusive:
  // columns 0 to 9 give a right edge of 10.
  EXPECT_EQ(SweepLine(m, -50, 5, 50, 5, clWhite32), (TRect{0, 5, 10, 6}));
  EXPECT_EQ(CoveredRect(m), (TRect{0, 5, 10, 6}));
  EXPECT_EQ(SweepLine(m, 3, -6000, 3, 6000, clWhite32), (TRect{3, 0, 4, 10}));
  EXPECT_TRUE(SweepLine(m, -5, -5, -1, -9, clWhite32).IsEmpty());
  // A line with alpha 0 changes nothing, so it reports an empty rectangle although it lies inside.
  EXPECT_TRUE(SweepLine(m, 1, 1, 5, 5, Gray32(255, 0)).IsEmpty());
}

TEST_F(Strokes, EmptyListChangesNothing) {
  TMyBitmap32 pen;
  ASSERT_TRUE(engine->SetPen(pen, 3));
  // Both bitmaps get values that neither clearing nor drawing would leave, so a stray write shows.
  mask.Clear(Gray32(9));
  dst.Clear(Color32(1, 2, 3, 4));
  const TBitmap32 maskBefore = mask, dstBefore = dst;
  EXPECT_TRUE(engine->DrawPolyLine({}, dst, pen, mask, 0, source).IsEmpty());
  EXPECT_TRUE(SameImage(mask, maskBefore));
  EXPECT_TRUE(SameImage(dst, dstBefore));
}

TEST_F(Strokes, TransparentTipDrawsNothing) {
  TBitmap32 pen(4, 4, Gray32(255, 0));
  engine->DrawLine(10, 10, 200, 100, dst, pen, mask, source);
  EXPECT_TRUE(CoveredRect(mask).IsEmpty());
  // The stroke is invisible, yet the picture is still filled with the source colour at alpha 0.
  EXPECT_TRUE(SameImage(dst, TBitmap32(800, 600, Color32(200, 0, 0, 0))));
}

TEST_F(Strokes, FaintBrushBuildsUpWhereTheStrokeOverlaps) {
  TMyBitmap32 brush;
  ASSERT_TRUE(engine->SetBrush(brush, 9));
  const TPoint once[] = {{50, 50}, {80, 50}}, backAndForth[] = {{50, 50}, {80, 50}, {50, 50}};
  TBitmap32 m2 = mask;
  engine->DrawPolyLine(once, dst, brush, mask, 0, source);
  engine->DrawPolyLine(backAndForth, dst, brush, m2, 0, source);
  // The column is midway between the ends at 50 and 80, so the 9 pixel tip passes over it fully,
  // once or twice.
  const int single = Intensity(mask.Pixel(65, 50)), twice = Intensity(m2.Pixel(65, 50));
  EXPECT_GT(single, 0);
  EXPECT_GT(twice, single + single / 2);
  // A click paints each pixel once: at most the brush's brightest 15.
  const TPoint click[] = {{300, 300}};
  // The mask still holds the first stroke here; 0 new segments clears it before the click is
  // drawn.
  engine->DrawPolyLine(click, dst, brush, mask, 0, source);
  EXPECT_EQ(Intensity(mask.Pixel(300, 300)), 15);
}

TEST_F(Strokes, DrawLineIsATwoPointStroke) {
  TMyBitmap32 pen;
  ASSERT_TRUE(engine->SetPen(pen, 6));
  // The copies are taken before the mask turns grey, so the polyline starts from black and the
  // masks match only if DrawLine clears its own.
  TBitmap32 m2 = mask, d2 = dst;
  mask.Clear(Gray32(50));  // DrawLine starts from a cleared mask
  engine->DrawLine(790, 10, 30, 590, dst, pen, mask, source);
  const TPoint points[] = {{790, 10}, {30, 590}};
  engine->DrawPolyLine(points, d2, pen, m2, 0, source);
  EXPECT_TRUE(SameImage(mask, m2));
  EXPECT_TRUE(SameImage(dst, d2));
}

}  // namespace
