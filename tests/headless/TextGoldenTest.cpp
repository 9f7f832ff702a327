// Received text commands against golden images (tests/golden/README.md), with the
// FreeType rasteriser and Debian's stand-in fonts: natively only, as Wine draws text with
// GDI.
#include <gtest/gtest.h>

#include <vector>

#include "headless/FreeTypeFontRasterizer.h"
#include "support/BoardFakes.h"
#include "support/CommandPicture.h"
#include "support/GoldenImage.h"

namespace {

class TextGolden : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    engine->SetFontRasterizer(&freeType);
  }
  void TearDown() override {
    engine->SetFontRasterizer(nullptr);
    BoardTest::TearDown();
  }
  FreeTypeFontRasterizer freeType;
};

TEST_F(TextGolden, ALineOfTextShowsItsGoldenPixels) {
  // Arial (Liberation Sans) at 14 points, plain, and bold italic underlined in red at 11.
  const auto text = [](const char16_t* source, std::uint8_t style, std::uint8_t size, std::int32_t y,
                       const char16_t* line) {
    return TTextCommand{
        .Source = source, .FontStyle = style, .FontIndex = 0, .FontSize = size, .X = 2, .Y = y, .Text = line};
  };
  const std::vector<TPaintCommand> commands = {text(u"000000", 0, 14, 1, u"Pictavo рисует 1.5"),
                                               text(u"0000FF", 7, 11, 24, u"Жирный, italic")};
  const std::unique_ptr<TfmPictavo> board = NewBoard();
  const TRect area{0, 0, 160, 44};
  TRect drawn;
  const TBitmap32 shown = ShownAfterCommands(*board, commands, area, drawn);
  EXPECT_FALSE(drawn.IsEmpty());
  EXPECT_EQ(Union(drawn, area), area) << "text drawn outside its golden area";
  EXPECT_TRUE(MatchesGolden(shown, "text-line"));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
