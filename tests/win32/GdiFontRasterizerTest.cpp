/*
 * Checks the GDI font rasteriser by measuring text, by drawing it on transparent bitmaps and by
 * drawing through the engine. Render draws a line and reduces it to a pixel count and bounds, so
 * the tests compare styles with each other and need no stored pictures. Limits are loose where the
 * installed fonts decide the exact pixels. The last test hands the rasteriser to the engine by
 * pointer, so it is declared first and outlives the engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/CommonGraphics.h"
#include "support/TextTestSupport.h"
#include "win32/GdiFontRasterizer.h"

namespace {

// Draws on a fresh transparent bitmap, so that every pixel counted is ink of this line. The start
// at (3, 2) leaves room to notice ink left of or above the given point.
TInk Render(GdiFontRasterizer& text, const TFont32& font, const std::u16string& line) {
  TBitmap32 b(400, 120, clTransparent32);
  text.RenderText(font, line, b, 3, 2);
  return InkOf(b);
}

TEST(GdiText, MeasuresFollowSizeAndText) {
  GdiFontRasterizer text;
  for (const char16_t* name : {u"Arial", u"Courier New", u"Times New Roman", u"Verdana"}) {
    const TTextExtent e14 = text.MeasureText(Font(name, 14), u"Hello, world");
    const TTextExtent e28 = text.MeasureText(Font(name, 28), u"Hello, world");
    EXPECT_GT(e14.Width, 50);
    // The line has 12 characters, so the tolerance leaves one pixel of rounding for each.
    EXPECT_NEAR(e28.Width, 2 * e14.Width, 12);
    EXPECT_NEAR(e14.Height, 21, 4);  // 14 points at 96 dpi: 19 pixels of em
    // A trailing space must add to the width.
    EXPECT_GT(text.MeasureText(Font(name, 14), u"Hello, world ").Width, e14.Width);
  }
}

TEST(GdiText, RendersAliasedWhiteWithItsStyles) {
  GdiFontRasterizer text;
  const TInk plain = Render(text, Font(u"Arial", 20), u"Hello");
  EXPECT_TRUE(plain.onlyWhite);
  EXPECT_GT(plain.pixels, 60);
  EXPECT_GE(plain.bounds.Left, 3);
  EXPECT_GE(plain.bounds.Top, 2);
  EXPECT_LE(plain.bounds.Right, 3 + text.MeasureText(Font(u"Arial", 20), u"Hello").Width + 1);
  // Bold must show more than a fifth more ink: 100 plain pixels ask for at least 121.
  EXPECT_GT(Render(text, Font(u"Arial", 20, true), u"Hello").pixels, plain.pixels * 6 / 5);
  EXPECT_NE(Render(text, Font(u"Arial", 20, false, true), u"Hello").bounds, plain.bounds);
  const TInk underline = Render(text, Font(u"Arial", 20, false, false, true), u"Hello");
  EXPECT_GT(underline.pixels, plain.pixels);
  EXPECT_GT(underline.bounds.Bottom, plain.bounds.Bottom);
}

// Drawn partly off the target, the line shows the same pixels as drawn whole.
TEST(GdiText, PartlyOffTheTargetShowsTheSamePixels) {
  GdiFontRasterizer text;
  const TFont32 font = Font(u"Arial", 20);
  TBitmap32 whole(400, 120, clTransparent32);
  text.RenderText(font, u"Hello, world", whole, 0, 0);
  TBitmap32 part(60, 20, clTransparent32);
  // The start lies left of and above the target, so its pixel (0, 0) must show what the whole line
  // has at (37, 9).
  text.RenderText(font, u"Hello, world", part, -37, -9);
  for (std::int32_t y = 0; y < part.Height(); ++y)
    for (std::int32_t x = 0; x < part.Width(); ++x)
      ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x + 37, y + 9)) << x << "," << y;
}

TEST(GdiText, DrawTextThroughTheEngine) {
  GdiFontRasterizer text;
  TdmCommonGraphics engine;
  engine.SetFontRasterizer(&text);
  TBitmap32 dst(800, 600), mask(800, 600);
  dst.Font = Font(u"Arial", 14);
  TTexture source;
  source.SetColor(Color32(0, 0, 200));
  const TRect touched = engine.DrawText(20, 30, dst, mask, u"Smooth text", source, true);
  // Smoothed text is measured at twice its size, 28 for 14, with a space added at the end. Halving
  // goes to the next whole number above: widths of 100 and 101 both give 51.
  const TTextExtent e = text.MeasureText(Font(u"Arial", 28), u"Smooth text ");
  const std::int32_t w = (e.Width + 2) / 2, h = (e.Height + 2) / 2;
  EXPECT_EQ(touched, (TRect{20, 30, 22 + w, 31 + h}));
  EXPECT_EQ(dst.Pixel(20 + w, 30), clBlack32);
  int partial = 0;
  for (std::int32_t y = 30; y < 30 + h; ++y)
    for (std::int32_t x = 20; x < 20 + w; ++x) {
      const int a = AlphaComponent(dst.Pixel(x, y));
      // Partial alpha can come only from smoothing, since the rasteriser itself draws without grey
      // edges.
      partial += a > 0 && a < 255;
    }
  EXPECT_GT(partial, 50);
}

}  // namespace
