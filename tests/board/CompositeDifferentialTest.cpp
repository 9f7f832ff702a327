// The kept composite and the layers' extents against composing every layer whole: on
// seeded random mixes of received messages, local previews, commits, undos, redos, local
// fills and alpha changes, the picture under the preview, the shown picture, one shown
// pixel and a screen that repaints only what the board reports as changed all match.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/BoardFakes.h"
#include "support/ImageCompare.h"
#include "support/TranscriptGenerator.h"

namespace {

class CompositeDifferential : public BoxTextBoardTest, public testing::WithParamInterface<std::uint32_t> {};

INSTANTIATE_TEST_SUITE_P(Seeds, CompositeDifferential, testing::Values(1u, 2u, 3u));

TBitmap32 Whole(const TfmPictavo& b) {
  TBitmap32 shown(b.iDrawArea.Picture.Width(), b.iDrawArea.Picture.Height());
  b.iDrawArea.ComposeWhole(shown, shown.BoundsRect());
  return shown;
}

TEST_P(CompositeDifferential, KeptCompositeShowsWhatComposingEveryLayerShows) {
  auto board = NewBoard();
  TfmPictavo& b = *board;
  TTranscriptGenerator generator(GetParam());
  std::mt19937 rng(GetParam());
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // What a view shows that only ever repaints the reported area.
  TBitmap32 screen(800, 600);
  b.ComposePicture(screen, screen.BoundsRect());
  b.iDrawArea.TakeChangedArea();
  for (int i = 0; i < 300; ++i) {
    std::string step;
    switch (between(0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        const std::u16string message = generator.NextMessage();
        b.ApplyPaintMessage(message);
        step = "message";
        break;
      }
      case 4: {
        const TRect r{between(-20, 780), between(-20, 580), 0, 0};
        const TRect drawn{r.Left, r.Top, r.Left + between(1, 200), r.Top + between(1, 150)};
        b.PreviewBitmap().FillRect(Intersect(drawn, b.PreviewBitmap().BoundsRect()),
                                   Color32(between(0, 255), between(0, 255), between(0, 255), between(1, 255)));
        b.PreviewDrawn(drawn);
        step = "preview";
        break;
      }
      case 5:
        b.CommitPreview();
        step = "commit";
        break;
      case 6:
        b.DiscardPreview();
        step = "discard";
        break;
      case 7:
        if (between(0, 1) == 0) {
          b.Undo(false);
          step = "undo";
        } else {
          b.Redo(false);
          step = "redo";
        }
        break;
      case 8:
        b.FloodFillPreview(between(0, 799), between(0, 599), 20);
        step = "local fill";
        break;
      case 9:
        b.sTBAlphaChanel.SetPosition(between(0, 255));
        step = "alpha";
        break;
    }
    const std::string where = "seed " + std::to_string(GetParam()) + ", step " + std::to_string(i) + ": " + step;
    const TBitmap32 expected = Whole(b);
    b.ComposePicture(screen, b.iDrawArea.TakeChangedArea());
    ASSERT_TRUE(SameImage(screen, expected)) << where << ", the screen";
    ASSERT_TRUE(SameImage(b.ComposedPicture(), expected)) << where << ", the shown picture";
    const std::int32_t x = between(0, 799), y = between(0, 599);
    ASSERT_EQ(b.DisplayedColor(x, y), expected.Pixel(x, y)) << where << " at " << x << ", " << y;
    b.PreviewLayer().Visible = false;
    const TBitmap32 under = Whole(b);
    b.PreviewLayer().Visible = true;
    ASSERT_TRUE(SameImage(b.PictureUnderPreview(), under)) << where << ", under the preview";
  }
}

}  // namespace
