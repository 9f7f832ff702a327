/*
 * Tests the fill in two stages: finding the region as spans, then painting a source over it. Small
 * pictures written as characters pin down connectivity and tolerance, and seeded random pictures
 * are compared with the plain FloodFillReference search. The painting tests go through the shared
 * engine and check both the filled pixels and the transparency around them. The random test
 * switches SSE2 on and off for the whole process, so it has to switch it back on when it ends.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FigureTestSupport.h"
#include "engine/CommonGraphics.h"
#include "engine/FloodFill.h"
#include "engine/Simd.h"

namespace {

constexpr TColor32 kWhite = clWhite32;
constexpr TColor32 kInk = clBlack32;

// A picture from rows of characters: '.' white, '#' black, other letters from a table.
TBitmap32 Picture(const std::vector<std::string>& rows, std::vector<std::pair<char, TColor32>> colours = {}) {
  // The first row sets the width, so there must be at least one row and the others must be no
  // shorter.
  TBitmap32 b(std::int32_t(rows[0].size()), std::int32_t(rows.size()));
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::int32_t x = 0; x < b.Width(); ++x) {
      const char c = rows[std::size_t(y)][std::size_t(x)];
      TColor32 v = c == '#' ? kInk : kWhite;
      // The table is applied after the defaults, so it can redefine '.' or '#', and the last entry
      // for a character wins.
      for (const auto& [k, colour] : colours)
        if (k == c) v = colour;
      b.Pixel(x, y) = v;
    }
  return b;
}

// The region as rows of characters: 'o' filled, '.' not.
std::vector<std::string> Region(const TBitmap32& image, std::int32_t x, std::int32_t y, std::int32_t tolerance,
                                TRect* bounds = nullptr) {
  // The same filler serves every call, so marks left behind by one search would spoil a later one.
  static TFloodFiller filler;
  std::vector<TSpan> spans;
  const TRect r = filler.FindRegion(image, x, y, tolerance, spans);
  if (bounds) *bounds = r;
  std::vector<std::string> rows(std::size_t(image.Height()), std::string(std::size_t(image.Width()), '.'));
  for (const TSpan& s : spans)
    for (std::int32_t i = s.X0; i < s.X1; ++i) {
      char& c = rows[std::size_t(s.Y)][std::size_t(i)];
      // Spans must not overlap, since a pixel listed twice would also be painted twice.
      EXPECT_EQ(c, '.') << "pixel " << i << ", " << s.Y << " in two spans";
      c = 'o';
    }
  return rows;
}

// The diagonal case shows that pixels touching only at a corner are connected: the fill slips from
// (2, 0) to (3, 1) between two ink pixels. The ink case shows the same for dark pixels, where the
// seed at (1, 1) reaches (0, 0).
TEST(FloodFill, RegionsOfSmallPictures) {
  struct Case {
    const char* name;
    std::vector<std::string> picture;
    TPoint seed;
    std::vector<std::string> region;
  } cases[] = {
      {"an empty picture fills whole", {"....", "...."}, {1, 1}, {"oooo", "oooo"}},
      {"a closed outline holds the fill",
       {"......", ".####.", ".#..#.", ".####.", "......"},
       {2, 2},
       {"......", "......", "..oo..", "......", "......"}},
      {"the outside of the outline",
       {"......", ".####.", ".#..#.", ".####.", "......"},
       {0, 0},
       {"oooooo", "o....o", "o....o", "o....o", "oooooo"}},
      {"a corner-touching diagonal leaks", {"...#", "..#.", ".#..", "#..."}, {0, 0}, {"ooo.", "oo.o", "o.oo", ".ooo"}},
      {"the seed of the ink fills the ink", {"#..#", ".##.", "...."}, {1, 1}, {"o..o", ".oo.", "...."}},
  };
  for (const auto& c : cases) EXPECT_EQ(Region(Picture(c.picture), c.seed.X, c.seed.Y, 20), c.region) << c.name;
}

TEST(FloodFill, ColourRangeAroundTheSeed) {
  const TColor32 seed = Color32(100, 100, 100);
  // Each channel is compared on its own and the limit is inclusive: with tolerance 20 around 100,
  // the values 80 to 120 join and 79 or 121 in a single channel is enough to stay out. Alpha takes
  // no part.
  struct Case {
    const char* name;
    TColor32 seed, other;
    bool joins;
  } cases[] = {
      {"20 off in every channel", seed, Color32(120, 80, 120), true},
      {"21 off in red", seed, Color32(121, 100, 100), false},
      {"21 off in green", seed, Color32(100, 79, 100), false},
      {"21 off in blue", seed, Color32(100, 100, 121), false},
      {"low bound clamped at 0", Color32(10, 10, 10), Color32(0, 0, 0), true},
      {"high bound clamped at 255", Color32(250, 250, 250), Color32(255, 255, 255), true},
      {"another alpha joins", seed, Color32(100, 100, 100, 3), true},
  };
  for (const auto& c : cases) {
    // The picture is two pixels wide with the seed on the left, so the right one joins only if its
    // colour is in range.
    const TBitmap32 b = Picture({"ab"}, {{'a', c.seed}, {'b', c.other}});
    EXPECT_EQ(Region(b, 0, 0, 20)[0] == "oo", c.joins) << c.name;
  }
}

TEST(FloodFill, GradientStopsWhereItDriftsPastTheTolerance) {
  TBitmap32 b(60, 3);
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < 60; ++x) b.Pixel(x, y) = Gray32(std::uint8_t(100 + x));
  TRect bounds;
  Region(b, 0, 1, 20, &bounds);
  // Colours are compared with the seed and not with the neighbour. The seed is 100, so column 20
  // with 120 is the last to join and the exclusive right bound is 21; comparing neighbours, which
  // differ by 1, would fill all 60 columns.
  EXPECT_EQ(bounds, (TRect{0, 0, 21, 3}));
}

TEST(FloodFill, SeedsOutsideThePictureFillNothing) {
  const TBitmap32 b(800, 600, kWhite);
  TFloodFiller filler;
  // The seeds lie one step beyond the left, right and bottom edges, where an off-by-one in the
  // bounds test would show.
  for (const TPoint seed : {TPoint{-1, 5}, TPoint{800, 0}, TPoint{0, 600}}) {
    std::vector<TSpan> spans;
    EXPECT_TRUE(filler.FindRegion(b, seed.X, seed.Y, 20, spans).IsEmpty());
    EXPECT_TRUE(spans.empty());
  }
}

// The random seed is part of the message so that a failing picture can be generated again.
std::string Describe(std::uint32_t seed, const TBitmap32& b, TPoint p, int tolerance) {
  std::ostringstream s;
  s << "seed " << seed << ", " << b.Width() << " x " << b.Height() << ", start " << p.X << ", " << p.Y << ", tolerance "
    << tolerance;
  return s.str();
}

TEST(FloodFill, RunSearchMatchesThePlainBreadthFirstSearch) {
  TFloodFiller filler;  // one filler for all: its map must come back clear every time
  // A failing ASSERT returns from the test at once, so the setting is restored by a destructor and
  // not by a last statement.
  struct TSse2Back {
    ~TSse2Back() { SetSse2Enabled(true); }
  } sse2Back;
  for (std::uint32_t seed = 1; seed <= 600; ++seed) {
    SetSse2Enabled(seed % 2 == 0);  // the SSE2 run extension and the plain one alike
    // Reseeding each round makes a picture depend on its own seed only, not on the rounds before.
    std::mt19937 rng(seed);
    // Every third seed may be up to 160 pixels wide, which gives the run search longer rows to
    // extend over.
    const std::int32_t w = 1 + rng() % (seed % 3 == 0 ? 160 : 40), h = 1 + rng() % 30;
    TBitmap32 b(w, h);
    // A few colours with noise, so regions are ragged and tolerance matters.
    const TColor32 palette[3] = {Color32(200, 200, 200), Color32(40, 90, 160), Color32(210, 190, 215)};
    const int density = 1 + rng() % 3;
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) {
        // The main colour gets density out of density + 1 pixels, so 1/2, 2/3 or 3/4 of them; the
        // other two share the rest.
        const TColor32 base = palette[rng() % (density + 1) == 0 ? 1 + rng() % 2 : 0];
        // Noise of -12 to 12 goes to red alone. The first and third colours differ by 10, 10 and
        // 15, so tolerance 5 keeps them apart, 20 lets the noise decide and 40 always joins them.
        // The alpha is random because the search must ignore it.
        const int noise = int(rng() % 25) - 12;
        b.Pixel(x, y) = Color32(std::uint8_t(std::clamp(int(RedComponent(base)) + noise, 0, 255)), GreenComponent(base),
                                BlueComponent(base), std::uint8_t(rng()));
      }
    const TPoint p{std::int32_t(rng() % w), std::int32_t(rng() % h)};
    const int tolerance = std::array{0, 5, 20, 40}[rng() % 4];
    const std::vector<std::uint8_t> expected = FloodFillReference(b, p.X, p.Y, tolerance);
    std::vector<TSpan> spans;
    const TRect bounds = filler.FindRegion(b, p.X, p.Y, tolerance, spans);
    std::vector<std::uint8_t> got(expected.size(), 0);
    TRect expectedBounds;
    // Counting instead of setting a flag makes a pixel covered by two spans come out as 2 and fail
    // the comparison.
    for (const TSpan& s : spans)
      for (std::int32_t x = s.X0; x < s.X1; ++x) ++got[std::size_t(s.Y) * w + x];
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x)
        if (expected[std::size_t(y) * w + x]) expectedBounds = Union(expectedBounds, TRect{x, y, x + 1, y + 1});
    ASSERT_EQ(got, expected) << Describe(seed, b, p, tolerance);
    // The bounds are checked separately, because correct spans could still be returned with a
    // wrong rectangle.
    ASSERT_EQ(bounds, expectedBounds) << Describe(seed, b, p, tolerance);
  }
}

class FloodFillPaint : public EngineSuite {
 protected:
  TBitmap32 picture{800, 600, kWhite};
  // The old pixels have alpha 5, barely visible, so a fill that leaves any behind is caught by the
  // checks for alpha 0.
  TBitmap32 dst{800, 600, Gray32(5, 5)};
  TTexture source;
};

TEST_F(FloodFillPaint, DstIsTheSourceInsideTheRegionAndTransparentOutside) {
  source.SetColor(Color32(0, 128, 0));
  // The four walls, each one pixel thick, take columns and rows 100 and 199, which leaves 101 to
  // 198 inside and gives the touched rectangle its exclusive end of 199.
  picture.FillRect({100, 100, 200, 101}, kInk);  // a wall across the top of a box
  picture.FillRect({100, 100, 101, 200}, kInk);
  picture.FillRect({100, 199, 200, 200}, kInk);
  picture.FillRect({199, 100, 200, 200}, kInk);
  const TRect touched = engine->FloodFill(150, 150, 20, picture, dst, source);
  EXPECT_EQ(touched, (TRect{101, 101, 199, 199}));
  EXPECT_EQ(dst.Pixel(150, 150), Color32(0, 128, 0));
  // The bottom left corner inside the walls shows that the fill reaches the very edge of the
  // region.
  EXPECT_EQ(dst.Pixel(101, 198), Color32(0, 128, 0));
  EXPECT_EQ(AlphaComponent(dst.Pixel(100, 150)), 0);
  EXPECT_EQ(AlphaComponent(dst.Pixel(10, 10)), 0);
}

TEST_F(FloodFillPaint, ItsOwnColourStillFillsAndOutsideSeedsFillNothing) {
  source.SetColor(kWhite);
  // Filling white with white changes nothing to the eye, but the region must still be found and
  // painted into dst.
  EXPECT_EQ(engine->FloodFill(0, 0, 20, picture, dst, source), picture.BoundsRect());
  EXPECT_EQ(dst.Pixel(799, 599), kWhite);
  for (const TPoint seed : {TPoint{-1, 5}, TPoint{800, 0}}) {
    EXPECT_TRUE(engine->FloodFill(seed.X, seed.Y, 20, picture, dst, source).IsEmpty());
    // The fill before left dst white all over, so alpha 0 here shows that a seed outside still
    // clears it.
    for (const TPoint p : {TPoint{0, 0}, TPoint{400, 300}, TPoint{799, 599}})
      EXPECT_EQ(AlphaComponent(dst.Pixel(p.X, p.Y)), 0);
  }
}

// The painted fill against the region of the plain search: the source, opaque, on every
// pixel of the region (a texture tiled from the corner), alpha 0 on every other; with a
// dst of old pixels, and with a clean dst that the fill is told is transparent.
TEST_F(FloodFillPaint, PaintsTheSourceOverThePlainSearchsRegion) {
  std::mt19937 rng(7);
  // One pixel in nine is ink, and so are whole 40 x 30 cells along diagonal bands. Cell (10, 10),
  // which holds the seed (400, 310), has 20 % 7 = 6 and is not in a band.
  for (std::int32_t y = 0; y < picture.Height(); ++y)
    for (std::int32_t x = 0; x < picture.Width(); ++x)
      if (rng() % 9 == 0 || (x / 40 + y / 30) % 7 == 0) picture.Pixel(x, y) = kInk;
  struct Case {
    bool texture, clean;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    if (c.texture)
      source.SetTextureIndex(2, engine->lTextures);
    else
      source.SetColor(Color32(0, 128, 200));
    dst.Clear(c.clean ? clTransparent32 : Gray32(5, 5));
    const TRect clean;
    for (const TPoint seed : {TPoint{5, 5}, TPoint{400, 310}, TPoint{799, 599}}) {
      // Random ink may have landed on the seed; such a fill would follow the ink instead of the
      // open area.
      if (picture.Pixel(seed.X, seed.Y) == kInk) continue;
      const std::vector<std::uint8_t> region = FloodFillReference(picture, seed.X, seed.Y, 20);
      // The clean way passes a pointer to an empty rectangle, the other way a null pointer.
      engine->FloodFill(seed.X, seed.Y, 20, picture, dst, source, c.clean ? &clean : nullptr);
      for (std::int32_t y = 0; y < dst.Height(); ++y)
        for (std::int32_t x = 0; x < dst.Width(); ++x) {
          const TColor32 got = dst.Pixel(x, y);
          if (region[std::size_t(y) * dst.Width() + x] == 0) {
            // Outside the region only the alpha matters; the colour bytes are left open.
            ASSERT_EQ(AlphaComponent(got), 0) << x << ", " << y << " texture " << c.texture << " clean " << c.clean;
            continue;
          }
          const TColor32 want =
              c.texture ? source.Bitmap.Pixel(x % source.Bitmap.Width(), y % source.Bitmap.Height()) : source.Color;
          // The filled pixels must be opaque even where the source's own alpha is lower.
          ASSERT_EQ(got, want | 0xFF000000u) << x << ", " << y << " texture " << c.texture << " clean " << c.clean;
        }
      // The caller of the clean way hands over a clean dst each time.
      if (c.clean) dst.Clear(clTransparent32);
    }
  }
}

TEST_F(FloodFillPaint, TheImageIsSampledAsDisplayed) {
  TImage32 image(800, 600);
  image.Bitmap.SetSize(800, 600, kWhite);
  TBitmapLayer& layer = image.AddLayer();
  layer.Bitmap.SetSize(800, 600, clTransparent32);
  // Blending lets the white picture show through the layer's transparent pixels, so only the line
  // itself stands out.
  layer.Bitmap.DrawMode = TDrawMode::dmBlend;
  layer.Location = {0, 0, 800, 600};
  layer.Bitmap.FillRect({300, 0, 301, 600}, kInk);  // a line on the layer splits the picture
  source.SetColor(Color32(9, 9, 9));
  // The line exists on the layer alone. A fill that looked just at the image's own bitmap would
  // cover all 800 columns instead of stopping before column 300.
  EXPECT_EQ(engine->FloodFill(10, 10, 20, image, dst, source), (TRect{0, 0, 300, 600}));
  EXPECT_EQ(AlphaComponent(dst.Pixel(400, 10)), 0);
}

}  // namespace
