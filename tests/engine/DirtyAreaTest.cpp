// Drawing with a TDirtyArea: seeded random sequences of figures, strokes, stamps and text
// into one output and mask, each call against a call without it on a copy of the pair as
// it was. The mask must come out the same, the output the same wherever either is visible,
// and the area must hold what it says for the next call.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FigureTestSupport.h"
#include "engine/CommonGraphics.h"
#include "engine/ErrorReport.h"
#include "engine/Text.h"
#include "support/ImageCompare.h"

namespace {

constexpr std::int32_t W = TdmCommonGraphics::PictureWidth, H = TdmCommonGraphics::PictureHeight;

// Letters as stripes: each character but a space inks every other row of its cell, so the
// smoothed line has partial coverage.
class StripeRasterizer : public FontRasterizer {
 public:
  TTextExtent MeasureText(const TFont32& font, std::u16string_view text) override {
    return {std::int32_t(text.size()) * font.Size, font.Size * 2};
  }
  void RenderText(const TFont32& font, std::u16string_view text, TBitmap32& target, std::int32_t x,
                  std::int32_t y) override {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u' ') continue;
      const std::int32_t left = x + std::int32_t(i) * font.Size;
      for (std::int32_t row = 0; row < font.Size * 2; row += 2)
        target.FillRect({left, y + row, left + font.Size - 1, y + row + 1}, clWhite32);
    }
  }
};

template <typename... T>
std::string Cat(const T&... parts) {
  std::ostringstream text;
  (text << ... << parts);
  return text.str();
}

// Equal where either pixel has alpha above 0.
::testing::AssertionResult SameVisible(const TBitmap32& actual, const TBitmap32& expected) {
  for (std::int32_t y = 0; y < actual.Height(); ++y)
    for (std::int32_t x = 0; x < actual.Width(); ++x) {
      const TColor32 a = actual.Pixel(x, y), e = expected.Pixel(x, y);
      if (a != e && (AlphaComponent(a) != 0 || AlphaComponent(e) != 0)) {
        return ::testing::AssertionFailure()
               << Cat("first difference at (", x, ", ", y, "): ", std::hex, a, ", expected ", e);
      }
    }
  return ::testing::AssertionSuccess();
}

// The first pixel outside r that breaks the promise, or "".
std::string BrokenOutside(const TBitmap32& b, const TRect& r, bool isMask) {
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::int32_t x = 0; x < b.Width(); ++x) {
      if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) continue;
      const TColor32 c = b.Pixel(x, y);
      if (isMask ? c != clBlack32 : AlphaComponent(c) != 0) return Cat("(", x, ", ", y, ")");
    }
  return "";
}

std::string Describe(const TRect& r) {
  return Cat("(", r.Left, ", ", r.Top, ")-(", r.Right, ", ", r.Bottom, ")");
}

class DirtyArea : public EngineSuite, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override { engine->SetFontRasterizer(&stripes); }
  void TearDown() override { engine->SetFontRasterizer(nullptr); }

  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  TTexture RandomSource() {
    TTexture t;
    if (Between(0, 2) == 0)
      t.AssignTexture(engine->lTextures[std::size_t(Between(0, TdmCommonGraphics::TextureCount - 1))]);
    else
      t.SetColor(Color32(std::uint8_t(Between(0, 255)), std::uint8_t(Between(0, 255)), std::uint8_t(Between(0, 255))));
    return t;
  }
  // Mostly small and on the picture; now and then off it or as large as it.
  TPoint RandomPoint() {
    if (Between(0, 9) == 0) return {Between(-300, W + 300), Between(-300, H + 300)};
    return {Between(-10, W + 10), Between(-10, H + 10)};
  }
  TPoint Near(TPoint p, int reach) { return {p.X + Between(-reach, reach), p.Y + Between(-reach, reach)}; }

  StripeRasterizer stripes;
  std::mt19937 rng{GetParam()};
};
INSTANTIATE_TEST_SUITE_P(Seeds, DirtyArea, ::testing::Values(1u, 2u, 3u, 4u));

TEST_P(DirtyArea, DrawsWhatACallWithoutItDraws) {
  // Start from garbage: the area says nothing is known.
  TBitmap32 dst(W, H, Color32(10, 20, 30, 40)), mask(W, H, Gray32(90));
  TDirtyArea dirty{dst.BoundsRect(), mask.BoundsRect()};
  std::vector<TPoint> stroke{{100, 100}};
  TMyBitmap32 tool;
  for (int step = 0; step < 80; ++step) {
    TBitmap32 refDst = dst, refMask = mask;
    dst.Font.Size = refDst.Font.Size = Between(4, 40);
    const TTexture a = RandomSource(), b = RandomSource();
    const int kind = Between(0, 9);
    std::string what;
    TRect touched, refTouched;
    if (kind <= 3) {  // figures, the common case
      const TPoint p = RandomPoint();
      const TPoint q = Between(0, 7) == 0 ? p : Near(p, Between(0, 1) == 0 ? 60 : 900);
      const bool ellipse = Between(0, 1) == 1;
      const int pen = Between(0, 3) == 0 ? Between(0, 120) : Between(1, 12);
      const auto style = std::uint8_t(Between(0, 5));
      what =
          Cat(ellipse ? "ellipse " : "rectangle ", Describe({p.X, p.Y, q.X, q.Y}), " pen ", pen, " style ", int(style));
      touched = engine->DrawFigure(p.X, p.Y, q.X, q.Y, dst, mask, ellipse, pen, style, a, b, &dirty);
      refTouched = engine->DrawFigure(p.X, p.Y, q.X, q.Y, refDst, refMask, ellipse, pen, style, a, b);
    } else if (kind <= 5) {  // a stroke, new or grown by a few segments
      const bool grow = Between(0, 1) == 1;
      if (!grow) stroke = {RandomPoint()};
      const int added = Between(1, 4);
      for (int i = 0; i < added; ++i) stroke.push_back(Near(stroke.back(), 40));
      engine->SetPen(tool, Between(1, 20));
      const int newSegments = grow ? added : 0;
      what = Cat("stroke of ", stroke.size(), " points, new segments ", newSegments);
      touched = engine->DrawPolyLine(stroke, dst, tool, mask, newSegments, a, &dirty);
      refTouched = engine->DrawPolyLine(stroke, refDst, tool, refMask, newSegments, a);
    } else if (kind == 6) {
      const TPoint p = RandomPoint();
      const int size = Between(1, 32) * 8;
      engine->SetStampImage(tool, Between(0, TdmCommonGraphics::StampCount - 1));
      what = Cat("stamp at ", p.X, ", ", p.Y, " size ", size);
      touched = engine->DrawStamp(p.X, p.Y, size, dst, tool, mask, a, &dirty);
      refTouched = engine->DrawStamp(p.X, p.Y, size, refDst, tool, refMask, a);
    } else if (kind <= 8) {
      const TPoint p = RandomPoint();
      std::u16string text(std::size_t(Between(0, 4) == 0 ? 0 : Between(1, 30)), u'x');
      if (text.size() > 2) text[text.size() / 2] = u' ';
      const bool caret = Between(0, 1) == 1;
      what = Cat("text of ", text.size(), " at ", p.X, ", ", p.Y, caret ? " with caret" : "");
      touched = engine->DrawText(p.X, p.Y, dst, mask, text, a, caret, &dirty);
      refTouched = engine->DrawText(p.X, p.Y, refDst, refMask, text, a, caret);
    } else {
      // The caller writes on its own and widens the area by what it wrote.
      const TPoint p = RandomPoint();
      const TRect r{p.X, p.Y, p.X + Between(1, 200), p.Y + Between(1, 200)};
      what = Cat("own write ", Describe(r));
      dst.FillRect(r, Color32(0, 200, 0, 128));
      mask.FillRect(r, Gray32(200));
      dirty = {Union(dirty.Dst, Intersect(r, dst.BoundsRect())), Union(dirty.Mask, Intersect(r, mask.BoundsRect()))};
      continue;
    }
    const std::string where = Cat("seed ", GetParam(), ", step ", step, ": ", what);
    ASSERT_EQ(touched, refTouched) << where;
    ASSERT_TRUE(SameImage(mask, refMask)) << where;
    ASSERT_TRUE(SameVisible(dst, refDst)) << where;
    ASSERT_EQ(BrokenOutside(dst, dirty.Dst, false), "") << where << ", dst area " << Describe(dirty.Dst);
    ASSERT_EQ(BrokenOutside(mask, dirty.Mask, true), "") << where << ", mask area " << Describe(dirty.Mask);
  }
}

// A small figure after a full-size one: only the old area and the new figure are
// rewritten, and the area follows the figure down.
using DirtyAreaCases = EngineSuite;

TEST_F(DirtyAreaCases, ShrinksToTheNewFigure) {
  TBitmap32 dst(W, H), mask(W, H, clBlack32);
  TDirtyArea dirty;
  TTexture a, b;
  a.SetColor(clBlack32);
  b.SetColor(clWhite32);
  engine->DrawFigure(0, 0, W, H, dst, mask, true, 5, 2, a, b, &dirty);
  EXPECT_EQ(dirty.Dst, dst.BoundsRect());
  engine->DrawFigure(20, 30, 60, 50, dst, mask, false, 5, 1, a, b, &dirty);
  EXPECT_EQ(dirty.Dst, (TRect{20, 30, 60, 50}));
  EXPECT_TRUE(dirty.Mask.IsEmpty());  // figures painted from their shapes leave the mask as it was
  EXPECT_EQ(VisibleBounds(dst), (TRect{20, 30, 60, 50}));
  engine->DrawFigure(20, 30, 20, 50, dst, mask, false, 5, 1, a, b, &dirty);  // zero size: nothing shown
  EXPECT_TRUE(dirty.Dst.IsEmpty());
  EXPECT_TRUE(VisibleBounds(dst).IsEmpty());
}

// After a failure nothing is known: the area holds the whole bitmaps.
TEST_F(DirtyAreaCases, FailureLeavesTheWholeBitmaps) {
  std::vector<std::u16string> reports;
  SetErrorSink([&](const std::u16string& message, const std::u16string&) { reports.push_back(message); });
  TBitmap32 dst(W, H), mask(10, 10, clBlack32);
  TTexture a;
  TDirtyArea dirty;
  engine->DrawFigure(1, 1, 5, 5, dst, mask, true, 1, 0, a, a, &dirty);
  EXPECT_EQ(dirty.Dst, dst.BoundsRect());
  EXPECT_EQ(dirty.Mask, mask.BoundsRect());
  dirty = {};
  engine->DrawText(1, 1, dst, mask, u"x", a, false, &dirty);
  EXPECT_EQ(dirty.Dst, dst.BoundsRect());
  SetErrorSink(nullptr);
  EXPECT_EQ(reports.size(), 2u);
}

// A rectangle's border and fill, drawn without the off-screen layer, is exactly its ring
// in the border source with the inner box filled opaque in the fill source.
TEST_F(DirtyAreaCases, RectangleBorderAndFillIsTheRingAroundTheInnerFill) {
  struct TCase {
    const char* name;
    TRect box;
    std::int32_t pen;
    bool textures;
  } const cases[] = {
      {"colours", {100, 120, 300, 260}, 5, false},
      {"textures", {100, 120, 300, 260}, 7, true},
      {"cut at the picture's corner", {-50, -40, 60, 70}, 12, true},
      {"pen 1 over the whole picture", {0, 0, W, H}, 1, false},
  };
  TTexture border, fill;
  for (const TCase& c : cases) {
    if (c.textures) {
      border.AssignTexture(engine->lTextures[3]);
      fill.AssignTexture(engine->lTextures[12]);
    } else {
      border.SetColor(Color32(200, 10, 10));
      fill.SetColor(Color32(10, 10, 200));
    }
    const TRect b = c.box;
    TBitmap32 dst(W, H), mask(W, H), ring(W, H), inside(W, H);
    engine->DrawFigure(b.Left, b.Top, b.Right, b.Bottom, dst, mask, false, c.pen, 2, border, fill);
    engine->DrawFigure(b.Left, b.Top, b.Right, b.Bottom, ring, mask, false, c.pen, 1, border, fill);
    engine->DrawFigure(b.Left + c.pen, b.Top + c.pen, b.Right - c.pen, b.Bottom - c.pen, inside, mask, false, 0, 0,
                       border, fill);
    for (std::int32_t y = 0; y < H; ++y)
      for (std::int32_t x = 0; x < W; ++x)
        if (AlphaComponent(inside.Pixel(x, y)) != 0) ring.Pixel(x, y) = inside.Pixel(x, y);
    EXPECT_TRUE(SameVisible(dst, ring)) << c.name;
  }
}

}  // namespace
