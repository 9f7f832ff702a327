/*
 * Draws rectangles and ellipses with a red primary and a blue secondary texture, then judges the
 * result by reading dst back. Draw passes the fixture's bitmaps and textures to the engine shared
 * by the suite, and At, Count, Window and Visible turn the pixels into characters, totals and
 * bounds. The tests go from exact pixel counts for rectangles to soft ellipse edges, clipping at
 * extreme coordinates and error reporting. Several draws may follow each other on the same dst,
 * which works because each draw replaces the picture left by the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FigureTestSupport.h"
#include "engine/Bezier.h"
#include "engine/CommonGraphics.h"
#include "engine/ErrorReport.h"

namespace {

constexpr TColor32 kRed = Color32(255, 0, 0);
constexpr TColor32 kBlue = Color32(0, 0, 255);

// GoogleTest builds a new fixture object for each test, so bitmaps and textures start fresh while
// the engine is kept for the whole suite.
class FigureTest : public EngineSuite {
 protected:
  void SetUp() override {
    primary.SetColor(kRed);
    secondary.SetColor(kBlue);
  }
  TRect Draw(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool ellipse, std::int32_t pen,
             std::uint8_t style) {
    return engine->DrawFigure(x1, y1, x2, y2, dst, mask, ellipse, pen, style, primary, secondary);
  }
  // What dst shows at a pixel: 'r' primary, 'b' secondary, '.' transparent, '?' other.
  char At(std::int32_t x, std::int32_t y) const {
    const TColor32 c = dst.Pixel(x, y);
    // Transparency is tested first, so a pixel with alpha 0 counts as clear whatever colour it
    // still carries. A half-covered edge pixel matches neither full colour and shows as '?'.
    if (AlphaComponent(c) == 0) return '.';
    if (c == kRed) return 'r';
    if (c == kBlue) return 'b';
    return '?';
  }
  // The rows of a window of dst, one string per row.
  std::vector<std::string> Window(const TRect& r) const {
    std::vector<std::string> rows;
    for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
      std::string s;
      for (std::int32_t x = r.Left; x < r.Right; ++x) s += At(x, y);
      rows.push_back(s);
    }
    return rows;
  }
  TRect Visible() const { return VisibleBounds(dst); }
  int Count(char kind, const TRect& r) const {
    int n = 0;
    for (std::int32_t y = r.Top; y < r.Bottom; ++y)
      for (std::int32_t x = r.Left; x < r.Right; ++x) n += At(x, y) == kind;
    return n;
  }

  // Both bitmaps start in a grey that no figure uses, so old pixels left in dst, or writes to a
  // mask that should stay alone, can be noticed.
  TBitmap32 dst{800, 600, Gray32(7)};
  TBitmap32 mask{800, 600, Gray32(99)};
  TTexture primary, secondary;
};

TEST_F(FigureTest, ZeroSizeBoxLeavesDstTransparentAndTheMaskAlone) {
  // Covers a box without width and one without height, for both shapes, and includes a style
  // number beyond the three ordinary ones.
  for (bool ellipse : {false, true})
    for (std::uint8_t style : {0, 1, 2, 5})
      for (const TRect box : {TRect{10, 20, 10, 80}, TRect{10, 20, 50, 20}}) {
        // The grey has to be put back each time, as the previous draw left dst transparent and
        // would hide a missing clear.
        dst.Clear(Gray32(7));
        Draw(box.Left, box.Top, box.Right, box.Bottom, ellipse, 3, style);
        EXPECT_TRUE(Visible().IsEmpty()) << int(style) << " " << ellipse;
        // Compares the whole value, so the colour bytes must be cleared too and not just the
        // alpha.
        EXPECT_EQ(dst.Pixel(0, 0), clTransparent32);
        EXPECT_EQ(mask.Pixel(10, 20), Gray32(99));
      }
}

TEST_F(FigureTest, RectangleCoversItsColumnsAndRowsWhicheverWayItWasDragged) {
  // The drags run down-right, up-left and down-left over the same 20 x 20 box, hence 400 blue
  // pixels each time. Style 0 has no border, so the pen of 2 must not show.
  for (const TRect drag : {TRect{10, 20, 30, 40}, TRect{30, 40, 10, 20}, TRect{30, 20, 10, 40}}) {
    const TRect touched = Draw(drag.Left, drag.Top, drag.Right, drag.Bottom, false, 2, 0);
    EXPECT_EQ(Visible(), (TRect{10, 20, 30, 40}));
    EXPECT_EQ(touched, (TRect{10, 20, 30, 40}));
    EXPECT_EQ(Count('b', {10, 20, 30, 40}), 400);
  }
}

// Border 10 x 100 with pens 5 and 4, the 8 x 8 box with pen 4, style 5, pen 0.
TEST_F(FigureTest, StylesBordersAndTheTooThickRule) {
  // The counts follow from the inner box. Pen 4 in 10 x 100 leaves (10 - 8) x (100 - 8) = 184
  // clear pixels, and pen 3 in 40 x 30 leaves 34 x 24 = 816 blue ones. Once twice the pen reaches
  // a side, styles 1 and 2 turn all red. With pen 0 the inner box equals the outer, so no border
  // remains.
  struct Case {
    const char* name;
    TRect box;
    std::int32_t pen;
    std::uint8_t style;
    int red, blue, clear;  // pixels of each kind inside the box
  } cases[] = {
      {"border pen 5 fills with primary", {100, 100, 110, 200}, 5, 1, 1000, 0, 0},
      {"border pen 4 leaves a 2 x 92 hole", {100, 100, 110, 200}, 4, 1, 1000 - 184, 0, 184},
      {"border and fill, too thick", {100, 100, 108, 108}, 4, 2, 64, 0, 0},
      {"fill only ignores the rule", {100, 100, 108, 108}, 4, 0, 0, 64, 0},
      {"style 5 draws a ring", {100, 100, 110, 200}, 4, 5, 1000 - 184, 0, 184},
      {"style 5 with an inverted inside", {100, 100, 108, 108}, 6, 5, 64, 0, 0},
      {"border pen 0 is invisible", {100, 100, 140, 130}, 0, 1, 0, 0, 1200},
      {"border and fill pen 0 is all fill", {100, 100, 140, 130}, 0, 2, 0, 1200, 0},
      {"border and fill", {100, 100, 140, 130}, 3, 2, 1200 - 34 * 24, 34 * 24, 0},
      {"a huge pen fills with primary", {100, 100, 140, 130}, INT32_MAX, 2, 1200, 0, 0},
      {"style 5 with a huge pen", {100, 100, 140, 130}, INT32_MAX, 5, 1200, 0, 0},
  };
  for (const auto& c : cases) {
    Draw(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom, false, c.pen, c.style);
    EXPECT_EQ(Count('r', c.box), c.red) << c.name;
    EXPECT_EQ(Count('b', c.box), c.blue) << c.name;
    EXPECT_EQ(Count('.', c.box), c.clear) << c.name;
    const TRect visible = Visible();
    // The counts look only inside the box; this makes sure nothing was painted outside it.
    EXPECT_TRUE(visible.IsEmpty() || Intersect(visible, c.box) == visible) << c.name;
  }
  mask.Clear(Gray32(99));
  Draw(100, 100, 110, 200, false, 4, 1);
  // The window starts at column 102 and row 103. Row 103 is the last of the top border; from row
  // 104 the hole takes columns 104 and 105.
  EXPECT_EQ(Window({102, 103, 108, 105}), (std::vector<std::string>{"rrrrrr", "rr..rr"}));
  // The ring is painted from its shapes: the mask is left as it was.
  for (const TPoint p : {TPoint{103, 150}, TPoint{105, 150}, TPoint{0, 0}, TPoint{799, 599}})
    EXPECT_EQ(mask.Pixel(p.X, p.Y), Gray32(99)) << p.X << ", " << p.Y;
}

TEST_F(FigureTest, BorderAndFillUsesTexturesTiledFromTheCorner) {
  secondary.SetTextureIndex(0, engine->lTextures);
  Draw(100, 100, 300, 250, false, 5, 2);
  const TBitmap32& tex = engine->lTextures[0];
  // The texture is indexed by picture coordinates, so tiling starts at the picture's corner and
  // not at the box's.
  EXPECT_EQ(dst.Pixel(150, 150), tex.Pixel(150 % tex.Width(), 150 % tex.Height()));
  // With pen 5 the left border takes columns 100 to 104, so 102 is border and 99 lies just
  // outside.
  EXPECT_EQ(dst.Pixel(102, 150), kRed);
  EXPECT_EQ(AlphaComponent(dst.Pixel(99, 150)), 0);
}

TEST_F(FigureTest, EllipseStylesHaveSmoothEdges) {
  const TRect box{10, 20, 110, 80};
  for (std::uint8_t style : {0, 1, 2}) {
    const TRect touched = Draw(box.Left, box.Top, box.Right, box.Bottom, true, 4, style);
    const TRect visible = Visible();
    EXPECT_EQ(touched, visible) << int(style);
    // Antialiasing may spill one pixel past the box on each side, but no further.
    EXPECT_EQ(Intersect(visible, TRect{9, 19, 111, 81}), visible) << int(style);
    EXPECT_EQ(At(60, 50), style == 1 ? '.' : style == 0 ? 'b' : 'b') << int(style);
    // On the middle row the pen of 4 takes about columns 10 to 13, so column 12 is border for
    // styles 1 and 2 and fill for style 0.
    EXPECT_EQ(At(12, 50), style == 0 ? 'b' : 'r') << int(style);
    EXPECT_EQ(At(11, 21), '.');
    int partial = 0;
    for (std::int32_t x = box.Left; x < box.Right; ++x)
      for (std::int32_t y = box.Top; y < box.Bottom; ++y) {
        const int a = AlphaComponent(dst.Pixel(x, y));
        partial += a > 0 && a < 255;
      }
    // A hard-edged ellipse would have no partly transparent pixels at all.
    EXPECT_GT(partial, 100) << int(style);
  }
}

TEST_F(FigureTest, BorderAndFillBlendsTheFillOverTheBorderByTheInsideCoverage) {
  // The sides, 107 and 63, are odd, so the ellipse's centre falls in the middle of a pixel.
  const TRect box{10, 20, 117, 83};
  const std::int32_t pen = 6;
  Draw(box.Left, box.Top, box.Right, box.Bottom, true, pen, 2);
  // The expected coverage comes from drawing the two ellipses separately, white on black, and
  // reading their intensity.
  TBitmap32 inside(800, 600, clBlack32), outside(800, 600, clBlack32);
  DrawEllipse(inside, ToFixedRect({box.Left + pen, box.Top + pen, box.Right - pen, box.Bottom - pen}), clWhite32);
  DrawEllipse(outside, ToFixedRect(box), clWhite32);
  int blended = 0;
  for (std::int32_t y = box.Top - 1; y <= box.Bottom; ++y)
    for (std::int32_t x = box.Left - 1; x <= box.Right; ++x) {
      const TColor32 c = dst.Pixel(x, y);
      const int a = Intensity(inside.Pixel(x, y));
      // The alpha must follow the outer shape alone; the fill may change only the colour.
      ASSERT_EQ(AlphaComponent(c), Intensity(outside.Pixel(x, y))) << x << ", " << y;
      if (AlphaComponent(c) == 0) continue;
      // Red gives way to blue in step with the inner coverage: at a = 100, red is 155 and blue
      // 100, with 1 allowed for rounding.
      ASSERT_NEAR(RedComponent(c), 255 - 255 * a / 255.0, 1) << x << ", " << y;
      ASSERT_NEAR(BlueComponent(c), 255 * a / 255.0, 1) << x << ", " << y;
      blended += a > 0 && a < 255;
    }
  // Guards against the loop passing without meeting enough pixels on the soft inner edge.
  EXPECT_GT(blended, 50);
}

TEST_F(FigureTest, EllipseOffThePictureDrawsNothingAndOneOnTheEdgeIsClipped) {
  Draw(900, 100, 1200, 300, true, 2, 0);
  EXPECT_TRUE(Visible().IsEmpty());
  // The ellipse's centre is at x = 800, the first column outside, so just its left half is visible
  // and column 799 is still filled.
  const TRect touched = Draw(700, 100, 900, 300, true, 2, 0);
  EXPECT_EQ(touched, Visible());
  EXPECT_EQ(At(799, 200), 'b');
  EXPECT_EQ(Visible().Right, 800);
}

TEST_F(FigureTest, CornersFarOutsideThePictureAreClippedNotOverflowed) {
  // The largest boxes are wider than a signed 32-bit number can hold, so size arithmetic done in
  // 32 bits would overflow. The box starting at 40000 lies wholly to the right and must leave the
  // centre clear.
  struct Case {
    TRect box;
    bool ellipse;
    char centre;  // what (400, 300) shows
  } cases[] = {
      {{-100000, -100000, 100000, 100000}, true, 'b'},
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false, 'b'},
      {{INT32_MIN, 0, INT32_MAX, 600}, true, 'b'},
      {{40000, 0, 90000, 600}, true, '.'},
  };
  for (const auto& c : cases) {
    Draw(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom, c.ellipse, 3, 0);
    EXPECT_EQ(At(400, 300), c.centre) << c.box.Left << " " << c.ellipse;
  }
}

TEST_F(FigureTest, FailuresAreReportedWithTheLabel) {
  std::vector<std::u16string> where;
  SetErrorSink([&](const std::u16string&, const std::u16string& w) { where.push_back(w); });
  // A 10 x 10 mask does not match the 800 x 600 dst, which makes the draw fail. The failure must
  // reach the sink once, with the label, and not leave the call as an exception.
  TBitmap32 small(10, 10);
  engine->DrawFigure(1, 1, 5, 5, dst, small, false, 1, 1, primary, secondary);
  // The sink holds a reference to the local vector, so it must be removed before the test returns.
  SetErrorSink(nullptr);
  EXPECT_EQ(where, std::vector<std::u16string>{u"TdmCommonGraphics.DrawFigure()"});
}

}  // namespace
