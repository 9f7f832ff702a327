#include <gtest/gtest.h>

#include <string>

#include "engine/CommonGraphics.h"
#include "headless/FreeTypeFontRasterizer.h"
#include "support/ImageCompare.h"
#include "support/TextTestSupport.h"

namespace {

class FreeTypeText : public testing::Test {
 protected:
  // A new rasteriser for each test, so no test relies on glyphs cached by an earlier one.
  FreeTypeFontRasterizer text;
};

TEST_F(FreeTypeText, TheNineFontsFindTheirStandIns) {
  struct Case {
    const char16_t* name;
    const char* family;
  } cases[] = {{u"Arial", "Liberation Sans"},
               {u"Comic Sans MS", "Comic Neue"},
               {u"Courier New", "Liberation Mono"},
               {u"Garamond", "EB Garamond"},
               {u"Microsoft Sans Serif", "DejaVu Sans"},
               {u"Tahoma", "DejaVu Sans"},
               {u"Times New Roman", "Liberation Serif"},
               {u"Trebuchet MS", "DejaVu Sans"},
               {u"verdana", "DejaVu Sans"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FreeTypeFontRasterizer::StandInFamily(c.name), c.family);
    // The line above checks the name in the table, this one the face that was really opened; they
    // differ when the font is not installed.
    EXPECT_EQ(text.FaceFamily(Font(c.name, 12)), c.family);
    const TTextExtent e = text.MeasureText(Font(c.name, 12), u"Hello");
    EXPECT_GT(e.Width, 20);
    EXPECT_GE(e.Height, 14);
    EXPECT_LE(e.Height, 24);
  }
}

TEST_F(FreeTypeText, MeasuresFollowSizeTextAndStyle) {
  const TTextExtent e14 = text.MeasureText(Font(u"Arial", 14), u"Hello, world");
  const TTextExtent e28 = text.MeasureText(Font(u"Arial", 28), u"Hello, world");
  EXPECT_NEAR(e28.Width, 2 * e14.Width, 12);  // hinted advances round per glyph
  // Pixel sizes are rounded: 14 points are 18.67 pixels and 28 points 37.33, so 19 does not double
  // to 37 and the heights cannot match exactly.
  EXPECT_NEAR(e28.Height, 2 * e14.Height, 2);
  // Liberation Sans at 14 points (19 pixels): the line is about 21 pixels high.
  EXPECT_NEAR(e14.Height, 21, 2);
  // A trailing space must add width, because DrawText measures one to place its caret.
  EXPECT_GT(text.MeasureText(Font(u"Arial", 14), u"Hello, world ").Width, e14.Width);
  EXPECT_GT(text.MeasureText(Font(u"Arial", 14, true), u"Hello, world").Width, e14.Width);
  EXPECT_EQ(text.MeasureText(Font(u"Arial", 14), u"").Width, 0);
  // Monospaced: every character advances alike.
  EXPECT_EQ(text.MeasureText(Font(u"Courier New", 20), u"iiii").Width,
            text.MeasureText(Font(u"Courier New", 20), u"WWWW").Width);
}

TEST_F(FreeTypeText, RendersAliasedWhiteInsideItsBox) {
  const TFont32 font = Font(u"Arial", 20);
  const TTextExtent e = text.MeasureText(font, u"Hg");
  TBitmap32 b(100, 60, clTransparent32);
  text.RenderText(font, u"Hg", b, 10, 5);
  const TInk ink = InkOf(b);
  // Only full white counts as aliased; smoothing is left to DrawText, which draws at double size
  // and reduces.
  EXPECT_TRUE(ink.onlyWhite);
  EXPECT_GT(ink.pixels, 60);
  EXPECT_GE(ink.bounds.Left, 10);
  EXPECT_LE(ink.bounds.Right, 10 + e.Width + 1);
  EXPECT_GE(ink.bounds.Top, 5);
  EXPECT_LE(ink.bounds.Bottom, 5 + e.Height);
}

TEST_F(FreeTypeText, StylesChangeTheInk) {
  // All styles are drawn at the same place on equal bitmaps, so bounds and pixel counts can be
  // compared directly.
  auto inkOf = [&](const TFont32& f) {
    TBitmap32 b(200, 60, clTransparent32);
    text.RenderText(f, u"Hello", b, 0, 0);
    return InkOf(b);
  };
  const TInk plain = inkOf(Font(u"Times New Roman", 20));
  const TInk bold = inkOf(Font(u"Times New Roman", 20, true));
  const TInk italic = inkOf(Font(u"Times New Roman", 20, false, true));
  const TInk underline = inkOf(Font(u"Times New Roman", 20, false, false, true));
  EXPECT_GT(bold.pixels, plain.pixels * 6 / 5);
  EXPECT_NE(italic.bounds, plain.bounds);
  // The underline runs under the whole line, below the baseline.
  EXPECT_GT(underline.pixels, plain.pixels);
  EXPECT_GT(underline.bounds.Bottom, plain.bounds.Bottom);
  // The underline begins at the pen position itself, not where the first letter's ink begins.
  EXPECT_EQ(underline.bounds.Left, 0);
}

TEST_F(FreeTypeText, ClippedAtTheTargetsEdges) {
  TBitmap32 b(20, 10, clTransparent32);
  // The text starts left of and above a 20 x 10 target and is far larger than it, so all four
  // edges cut through it.
  text.RenderText(Font(u"Verdana", 30, false, false, true), u"WWWW", b, -5, -8);
  EXPECT_GT(InkOf(b).pixels, 0);
}

// The whole text tool through the engine: the caret stands one space right of the text.
TEST_F(FreeTypeText, DrawTextSmoothsAndPlacesTheCaret) {
  TdmCommonGraphics engine;
  // The engine is handed a pointer; the fixture's rasteriser outlives this local engine.
  engine.SetFontRasterizer(&text);
  TBitmap32 dst(800, 600), mask(800, 600);
  dst.Font = Font(u"Arial", 14);
  TTexture source;
  source.SetColor(Color32(0, 0, 200));
  const std::u16string line = u"The quick brown fox jumps over the lazy d";
  const TRect touched = engine.DrawText(20, 30, dst, mask, line, source, true);
  // The block comes from the double-size extent, 28 points for a font of 14, with one space added.
  // Halving adds 2 first, so a width of 901 would give 451.
  const TTextExtent full = text.MeasureText(Font(u"Arial", 28), line + u" ");
  const std::int32_t w = (full.Width + 2) / 2, h = (full.Height + 2) / 2;
  // The caret is two columns wide, black at w and white at w + 1, and reaches one row below the
  // block: hence + 2 and + 1.
  EXPECT_EQ(touched, (TRect{20, 30, 20 + w + 2, 30 + h + 1}));
  EXPECT_EQ(dst.Pixel(20 + w, 30 + h), clBlack32);
  EXPECT_EQ(dst.Pixel(21 + w, 30), clWhite32);
  int partial = 0, full255 = 0;
  // The scan stops before the caret's columns, so its opaque pixels do not count as letters.
  for (std::int32_t y = 30; y < 30 + h; ++y)
    for (std::int32_t x = 20; x < 20 + w; ++x) {
      const int a = AlphaComponent(dst.Pixel(x, y));
      partial += a > 0 && a < 255;
      full255 += a == 255;
    }
  EXPECT_GT(partial, 200);
  EXPECT_GT(full255, 200);
}

}  // namespace

namespace {

TGlyph GlyphOfBytes(std::size_t bytes) {
  TGlyph g;
  g.Bits.assign(bytes, 1);
  return g;
}

TEST(GlyphCache, DropsTheLeastRecentlyUsedBeyondItsBudget) {
  // Each entry costs its bits plus 96 bytes, so exactly three glyphs of 1000 fit in 3288; a fourth
  // would need 4384.
  TGlyphCache cache(3 * (1000 + 96));
  const TGlyphKey a{1, 20, U'a'}, b{1, 20, U'b'}, c{1, 20, U'c'}, d{1, 20, U'd'}, bigger{1, 40, U'a'};
  cache.Add(a, GlyphOfBytes(1000));
  cache.Add(b, GlyphOfBytes(1000));
  cache.Add(c, GlyphOfBytes(1000));
  ASSERT_NE(cache.Find(a), nullptr);  // a is now the most recently used, b the least
  cache.Add(d, GlyphOfBytes(1000));
  EXPECT_EQ(cache.Find(b), nullptr);
  EXPECT_NE(cache.Find(a), nullptr);
  EXPECT_NE(cache.Find(c), nullptr);
  EXPECT_EQ(cache.Find(bigger), nullptr);  // another size is another glyph
  // The failed lookups added nothing: a, c and d remain.
  EXPECT_EQ(cache.Size(), 3u);
  // A glyph over the whole budget is kept alone.
  EXPECT_EQ(cache.Add(bigger, GlyphOfBytes(5000)).Bits.size(), 5000u);
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_EQ(cache.Bytes(), 5000u + 96);
}

// Glyphs dropped and rasterised again draw what the kept ones draw, and the cache of a
// long run of distinct characters stays within its budget.
TEST(FreeTypeGlyphCache, DroppedGlyphsDrawAlikeWithinTheBudget) {
  // 65536 bytes.
  constexpr std::size_t kBudget = 64 << 10;
  FreeTypeFontRasterizer small(kBudget), large;
  std::u16string line;
  // 94 printable ASCII characters and then 64 Cyrillic ones, 158 different glyphs for each size.
  for (char16_t c = u'!'; c <= u'~'; ++c) line += c;
  for (char16_t c = u'\u0410'; c <= u'\u044F'; ++c) line += c;
  for (int size : {12, 40, 72})
    for (int pass = 0; pass < 2; ++pass) {
      const TFont32 font = Font(u"Arial", size);
      TBitmap32 kept(4000, 200, clTransparent32), dropped = kept;
      large.RenderText(font, line, kept, 0, 0);
      small.RenderText(font, line, dropped, 0, 0);
      ASSERT_TRUE(SameImage(dropped, kept)) << size << " points, pass " << pass;
      EXPECT_EQ(small.MeasureText(font, line).Width, large.MeasureText(font, line).Width);
      EXPECT_LE(small.GlyphCacheBytes(), kBudget);
    }
  // Shows that the test has force: these glyphs need more than the small budget, so the small
  // cache must have dropped some.
  EXPECT_GT(large.GlyphCacheBytes(), kBudget);
}

}  // namespace
