// Received commands against golden images (tests/golden/README.md): peers run older
// copies, and every copy must show a command with the same pixels.
#include <gtest/gtest.h>

#include <vector>

#include "support/BoardFakes.h"
#include "support/CommandPicture.h"
#include "support/GoldenImage.h"

namespace {

// Paint-source tokens ("BBGGRR").
constexpr const char16_t* kBlack = u"000000";
constexpr const char16_t* kRed = u"0000FF";
constexpr const char16_t* kGreen = u"008000";
constexpr const char16_t* kBlue = u"FF0000";
constexpr const char16_t* kYellow = u"00FFFF";

TPaintCommand Pencil(std::uint8_t alpha, const char16_t* source, std::vector<TPoint> points) {
  return TStrokeCommand{.Code = u'P', .Alpha = alpha, .Source = source, .Size = 1, .Points = std::move(points)};
}

TPaintCommand Brush(std::uint8_t index, const char16_t* source, std::vector<TPoint> points) {
  return TStrokeCommand{.Code = u'B', .Source = source, .Size = index, .Points = std::move(points)};
}

// style 1 border only, 2 border and fill.
TPaintCommand Ellipse(std::uint8_t style, std::uint8_t width, const char16_t* border, const char16_t* fill,
                      const TRect& box) {
  return TFigureCommand{.IsEllipse = true,
                        .BorderSource = border,
                        .FillSource = fill,
                        .Style = style,
                        .BorderWidth = width,
                        .X1 = box.Left,
                        .Y1 = box.Top,
                        .X2 = box.Right,
                        .Y2 = box.Bottom};
}

TPaintCommand Fill(const char16_t* source, std::int32_t x, std::int32_t y) {
  return TFillCommand{.Source = source, .X = x, .Y = y};
}

struct Scene {
  const char* name;
  TRect area;  // of the picture, the part kept as the golden image
  std::vector<TPaintCommand> commands;
};

std::vector<Scene> Scenes() {
  return {
      // One-pixel lines at slopes from flat to steep, and a half-transparent red one
      // across them: the antialiasing weights and the blending of partial coverage.
      {"line-slopes",
       {0, 0, 64, 64},
       {Pencil(255, kBlack, {{2, 61}, {61, 55}}), Pencil(255, kBlack, {{2, 61}, {61, 38}}),
        Pencil(255, kBlack, {{2, 61}, {61, 2}}), Pencil(255, kBlack, {{2, 61}, {40, 2}}),
        Pencil(255, kBlack, {{2, 61}, {12, 2}}), Pencil(128, kRed, {{6, 4}, {60, 30}})}},
      // 255 steps that rise 7 pixels: the remainders run through every value, so the line
      // shows every entry of the antialiasing table, near and far pixel alike.
      {"line-every-weight", {0, 0, 256, 10}, {Pencil(255, kBlack, {{0, 1}, {255, 8}})}},
      // The soft round brush swept along a bend, and a faint brush across it, which
      // builds up where its sweeps overlap.
      {"brush-stroke",
       {0, 0, 88, 52},
       {Brush(1, kGreen, {{10, 30}, {25, 12}, {45, 40}, {60, 20}, {76, 34}}),
        Brush(9, kBlue, {{12, 44}, {44, 8}, {80, 44}})}},
      // A thick border round a fill, and a thin ring.
      {"ellipse-edge",
       {0, 0, 72, 48},
       {Ellipse(2, 3, kBlue, kYellow, {3, 4, 47, 41}), Ellipse(1, 1, kBlack, kBlack, {50, 14, 69, 33})}},
      // A fill inside a ring crossed by an antialiased line: where it stops at their
      // partly covered pixels.
      {"fill-border",
       {0, 0, 48, 48},
       {Ellipse(1, 2, kBlack, kBlack, {3, 3, 45, 45}), Pencil(255, kBlack, {{8, 30}, {40, 14}}), Fill(kRed, 24, 36)}},
  };
}

class GoldenImages : public BoardTest {};

TEST_F(GoldenImages, ReceivedCommandsShowTheirGoldenPixels) {
  for (const Scene& scene : Scenes()) {
    const std::unique_ptr<TfmPictavo> board = NewBoard();
    TRect drawn;
    const TBitmap32 shown = ShownAfterCommands(*board, scene.commands, scene.area, drawn);
    EXPECT_FALSE(drawn.IsEmpty()) << scene.name;
    EXPECT_EQ(Union(drawn, scene.area), scene.area) << scene.name << " draws outside its golden area";
    EXPECT_TRUE(MatchesGolden(shown, scene.name));
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
