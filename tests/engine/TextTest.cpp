#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FigureTestSupport.h"
#include "engine/CommonGraphics.h"
#include "engine/ErrorReport.h"
#include "engine/Text.h"

namespace {

// A rasteriser of block letters with simple measures: each character advances by the
// point size in pixels and inks its cell but for the last column; a space inks nothing;
// the line is 1.5 times the size high. Remembers the sizes it was asked for.
class BlockRasterizer : public FontRasterizer {
 public:
  TTextExtent MeasureText(const TFont32& font, std::u16string_view text) override {
    sizes.push_back(font.Size);
    return {std::int32_t(text.size()) * font.Size, font.Size * 3 / 2};
  }
  void RenderText(const TFont32& font, std::u16string_view text, TBitmap32& target, std::int32_t x,
                  std::int32_t y) override {
    largestTarget = std::max(largestTarget, std::int64_t(target.Width()) * target.Height());
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] != u' ')
        target.FillRect(
            {x + std::int32_t(i) * font.Size, y, x + std::int32_t(i + 1) * font.Size - 1, y + font.Size * 3 / 2},
            clWhite32);
  }
  std::vector<std::int32_t> sizes;
  std::int64_t largestTarget = 0;
};

class TextTest : public EngineSuite {
 protected:
  void SetUp() override {
    engine->SetFontRasterizer(&rasterizer);
    dst.Font.Size = 10;
    source.SetColor(Color32(200, 0, 0));
  }
  void TearDown() override { engine->SetFontRasterizer(nullptr); }
  TRect Visible() const { return VisibleBounds(dst); }

  BlockRasterizer rasterizer;
  TBitmap32 dst{800, 600, Gray32(3)};
  TBitmap32 mask{800, 600, Gray32(77)};
  TTexture source;
};

TEST_F(TextTest, EmptyTextWithoutCaretClearsDstAndLeavesTheMask) {
  engine->DrawText(50, 60, dst, mask, u"", source, false);
  EXPECT_TRUE(Visible().IsEmpty());
  EXPECT_EQ(mask.Pixel(50, 60), Gray32(77));
}

TEST_F(TextTest, EmptyTextWithCaretShowsOnlyTheCaretAsHighAsTheFont) {
  const TRect touched = engine->DrawText(50, 60, dst, mask, u"", source, true);
  const std::int32_t h = 15;  // "_|" at 10 points
  EXPECT_EQ(Visible(), (TRect{50, 60, 52, 60 + h + 1}));
  EXPECT_EQ(touched, Visible());
  EXPECT_EQ(dst.Pixel(50, 60), clBlack32);
  EXPECT_EQ(dst.Pixel(51, 60 + h), clWhite32);
  EXPECT_EQ(rasterizer.sizes, std::vector<std::int32_t>{10});
  EXPECT_EQ(mask.Pixel(50, 60), Gray32(77));
}

TEST_F(TextTest, BlockComesFromTheDoubleSizeExtentPlusOneSpace) {
  const TRect touched = engine->DrawText(100, 50, dst, mask, u"ab", source, true);
  // At 20 points "ab " measures 60 x 30: block (62 / 2) x (32 / 2) = 31 x 16.
  ASSERT_FALSE(rasterizer.sizes.empty());
  for (std::int32_t size : rasterizer.sizes) EXPECT_EQ(size, 20);
  const std::int32_t w = 31, h = 16;
  for (std::int32_t y = 50; y <= 50 + h; ++y) {
    EXPECT_EQ(dst.Pixel(100 + w, y), clBlack32) << y;
    EXPECT_EQ(dst.Pixel(101 + w, y), clWhite32) << y;
  }
  EXPECT_EQ(AlphaComponent(dst.Pixel(100 + w, 50 + h + 1)), 0);
  EXPECT_EQ(touched, (TRect{100, 50, 102 + w, 51 + h}));
  // Letters: each 10 x 15 at normal size; the ink's last double-size column falls in
  // the 10th pixel, so it is half covered.
  EXPECT_EQ(dst.Pixel(100, 50), Color32(200, 0, 0));
  EXPECT_EQ(AlphaComponent(dst.Pixel(109, 50)), 127);
  EXPECT_EQ(AlphaComponent(dst.Pixel(110, 50)), 255);
  EXPECT_EQ(AlphaComponent(dst.Pixel(100, 65)), 0);
  EXPECT_EQ(AlphaComponent(dst.Pixel(125, 55)), 0);  // the space
  EXPECT_EQ(mask.Font.Size, 10);
}

TEST_F(TextTest, TextureShowsThroughTheLettersFromThePictureCorner) {
  source.SetTextureIndex(3, engine->lTextures);
  engine->DrawText(233, 157, dst, mask, u"W", source, false);
  const TBitmap32& tex = engine->lTextures[3];
  for (const TPoint p : {TPoint{233, 157}, TPoint{236, 163}}) {
    const TColor32 c = dst.Pixel(p.X, p.Y);
    EXPECT_EQ(AlphaComponent(c), 255);
    EXPECT_EQ(c, tex.Pixel(p.X % tex.Width(), p.Y % tex.Height()));
  }
}

TEST_F(TextTest, TextAtTheRightEdgeIsCutAndItsCaretNotDrawn) {
  engine->DrawText(790, 10, dst, mask, u"abc", source, true);
  EXPECT_EQ(Visible(), (TRect{790, 10, 800, 25}));
  EXPECT_EQ(AlphaComponent(dst.Pixel(798, 10)), 255);
}

// A peer's line can be thousands of characters at the largest size: only the part on the
// picture is rasterised, and the letters there land where they would have.
TEST_F(TextTest, OnlyThePartOnThePictureIsRasterised) {
  engine->DrawText(-35, 10, dst, mask, u"abcdefgh", source, false);
  for (std::int32_t x = 0; x < 4; ++x) EXPECT_EQ(AlphaComponent(dst.Pixel(x, 10)), 255) << x;
  EXPECT_EQ(AlphaComponent(dst.Pixel(4, 10)), 127);  // the last ink column of "d"
  EXPECT_EQ(AlphaComponent(dst.Pixel(5, 10)), 255);  // "e" begins
  EXPECT_EQ(AlphaComponent(dst.Pixel(44, 10)), 127);

  dst.Font.Size = 255;
  engine->DrawText(-20000, -100, dst, mask, std::u16string(3000, u'W'), source, false);
  EXPECT_LE(rasterizer.largestTarget, std::int64_t(2 * 800) * (2 * 600));
  EXPECT_EQ(AlphaComponent(dst.Pixel(400, 100)), 255);
}

TEST_F(TextTest, MissingRasterizerIsReported) {
  engine->SetFontRasterizer(nullptr);
  std::vector<std::u16string> where;
  SetErrorSink([&](const std::u16string&, const std::u16string& w) { where.push_back(w); });
  engine->DrawText(0, 0, dst, mask, u"x", source, false);
  SetErrorSink(nullptr);
  EXPECT_EQ(where, std::vector<std::u16string>{u"TdmCommonGraphics.DrawText()"});
}

}  // namespace
