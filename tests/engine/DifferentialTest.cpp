// The optimised routines against the plain ones of EngineReference, on seeded random input.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "EngineReference.h"
#include "engine/Bezier.h"
#include "engine/Blend.h"
#include "engine/CommonGraphics.h"
#include "engine/PaintMask.h"
#include "engine/Polygon.h"
#include "engine/Resample.h"
#include "engine/RowSpans.h"
#include "engine/Simd.h"
#include "engine/Stroke.h"
#include "support/ImageCompare.h"

namespace {

constexpr int kRuns = 40;

// Every comparison runs with the SSE2 kernels (where the processor has them) and with the
// plain loops alone.
class Differential : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { SetSse2Enabled(GetParam()); }
  void TearDown() override { SetSse2Enabled(true); }
};
INSTANTIATE_TEST_SUITE_P(Kernels, Differential, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Sse2" : "Plain"; });

int Between(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

TBitmap32 RandomBitmap(std::mt19937& rng, int w, int h, bool grey) {
  TBitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = rng();
      b.Pixel(x, y) = grey ? Gray32(std::uint8_t(v), std::uint8_t(v >> 8)) : v;
    }
  return b;
}

// A pen as the builders make it (white, alpha coverage), or in any colours.
TBitmap32 RandomPen(std::mt19937& rng, bool white, int maxSide = 16) {
  const int w = Between(rng, 1, maxSide), h = Between(rng, 1, maxSide);
  TBitmap32 pen = RandomBitmap(rng, w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      TColor32& c = pen.Pixel(x, y);
      if (Between(rng, 0, 4) == 0) c &= 0x00FFFFFFu;  // some pixels transparent
      if (white) c |= 0x00FFFFFFu;
    }
  return pen;
}

TPoint RandomPoint(std::mt19937& rng, int w, int h) {
  return {Between(rng, -20, w + 20), Between(rng, -20, h + 20)};
}

TEST_P(Differential, PaintThroughMask) {
  std::mt19937 rng(1);
  for (int run = 0; run < kRuns; ++run) {
    const int w = Between(rng, 1, 300), h = Between(rng, 1, 80);
    const TBitmap32 mask = RandomBitmap(rng, w, h, run % 2 == 0);
    TTexture source;
    if (run % 3 == 0)
      source.SetColor(rng());
    else
      source.AssignTexture(RandomBitmap(rng, Between(rng, 1, 150), Between(rng, 1, 50), false));
    const TRect area = run % 4 == 0 ? TRect{0, 0, w, h}
                                    : TRect{Between(rng, -10, w), Between(rng, -10, h), Between(rng, 0, w + 10),
                                            Between(rng, 0, h + 10)};
    TBitmap32 fast = RandomBitmap(rng, w, h, false), plain = fast;
    PaintThroughMask(fast, mask, source, area);
    reference::PaintThroughMask(plain, mask, source, area);
    ASSERT_TRUE(SameImage(fast, plain)) << "run " << run << ": " << w << " x " << h << ", area " << area.Left << ","
                                        << area.Top << "," << area.Right << "," << area.Bottom;
  }
}

TEST_P(Differential, SweepSegment) {
  std::mt19937 rng(2);
  for (int run = 0; run < 4 * kRuns; ++run) {
    const int w = Between(rng, 20, 120), h = Between(rng, 20, 90);
    const TBitmap32 pen = RandomPen(rng, run % 4 != 0);
    TBitmap32 fast = RandomBitmap(rng, w, h, run % 3 != 0), plain = fast;
    const TPoint a = RandomPoint(rng, w, h);
    const TPoint b = run % 5 == 0 ? a : RandomPoint(rng, w, h);
    SweepSegment(fast, pen, a, b);
    reference::SweepSegment(plain, pen, a, b);
    ASSERT_TRUE(SameImage(fast, plain)) << "run " << run << ": pen " << pen.Width() << " x " << pen.Height()
                                        << " from (" << a.X << ", " << a.Y << ") to (" << b.X << ", " << b.Y << ")";
  }
}

// The pen tips of every size a command can carry, each on one seeded segment over a mask
// already partly covered (as a stroke's later segments find it), partly off the mask; and
// white pens of any shape, holes included, beside them.
TEST_P(Differential, SweepSegmentEveryPenSize) {
  std::mt19937 rng(5);
  const TdmCommonGraphics engine;
  for (int size = 1; size <= 255; ++size) {
    TMyBitmap32 pen;
    engine.SetPen(pen, size);
    if (size % 4 == 1) static_cast<TBitmap32&>(pen) = RandomPen(rng, true, size);
    if (size % 4 == 3) {
      // Faint, with a small opaque block: pixels the block passes only a few times.
      pen.Clear(Gray32(255, std::uint8_t(Between(rng, 0, 40))));
      const int block = Between(rng, 1, 9), at = Between(rng, 0, size - 1);
      pen.FillRect({at, at, at + block, at + block}, clWhite32);
    }
    const int w = Between(rng, 40, 160), h = Between(rng, 40, 160);
    TBitmap32 fast = RandomBitmap(rng, w, h, size % 3 != 0), plain = fast;
    if (size % 2 == 0) fast.FillRect({0, 0, w / 2, h}, clWhite32), plain = fast;
    const TPoint a = RandomPoint(rng, w, h);
    const TPoint b = size % 7 == 0 ? a : TPoint{a.X + Between(rng, -25, 25), a.Y + Between(rng, -25, 25)};
    SweepSegment(fast, pen, a, b);
    reference::SweepSegment(plain, pen, a, b);
    ASSERT_TRUE(SameImage(fast, plain)) << "pen " << pen.Width() << " x " << pen.Height() << " from (" << a.X << ", "
                                        << a.Y << ") to (" << b.X << ", " << b.Y << ") on " << w << " x " << h;
  }
}

// The step-by-step sweep blends the pixels of one mask pixel in another order than line
// by line; with white pens that moves a channel by rounding only.
TEST_P(Differential, SweepOrderChangesOnlyRounding) {
  std::mt19937 rng(3);
  int worst = 0;
  for (int run = 0; run < kRuns; ++run) {
    const TBitmap32 pen = RandomPen(rng, true);
    TBitmap32 steps(90, 70, clBlack32), lines = steps;
    const TPoint a = RandomPoint(rng, 90, 70), b = RandomPoint(rng, 90, 70);
    SweepSegment(steps, pen, a, b);
    reference::SweepSegmentLineByLine(lines, pen, a, b);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 90; ++x)
        worst =
            std::max(worst, std::abs(int(GreenComponent(steps.Pixel(x, y))) - int(GreenComponent(lines.Pixel(x, y)))));
  }
  EXPECT_LE(worst, 4);
}

TEST_P(Differential, StretchLinear) {
  std::mt19937 rng(4);
  for (int run = 0; run < kRuns; ++run) {
    const TBitmap32 src = RandomBitmap(rng, Between(rng, 1, 140), Between(rng, 1, 140), run % 2 == 0);
    const int size = Between(rng, 1, 300);
    const int w = Between(rng, 1, 200), h = Between(rng, 1, 200);
    const TRect target{Between(rng, -size, w), Between(rng, -size, h), 0, 0};
    TRect square{target.Left, target.Top, target.Left + (run % 3 ? size : Between(rng, 1, 300)), target.Top + size};
    if (run % 7 == 0) square = {target.Left, target.Top, target.Left + src.Width(), target.Top + src.Height()};
    TBitmap32 fast = RandomBitmap(rng, w, h, false), plain = fast;
    StretchLinear(fast, square, src);
    reference::StretchLinear(plain, square, src);
    ASSERT_TRUE(SameImage(fast, plain)) << "run " << run << ": " << src.Width() << " x " << src.Height() << " into "
                                        << square.Width() << " x " << square.Height() << " at (" << square.Left << ", "
                                        << square.Top << ") on " << w << " x " << h;
  }
}

TEST_P(Differential, DrawBitmap) {
  std::mt19937 rng(5);
  for (int run = 0; run < kRuns; ++run) {
    const int w = Between(rng, 1, 120), h = Between(rng, 1, 60);
    TBitmap32 layer = RandomBitmap(rng, Between(rng, 1, 130), Between(rng, 1, 70), false);
    const int group = run % 3 == 1 ? 24 : 4;  // runs of clear and of opaque pixels too, short and long
    for (int y = 0; y < layer.Height(); ++y)
      for (int x = 0; x < layer.Width(); ++x)
        if ((x / group + y) % 3 == 0) {
          TColor32& p = layer.Pixel(x, y);
          p = run % 2 ? p & 0x00FFFFFFu : p | 0xFF000000u;
        }
    if (run % 3 == 2)  // a thin line across a clear layer: long clear runs, ink anywhere in them
      for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x)
          if (std::abs(x - (y * 7 + run) % layer.Width()) > 1) layer.Pixel(x, y) &= 0x00FFFFFFu;
    layer.DrawMode = run % 5 == 0 ? TDrawMode::dmOpaque : TDrawMode::dmBlend;
    layer.MasterAlpha = static_cast<std::uint8_t>(run % 4 == 0 ? 255 : rng());
    const TRect at{Between(rng, -20, w), Between(rng, -20, h), 0, 0};
    TBitmap32 fast = RandomBitmap(rng, w, h, false), plain = fast;
    DrawBitmap(fast, at, layer);
    reference::DrawBitmap(plain, at, layer);
    ASSERT_TRUE(SameImage(fast, plain)) << "run " << run << ": layer " << layer.Width() << " x " << layer.Height()
                                        << " at (" << at.Left << ", " << at.Top << "), master "
                                        << int(layer.MasterAlpha);
  }
}

// A filled ellipse is painted opaque over its fill spans: the plain way clears a mask,
// draws the ellipse and paints the output through all of it. Colours, textures (an empty
// one too), boxes cut by the picture's edges or off it, mask and output left dirty.
TEST_P(Differential, FilledEllipsePaintedOverItsSpans) {
  TdmCommonGraphics engine;  // for this test only: others need there to be no engine
  std::mt19937 rng(8);
  for (int run = 0; run < kRuns; ++run) {
    const int w = Between(rng, 1, 300), h = Between(rng, 1, 200);
    TTexture fill;
    if (run % 3 == 0)
      fill.SetColor(rng());
    else
      fill.AssignTexture(run % 7 == 1 ? TBitmap32()
                                      : RandomBitmap(rng, Between(rng, 1, 90), Between(rng, 1, 60), false));
    const TPoint a = RandomPoint(rng, w, h), b = RandomPoint(rng, w, h);
    if (a.X == b.X || a.Y == b.Y) continue;
    const TRect box{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    TBitmap32 dst = RandomBitmap(rng, w, h, false), mask = RandomBitmap(rng, w, h, true);
    const TBitmap32 before = dst, maskBefore = mask;
    const TRect touched = engine.DrawFigure(a.X, a.Y, b.X, b.Y, dst, mask, true, Between(rng, 0, 20), 0, fill, fill);
    TBitmap32 plainMask(w, h, clBlack32), plainDst(w, h, clTransparent32);
    const TRect plainTouched = DrawEllipse(plainMask, ToFixedRect(box), clWhite32);
    const TRect area = Intersect({box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1}, plainDst.BoundsRect());
    for (int y = area.Top; y < area.Bottom; ++y)  // an empty texture keeps the colours there
      for (int x = area.Left; x < area.Right; ++x) plainDst.Pixel(x, y) = before.Pixel(x, y);
    reference::PaintThroughMask(plainDst, plainMask, fill, area);
    const std::string where = "run " + std::to_string(run) + ": box " + std::to_string(box.Left) + "," +
                              std::to_string(box.Top) + " " + std::to_string(box.Right) + "," +
                              std::to_string(box.Bottom) + " on " + std::to_string(w) + " x " + std::to_string(h);
    ASSERT_TRUE(SameImage(mask, maskBefore)) << where;  // painted from the spans, the mask unused
    ASSERT_TRUE(SameImage(dst, plainDst)) << where;
    ASSERT_EQ(touched, plainTouched) << where;
  }
}

// Figures are painted row by row from their shapes, the mask unused: against the way
// through a mask. Ellipses and rectangles of every style, from one pixel to far larger
// than the picture, partly or wholly outside it, every pen width a command carries,
// colours and textures (an empty one too, which keeps dst's colours), output and mask
// left dirty. A border-and-fill figure needs the picture's size (the off-screen layer's).
TEST_P(Differential, FiguresAsThroughAMask) {
  TdmCommonGraphics engine;  // for this test only: others need there to be no engine
  std::mt19937 rng(13);
  auto source = [&](bool emptyAllowed) {
    TTexture t;
    const int kind = Between(rng, 0, 3);
    if (kind == 0 || (kind == 3 && !emptyAllowed))
      t.SetColor(rng());
    else if (kind == 3)
      t.AssignTexture(TBitmap32());
    else
      t.AssignTexture(RandomBitmap(rng, Between(rng, 1, 70), Between(rng, 1, 50), false));
    return t;
  };
  for (int run = 0; run < 160; ++run) {
    const int kinds[] = {0, 0, 1, 1, 1, 2, 2, 3, 4, 255};
    const auto style = std::uint8_t(kinds[Between(rng, 0, 9)]);
    const bool full = style == 2;
    const int w = full ? TdmCommonGraphics::PictureWidth : Between(rng, 1, 260);
    const int h = full ? TdmCommonGraphics::PictureHeight : Between(rng, 1, 200);
    // Sides of a few pixels, up to the picture's, or far past it.
    auto side = [&](int picture) {
      switch (run % 3) {
        case 0:
          return Between(rng, 1, 4);
        case 1:
          return Between(rng, 1, picture + 2);
        default:
          return Between(rng, picture, 20 * picture);
      }
    };
    const int bw = side(w), bh = side(h);
    const int left = Between(rng, -bw - 3, w + 3), top = Between(rng, -bh - 3, h + 3);
    TRect box{left, top, left + bw, top + bh};
    if (Between(rng, 0, 3) == 0) std::swap(box.Left, box.Right);  // corners in any order
    const bool ellipse = Between(rng, 0, 2) != 0;
    const int pen = Between(rng, 0, 3) == 0 ? Between(rng, 0, 255) : Between(rng, 0, 12);
    const TTexture border = source(true), fill = source(style != 2);
    TBitmap32 dst = RandomBitmap(rng, w, h, false), mask = RandomBitmap(rng, w, h, true);
    TBitmap32 plain = dst;
    const TBitmap32 maskBefore = mask;
    const TRect touched =
        engine.DrawFigure(box.Left, box.Top, box.Right, box.Bottom, dst, mask, ellipse, pen, style, border, fill);
    const TRect plainTouched = reference::DrawFigure(plain, box, ellipse, pen, style, border, fill);
    const std::string where = "run " + std::to_string(run) + ": " + (ellipse ? "ellipse " : "rectangle ") +
                              std::to_string(box.Left) + "," + std::to_string(box.Top) + " " +
                              std::to_string(box.Right) + "," + std::to_string(box.Bottom) + " on " +
                              std::to_string(w) + " x " + std::to_string(h) + ", pen " + std::to_string(pen) +
                              ", style " + std::to_string(style);
    ASSERT_TRUE(SameImage(dst, plain)) << where;
    ASSERT_EQ(touched, plainTouched) << where;
    ASSERT_TRUE(SameImage(mask, maskBefore)) << where;
  }
}

// The interior of polygons as spans against taking every edge's crossings row by row:
// ellipses as the figures flatten them, and random polygons, crossed, with horizontal
// edges, vertices on sample lines, far outside the clip or near the ends of the range;
// spans appended after others.
TEST(DifferentialScan, PolygonSpansAsRowByRow) {
  std::mt19937 rng(21);
  for (int run = 0; run < 300; ++run) {
    const int w = Between(rng, 1, 300), h = Between(rng, 1, 200);
    const TRect clip = run % 5 == 0 ? TRect{Between(rng, -10, w), Between(rng, -10, h), Between(rng, 0, w + 10),
                                            Between(rng, 0, h + 10)}
                                    : TRect{0, 0, w, h};
    std::vector<TFixedPoint> polygon;
    if (run % 3 == 0) {
      const TRect box{Between(rng, -w, w), Between(rng, -h, h), Between(rng, 0, 2 * w), Between(rng, 0, 2 * h)};
      const std::span<const TFixedPoint> flat = BezierShapePolygon(EllipseControlPoints(ToFixedRect(box)), clip);
      polygon.assign(flat.begin(), flat.end());
    } else {
      const int reach = run % 7 == 1 ? 32767 : 2 * std::max(w, h);
      for (int i = Between(rng, 3, 30); i > 0; --i) {
        TFixedPoint p{Between(rng, -reach, reach) * FixedOne, Between(rng, -reach, reach) * FixedOne};
        if (reach < 32767) p = {p.X / 2 + Between(rng, 0, FixedOne - 1), p.Y / 2 + Between(rng, 0, FixedOne - 1)};
        if (Between(rng, 0, 3) == 0) p.Y = p.Y / FixedOne * FixedOne + FixedOne / 2;  // on a sample line
        if (!polygon.empty() && Between(rng, 0, 4) == 0) p.Y = polygon.back().Y;      // a horizontal edge
        polygon.push_back(p);
      }
    }
    std::vector<TSpan> fast{{-1, 0, 1}}, plain = fast;
    const TRect fastBounds = ScanPolygonEvenOdd(polygon, clip, fast);
    const TRect plainBounds = reference::ScanPolygonEvenOdd(polygon, clip, plain);
    ASSERT_EQ(fast, plain) << "run " << run << ", " << polygon.size() << " vertices";
    ASSERT_EQ(fastBounds, plainBounds) << "run " << run;
  }
}

// Border-and-fill figures blend their fill over the border: the antialiased edge of the
// inner shape, colours and textures, boxes cut by the picture's edges.
TEST(DifferentialFigure, BorderAndFillSse2AsPlain) {
  TdmCommonGraphics engine;  // for this test only: others need there to be no engine
  constexpr std::int32_t w = TdmCommonGraphics::PictureWidth, h = TdmCommonGraphics::PictureHeight;
  std::mt19937 rng(7);
  for (int run = 0; run < 12; ++run) {
    TTexture border, fill;
    for (TTexture* t : {&border, &fill}) {
      if (Between(rng, 0, 1) == 0)
        t->SetColor(rng() | 0xFF000000u);
      else
        t->AssignTexture(engine.lTextures[std::size_t(Between(rng, 0, TdmCommonGraphics::TextureCount - 1))]);
    }
    const TPoint a = RandomPoint(rng, w, h), b = RandomPoint(rng, w, h);
    const bool ellipse = run % 3 != 0;
    const int pen = Between(rng, 1, 15);
    TBitmap32 dst(w, h), mask(w, h);
    engine.DrawFigure(a.X, a.Y, b.X, b.Y, dst, mask, ellipse, pen, 2, border, fill);
    SetSse2Enabled(false);
    TBitmap32 plainDst(w, h), plainMask(w, h);
    engine.DrawFigure(a.X, a.Y, b.X, b.Y, plainDst, plainMask, ellipse, pen, 2, border, fill);
    SetSse2Enabled(true);
    ASSERT_TRUE(SameImage(dst, plainDst)) << "run " << run << ": " << (ellipse ? "ellipse " : "rectangle ") << a.X
                                          << "," << a.Y << " " << b.X << "," << b.Y << " pen " << pen;
  }
}

// Blending, painting and sweeping over what rows recorded, against the same over whole
// rectangles.

TRect RandomRect(std::mt19937& rng, int w, int h) {
  const int left = Between(rng, -10, w), top = Between(rng, -10, h);
  return {left, top, left + Between(rng, 0, 70), top + Between(rng, 0, 30)};
}

// Draws pixels of ink (colour(x, y)) into b at random places, each place recorded in rows
// by one of the three ways of adding: outside them b stays as it was.
template <class Colour>
void DrawRecorded(std::mt19937& rng, TBitmap32& b, TRowSpans& rows, Colour colour) {
  rows.Reset(b.Width(), b.Height());
  for (int k = Between(rng, 0, 10); k > 0; --k) {
    const TRect r = RandomRect(rng, b.Width(), b.Height());
    const TRect in = Intersect(r, b.BoundsRect());
    for (int y = in.Top; y < in.Bottom; ++y)
      for (int x = in.Left; x < in.Right; ++x) b.Pixel(x, y) = colour(x, y);
    const int way = Between(rng, 0, 2);
    if (way == 0) rows.Add(r);
    for (int y = r.Top; way == 1 && y < r.Bottom; ++y) rows.Add(y, r.Left, r.Right);
    for (int x = r.Left; way == 2 && x < r.Right; ++x) rows.AddColumn(x, r.Top, r.Bottom);
  }
}

// Whether (x, y) lies in a run rows reports.
std::vector<bool> Recorded(const TRowSpans& rows, int w, int h) {
  std::vector<bool> in(std::size_t(w) * h, false);
  for (int y = 0; y < h; ++y)
    rows.ForEachRun(y, 0, w, [&](std::int32_t x0, std::int32_t x1) {
      for (int x = x0; x < x1; ++x) in[std::size_t(y) * w + x] = true;
    });
  return in;
}

// Pixels of alpha 0 show nothing, whatever their colour channels hold.
TBitmap32 Shown(TBitmap32 b) {
  for (int y = 0; y < b.Height(); ++y)
    for (TColor32& p : b.Row(y))
      if (AlphaComponent(p) == 0) p = 0;
  return b;
}

TEST_P(Differential, DrawBitmapOverRows) {
  std::mt19937 rng(11);
  for (int run = 0; run < kRuns; ++run) {
    // Layers wider than 64 blocks of 16 columns take wider blocks.
    const int lw = run % 5 == 0 ? Between(rng, 1000, 1400) : Between(rng, 1, 300), lh = Between(rng, 1, 50);
    TBitmap32 layer(lw, lh, clTransparent32);
    TRowSpans rows;
    const bool opaque = run % 3 == 0;
    DrawRecorded(rng, layer, rows, [&](int, int) { return opaque ? TColor32(rng()) | 0xFF000000u : TColor32(rng()); });
    layer.MasterAlpha = static_cast<std::uint8_t>(run % 2 == 0 ? 255 : rng());
    layer.DrawMode = run % 7 == 6 ? TDrawMode::dmOpaque : TDrawMode::dmBlend;
    const int w = Between(rng, 1, lw + 40), h = Between(rng, 1, lh + 20);
    const TRect at{Between(rng, -20, 20), Between(rng, -10, 10), 0, 0};
    const TRect area = run % 4 == 0 ? TRect{0, 0, w, h} : RandomRect(rng, w, h);
    TBitmap32 fast = RandomBitmap(rng, w, h, false), plain = fast;
    DrawBitmap(fast, at, layer, area, rows);
    DrawBitmap(plain, at, layer, area);
    ASSERT_TRUE(SameImage(fast, plain)) << "run " << run << ": layer " << lw << " x " << lh << " at (" << at.Left
                                        << ", " << at.Top << "), master " << int(layer.MasterAlpha);
  }
}

// The merge under newer layers: copied from the shown picture where none of them reaches,
// blended elsewhere, against the plain blend; wide pictures take wider blocks.
TEST_P(Differential, DrawBitmapUnderNewerLayersAsBlended) {
  std::mt19937 rng(13);
  for (int run = 0; run < kRuns; ++run) {
    const int w = run % 5 == 0 ? Between(rng, 1000, 1400) : Between(rng, 1, 300), h = Between(rng, 1, 50);
    const auto colour = [&](int, int) { return run % 3 == 0 ? TColor32(rng()) | 0xFF000000u : TColor32(rng()); };
    TBitmap32 layer(w, h, clTransparent32);
    TRowSpans rows;
    DrawRecorded(rng, layer, rows, colour);
    layer.DrawMode = run % 7 == 6 ? TDrawMode::dmOpaque : TDrawMode::dmBlend;
    layer.MasterAlpha = static_cast<std::uint8_t>(run % 2 == 0 ? 255 : rng());
    std::vector<TBitmap32> newer;
    std::vector<TRowSpans> newerRows(std::size_t(Between(rng, 0, 3)));
    for (TRowSpans& r : newerRows) {
      newer.emplace_back(w, h, clTransparent32);
      DrawRecorded(rng, newer.back(), r, colour);
      newer.back().DrawMode = TDrawMode::dmBlend;
      newer.back().MasterAlpha = static_cast<std::uint8_t>(rng());
    }
    const TBitmap32 picture = RandomBitmap(rng, w, h, false);
    TBitmap32 shown = picture;
    DrawBitmap(shown, shown.BoundsRect(), layer);
    for (const TBitmap32& n : newer) DrawBitmap(shown, shown.BoundsRect(), n);
    std::vector<const TRowSpans*> above;
    for (const TRowSpans& r : newerRows) above.push_back(&r);
    const TRect area = run % 4 == 0 ? TRect{0, 0, w, h} : RandomRect(rng, w, h);
    TBitmap32 fast = picture, plain = picture;
    const TRect got = DrawBitmapUnder(fast, layer, area, rows, shown, above);
    const TRect expected = DrawBitmap(plain, plain.BoundsRect(), layer, area, rows);
    ASSERT_EQ(got, expected) << "run " << run;
    ASSERT_TRUE(SameImage(fast, plain)) << "run " << run << ": " << w << " x " << h << ", " << newer.size()
                                        << " newer layers, master " << int(layer.MasterAlpha);
  }
}

TEST_P(Differential, PaintThroughMaskOverRows) {
  std::mt19937 rng(12);
  for (int run = 0; run < kRuns; ++run) {
    const int w = Between(rng, 1, 300), h = Between(rng, 1, 60);
    TBitmap32 mask(w, h, clBlack32);
    TRowSpans rows;
    DrawRecorded(rng, mask, rows, [&](int, int) { return Gray32(std::uint8_t(rng()), 255); });
    TTexture source;
    if (run % 3 == 0)
      source.SetColor(rng());
    else
      source.AssignTexture(RandomBitmap(rng, Between(rng, 1, 90), Between(rng, 1, 40), false));
    const TRect area = run % 4 == 0 ? TRect{0, 0, w, h} : RandomRect(rng, w, h);
    TBitmap32 fast(w, h, clTransparent32), plain = fast;
    PaintThroughMask(fast, mask, source, area, rows);
    reference::PaintThroughMask(plain, mask, source, area);
    ASSERT_TRUE(SameImage(Shown(fast), Shown(plain))) << "run " << run << ": " << w << " x " << h;
  }
}

// A sweep records every mask pixel it changes, with pens blended whole, pixel by pixel and
// in any colours, and segments off the mask.
TEST_P(Differential, SweepRecordsWhatItChanges) {
  std::mt19937 rng(13);
  const TdmCommonGraphics engine;
  for (int run = 0; run < 2 * kRuns; ++run) {
    TMyBitmap32 pen;
    engine.SetPen(pen, run % 4 == 3 ? Between(rng, 17, 60) : Between(rng, 1, 16));
    if (run % 5 == 4) pen.Clear(TColor32(rng()) | 0xFF000000u);  // not white
    const int w = Between(rng, 30, 200), h = Between(rng, 30, 150);
    TBitmap32 mask(w, h, clBlack32);
    if (run % 2) mask.FillRect(RandomRect(rng, w, h), Gray32(std::uint8_t(rng()), 255));
    const TBitmap32 before = mask;
    TRowSpans rows;
    rows.Reset(w, h);
    const TSweepPen sweep(pen);
    TPoint a{Between(rng, -30, w + 30), Between(rng, -30, h + 30)};
    for (int s = Between(rng, 1, 6); s > 0; --s) {
      const TPoint b{a.X + Between(rng, -40, 40), a.Y + Between(rng, -40, 40)};
      sweep.Sweep(mask, a, b, &rows);
      a = b;
    }
    const std::vector<bool> in = Recorded(rows, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_TRUE(mask.Pixel(x, y) == before.Pixel(x, y) || in[std::size_t(y) * w + x])
            << "run " << run << ": pen " << pen.Width() << ", (" << x << ", " << y << ") changed, not recorded";
  }
}

// Whole strokes as a board sweeps them, one prepared pen over many segments in every
// direction (clicks and repeated points among them), with the pen tips of every size
// blended whole and white pens of any shape beside them; the points mostly keep the pen
// on the mask, some stop at its edges (the last column and row included) and some run
// off it. Segment by segment, and the whole polyline at once. The last runs of each size
// go straight (along a row, a column or a diagonal), where every step blends the pen once.
TEST_P(Differential, StrokeEveryWholePenSize) {
  std::mt19937 mixed(6), straightRng(7);
  const TdmCommonGraphics engine;
  for (int size = 1; size <= 17; ++size)
    for (int run = 0; run < 10; ++run) {
      const bool straight = run >= 8;
      std::mt19937& rng = straight ? straightRng : mixed;
      TMyBitmap32 pen;
      engine.SetPen(pen, size);
      if (run % 3 == 1) static_cast<TBitmap32&>(pen) = RandomPen(rng, true, size);
      const int w = Between(rng, pen.Width() + 2, 80), h = Between(rng, pen.Height() + 2, 60);
      TBitmap32 fast = RandomBitmap(rng, w, h, run % 2 == 0);
      if (run % 3 == 2) fast.FillRect(RandomRect(rng, w, h), clWhite32);
      TBitmap32 plain = fast;
      // Centres that keep the pen on the mask, or any.
      const bool keep = run % 4 != 3;
      const int x0 = keep ? pen.Width() / 2 : -8, x1 = keep ? w - pen.Width() + pen.Width() / 2 : w + 8;
      const int y0 = keep ? pen.Height() / 2 : -8, y1 = keep ? h - pen.Height() + pen.Height() / 2 : h + 8;
      std::vector<TPoint> points{{Between(rng, x0, x1), Between(rng, y0, y1)}};
      for (int s = 0; s < 10; ++s) {
        const TPoint a = points.back();
        const int reach = Between(rng, 0, 3) == 0 ? 0 : 14;
        int dx = Between(rng, -reach, reach), dy = Between(rng, -reach, reach);
        if (straight) {
          const int way = Between(rng, 0, 2);
          dy = way == 0 ? 0 : way == 1 ? dx : -dx;
          if (Between(rng, 0, 1) == 0) std::swap(dx, dy);
        }
        points.push_back({std::clamp(a.X + dx, x0, x1), std::clamp(a.Y + dy, y0, y1)});
      }
      const TSweepPen sweep(pen);
      const bool whole = straight ? run == 9 : run >= 4;
      for (std::size_t s = 0; s + 1 < points.size(); ++s) {
        const TPoint a = points[s], b = points[s + 1];
        if (!whole) sweep.Sweep(fast, a, b);
        reference::SweepSegment(plain, pen, a, b);
        ASSERT_TRUE(whole || SameImage(fast, plain))
            << "pen " << pen.Width() << " x " << pen.Height() << ", run " << run << ", segment " << s << " from ("
            << a.X << ", " << a.Y << ") to (" << b.X << ", " << b.Y << ") on " << w << " x " << h;
      }
      if (whole) sweep.SweepSegments(fast, points, 0, std::int32_t(points.size()) - 1);
      ASSERT_TRUE(SameImage(fast, plain)) << "pen " << pen.Width() << " x " << pen.Height() << ", run " << run
                                          << ", the whole polyline on " << w << " x " << h;
    }
}

// A polyline swept at once gives the pixels, the rectangle and the recorded rows of its
// segments swept one by one (the board paints what the rows say), with points on and
// off the mask and every whole-pen size.
TEST_P(Differential, SegmentsAtOnceAsOneByOne) {
  std::mt19937 rng(14);
  const TdmCommonGraphics engine;
  for (int run = 0; run < 4 * kRuns; ++run) {
    TMyBitmap32 pen;
    engine.SetPen(pen, 1 + run % 17);
    const int w = Between(rng, 40, 200), h = Between(rng, 40, 150);
    TBitmap32 oneByOne(w, h, clBlack32), atOnce = oneByOne;
    TRowSpans rowsOneByOne, rowsAtOnce;
    rowsOneByOne.Reset(w, h), rowsAtOnce.Reset(w, h);
    std::vector<TPoint> points{{Between(rng, -50, w + 50), Between(rng, -50, h + 50)}};
    for (int s = Between(rng, 1, 9); s > 0; --s) {
      const int reach = Between(rng, 0, 4) == 0 ? 0 : 30;
      points.push_back({points.back().X + Between(rng, -reach, reach), points.back().Y + Between(rng, -reach, reach)});
    }
    const TSweepPen sweep(pen);
    TRect touched;
    for (std::size_t s = 0; s + 1 < points.size(); ++s)
      touched = Union(touched, sweep.Sweep(oneByOne, points[s], points[s + 1], &rowsOneByOne));
    const TRect atOnceTouched = sweep.SweepSegments(atOnce, points, 0, std::int32_t(points.size()) - 1, &rowsAtOnce);
    ASSERT_TRUE(SameImage(atOnce, oneByOne)) << "run " << run << ": pen " << pen.Width();
    ASSERT_TRUE(atOnceTouched == touched) << "run " << run << ": pen " << pen.Width();
    ASSERT_TRUE(Recorded(rowsAtOnce, w, h) == Recorded(rowsOneByOne, w, h)) << "run " << run << ": pen " << pen.Width();
  }
}

}  // namespace
