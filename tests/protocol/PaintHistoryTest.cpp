/*
 * Checks the undo history of a paint board, and the merging of a layer into the picture beneath.
 * Commit puts an operation into the newest of four layers and pushes the oldest into the picture
 * for good. Undo moves the newest layer to lRedo, and Redo brings it back. The fixture marks
 * operations by their red value, so the layers read as a list, oldest first, and a callback logs
 * what would be sent. The MergeLayer tests at the end check the blend alone, without a history.
 */
#include <gtest/gtest.h>

#include <vector>

#include "protocol/MergeLayer.h"
#include "protocol/PaintHistory.h"

namespace {

// A 2 x 1 picture; operation k paints pixel (0, 0) in red k, so a layer's content tells
// which operation it holds (0: empty).
class PaintHistoryTest : public ::testing::Test {
 protected:
  TBitmap32 picture{2, 1, clWhite32};
  std::vector<bool> sent;  // true: "UNDO"
  // Members are initialised in the order they are declared: picture has to exist before history,
  // which merges into it, and sent before the callback can write to it.
  TPaintHistory history{picture, [this](bool isUndo) { sent.push_back(isUndo); }};

  // The bitmap is made anew on each call because Commit takes its content and leaves an emptied
  // one behind.
  void Draw(int k, std::uint8_t alpha = 255) {
    TBitmap32 op(2, 1, clTransparent32);
    op.DrawMode = TDrawMode::dmBlend;
    op.Pixel(0, 0) = Color32(std::uint8_t(k), 0, 0);
    history.Commit(op, alpha);
  }
  void Undos(int n, bool send = true) {
    for (int i = 0; i < n; ++i) history.Undo(send);
  }
  void Redos(int n, bool send = true) {
    for (int i = 0; i < n; ++i) history.Redo(send);
  }
  std::vector<int> Layers() const {
    std::vector<int> ops;
    // A layer not yet made is empty.
    for (const TBitmap32& layer : history.HistoryLayers())
      ops.push_back(layer.Width() == 0 ? 0 : RedComponent(layer.Pixel(0, 0)));
    return ops;
  }
  std::pair<bool, bool> Buttons() const {
    // Both start as true, so a timer call that left them untouched would fail wherever false is
    // expected.
    bool undo = true, redo = true;
    history.UpdateTimerTimer(undo, redo);
    return {undo, redo};
  }
  using Ops = std::vector<int>;
  using Sent = std::vector<bool>;
};

}  // namespace

TEST_F(PaintHistoryTest, NewBoardHasNothingToUndoOrRedo) {
  EXPECT_EQ(Layers(), (Ops{0, 0, 0, 0}));
  EXPECT_EQ(Buttons(), std::make_pair(false, false));
  history.Undo(true);
  history.Redo(true);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(history.UndoCount(), 0);
  EXPECT_EQ(picture.Pixel(0, 0), clWhite32);
}

TEST_F(PaintHistoryTest, FourStrokesThreeUndosThreeRedos) {
  for (int k = 1; k <= 4; ++k) Draw(k, std::uint8_t(100 + k));
  EXPECT_EQ(Layers(), (Ops{1, 2, 3, 4}));
  EXPECT_EQ(Buttons(), std::make_pair(true, false));

  Undos(3);
  EXPECT_EQ(Layers(), (Ops{0, 0, 0, 1}));  // the first stroke stays
  EXPECT_EQ(history.lRedo().size(), 3u);
  // Undone in the order 4, 3, 2, so stroke 2 is at the back, with its alpha of 100 + 2. Redo takes
  // from this end.
  EXPECT_EQ(history.lRedo().back().MasterAlpha, 102);  // the most recently undone last
  EXPECT_EQ(Buttons(), std::make_pair(false, true));
  EXPECT_EQ(sent, (Sent{true, true, true}));

  Undos(1);  // lRedo is full: refused, not sent
  EXPECT_EQ(Layers(), (Ops{0, 0, 0, 1}));
  EXPECT_EQ(sent.size(), 3u);

  Redos(3);
  EXPECT_EQ(Layers(), (Ops{1, 2, 3, 4}));
  // The alpha travels with its layer to lRedo and back: strokes 1 to 4 were committed with 101 to
  // 104.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(history.HistoryLayers()[k].MasterAlpha, 101 + k);
  EXPECT_EQ(sent, (Sent{true, true, true, false, false, false}));
  EXPECT_EQ(history.UndoCount(), 4);
  EXPECT_EQ(Buttons(), std::make_pair(true, false));
  Redos(1);
  EXPECT_EQ(sent.size(), 6u);
}

// Each Redo takes its layer out of lRedo again, so the limit of three is not reached however many
// rounds run. Ten rounds send 20 messages.
TEST_F(PaintHistoryTest, UndoAndRedoCanAlternateWithoutEnd) {
  for (int k = 1; k <= 4; ++k) Draw(k);
  for (int i = 0; i < 10; ++i) {
    Undos(1);
    Redos(1);
  }
  EXPECT_EQ(Layers(), (Ops{1, 2, 3, 4}));
  EXPECT_EQ(history.UndoCount(), 4);
  EXPECT_EQ(sent.size(), 20u);
}

// UndoCount runs 5, 2, 3, 0 here: it still counts operation 1, which is already in the picture.
// That is why the last undo is accepted although only operations 6 and 2 are left in the layers.
TEST_F(PaintHistoryTest, FiveOperationsThreeUndosOneNewThreeUndos) {
  for (int k = 1; k <= 5; ++k) Draw(k);
  EXPECT_EQ(Layers(), (Ops{2, 3, 4, 5}));
  EXPECT_EQ(RedComponent(picture.Pixel(0, 0)), 1);  // the first left the layers for good

  Undos(3);
  Draw(6);
  EXPECT_TRUE(history.lRedo().empty());  // the undone ones are gone for good
  EXPECT_EQ(Buttons(), std::make_pair(true, false));
  EXPECT_EQ(Layers(), (Ops{0, 0, 2, 6}));

  // Drops the three undos logged above, so that the check below sees only the later ones.
  sent.clear();
  Undos(2);  // the new operation, then the second one
  EXPECT_EQ(Layers(), (Ops{0, 0, 0, 0}));
  Undos(1);  // counted, finds an empty layer: nothing visible changes, still sent
  EXPECT_EQ(Layers(), (Ops{0, 0, 0, 0}));
  EXPECT_EQ(sent, (Sent{true, true, true}));
  EXPECT_EQ(history.UndoCount(), 0);
  EXPECT_EQ(history.lRedo().size(), 3u);
  EXPECT_EQ(RedComponent(picture.Pixel(0, 0)), 1);

  Redos(3);  // the empty one, the second, the new one
  EXPECT_EQ(Layers(), (Ops{0, 0, 2, 6}));
}

// With send false the layers move just as for a local undo or redo, but the callback is not
// called, so a received command does not go out again.
TEST_F(PaintHistoryTest, ReceivedUndoAndRedoAreNeverSent) {
  Draw(1);
  Draw(2);
  Undos(1, false);
  EXPECT_EQ(Layers(), (Ops{0, 0, 0, 1}));
  Redos(1, false);
  EXPECT_EQ(Layers(), (Ops{0, 0, 1, 2}));
  EXPECT_TRUE(sent.empty());
}

TEST_F(PaintHistoryTest, CommitSwapsInTheOperationAndHandsBackAnEmptyLayer) {
  TBitmap32 op(2, 1, clTransparent32);
  op.DrawMode = TDrawMode::dmBlend;
  op.MasterAlpha = 77;
  op.Pixel(1, 0) = clBlack32;
  op.Font.Name = u"Tahoma";
  int changes = 0;
  op.OnChange = [&](TBitmap32&) { ++changes; };

  history.Commit(op, 90);
  const TBitmap32& newest = history.HistoryLayers().back();
  EXPECT_EQ(newest.Pixel(1, 0), clBlack32);
  // The alpha passed to Commit wins over the bitmap's own 77.
  EXPECT_EQ(newest.MasterAlpha, 90);
  EXPECT_EQ(history.UndoCount(), 1);

  // The caller's bitmap: emptied, like a fresh layer, with its own font and handler.
  EXPECT_EQ(op.Width(), 2);
  EXPECT_EQ(op.Pixel(1, 0), clTransparent32);
  EXPECT_EQ(op.MasterAlpha, 255);
  EXPECT_EQ(op.DrawMode, TDrawMode::dmBlend);
  EXPECT_EQ(op.Font.Name, u"Tahoma");
  op.Changed();
  // The one change comes from the call above: the handler is still attached, and Commit itself did
  // not fire it.
  EXPECT_EQ(changes, 1);
}

TEST_F(PaintHistoryTest, MergeUsesTheLayersMasterAlpha) {
  TBitmap32 op(2, 1, clBlack32);
  history.Commit(op, 51);
  for (int k = 0; k < 3; ++k) Draw(9);  // push the black layer out through three more
  EXPECT_EQ(picture.Pixel(0, 0), clWhite32);
  // The fifth operation: only now does the black layer leave the four layers and reach the
  // picture.
  Draw(9);
  EXPECT_EQ(picture.Pixel(0, 0), Gray32(204));  // 255 x (255 - 51) / 255
}

// In blend mode the pixel's alpha and the master alpha multiply: 128 x 128 / 255 gives 64, so
// white keeps 191 in red and blue. Over a transparent pixel the colour is scaled too: red 255 at
// master 51 gives 0x33 in both alpha and red. Opaque mode ignores both alphas and copies the pixel
// as it is, alpha 0 included.
TEST(MergeLayer, BlendFormula) {
  struct Case {
    const char* name;
    TColor32 below, above;
    std::uint8_t master;
    TDrawMode mode;
    TColor32 expected;
  } cases[] = {
      {"transparent layer pixel", clWhite32, 0x00123456u, 255, TDrawMode::dmBlend, clWhite32},
      {"master alpha 0", clWhite32, clBlack32, 0, TDrawMode::dmBlend, clWhite32},
      {"opaque pixel, full master", clWhite32, Color32(1, 2, 3), 255, TDrawMode::dmBlend, Color32(1, 2, 3)},
      {"pixel alpha 128 over white", clWhite32, Color32(0, 0, 0, 128), 255, TDrawMode::dmBlend, Gray32(127)},
      {"both alphas count", clWhite32, Color32(0, 255, 0, 128), 128, TDrawMode::dmBlend, Color32(191, 255, 191)},
      {"alpha accumulates as over", clTransparent32, Color32(255, 0, 0), 51, TDrawMode::dmBlend, 0x33330000u},
      {"opaque mode copies", clWhite32, 0x00123456u, 10, TDrawMode::dmOpaque, 0x00123456u},
  };
  for (const auto& c : cases) {
    TBitmap32 picture(1, 1, c.below), layer(1, 1, c.above);
    layer.MasterAlpha = c.master;
    layer.DrawMode = c.mode;
    MergeLayer(picture, layer);
    EXPECT_EQ(picture.Pixel(0, 0), c.expected) << c.name << std::hex << " got " << picture.Pixel(0, 0);
  }
}

// The common area is 2 x 2, so (1, 1) is its last pixel and (2, 0) lies to the right of the layer.
// The layer's third row has no counterpart in the picture.
TEST(MergeLayer, ClipsToTheSmaller) {
  TBitmap32 picture(3, 2, clWhite32), layer(2, 3, clBlack32);
  layer.DrawMode = TDrawMode::dmBlend;
  MergeLayer(picture, layer);
  EXPECT_EQ(picture.Pixel(1, 1), clBlack32);
  EXPECT_EQ(picture.Pixel(2, 0), clWhite32);
}
