// The history that keeps its bitmaps and clears only what they held, against a plain one
// that copies and clears whole bitmaps, on seeded random sequences of commits, undos and
// redos.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <tuple>
#include <vector>

#include "engine/Blend.h"
#include "protocol/MergeLayer.h"
#include "protocol/PaintHistory.h"
#include "support/ImageCompare.h"

namespace {

// Four layers and the redo list, every step a copy or a clear of whole bitmaps.
class PlainHistory {
 public:
  explicit PlainHistory(TBitmap32& picture) : picture_(picture) {
    for (TBitmap32& layer : layers) layer = Empty();
  }
  void Undo() {
    if (redo.size() >= TPaintHistory::kMaxRedo || undoCount <= 0) return;
    redo.push_back(layers.back());
    layers.back() = Empty();
    std::rotate(layers.begin(), layers.end() - 1, layers.end());
    --undoCount;
  }
  void Redo() {
    if (redo.empty()) return;
    layers.front() = redo.back();
    redo.pop_back();
    std::rotate(layers.begin(), layers.begin() + 1, layers.end());
    ++undoCount;
  }
  void Commit(const TBitmap32& operation, std::uint8_t masterAlpha) {
    MergeLayer(picture_, layers.front());
    layers.front() = operation;
    layers.front().DrawMode = TDrawMode::dmBlend;
    layers.front().MasterAlpha = masterAlpha;
    std::rotate(layers.begin(), layers.begin() + 1, layers.end());
    ++undoCount;
    redo.clear();
  }

  std::array<TBitmap32, TPaintHistory::kLayerCount> layers;
  std::vector<TBitmap32> redo;
  std::int32_t undoCount = 0;

 private:
  TBitmap32 Empty() const {
    TBitmap32 b(picture_.Width(), picture_.Height(), clTransparent32);
    b.DrawMode = TDrawMode::dmBlend;
    return b;
  }
  TBitmap32& picture_;
};

int Between(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// A history layer not yet made (0 x 0) shows what a transparent one of the picture's size
// shows, at any master alpha.
bool SameBitmap(const TBitmap32& a, const TBitmap32& b) {
  if (a.Width() == 0 && a.Height() == 0)
    return a.DrawMode == b.DrawMode && SameImage(b, TBitmap32(b.Width(), b.Height(), clTransparent32));
  return a.DrawMode == b.DrawMode && a.MasterAlpha == b.MasterAlpha && SameImage(a, b);
}

// The picture with every layer blended over it, composed whole.
TBitmap32 Shown(const TBitmap32& picture, const std::array<TBitmap32, TPaintHistory::kLayerCount>& layers) {
  TBitmap32 shown = picture;
  for (const TBitmap32& layer : layers) DrawBitmap(shown, shown.BoundsRect(), layer);
  return shown;
}

// Seed, and whether the history is given the shown picture to merge from (now and then
// none).
class PaintHistoryDifferential : public ::testing::TestWithParam<std::tuple<unsigned, bool>> {};
INSTANTIATE_TEST_SUITE_P(Seeds, PaintHistoryDifferential,
                         ::testing::Combine(::testing::Values(1u, 2u, 3u, 4u), ::testing::Bool()));

TEST_P(PaintHistoryDifferential, KeptBitmapsShowWhatCopiedOnesShow) {
  const auto [seed, withShown] = GetParam();
  std::mt19937 rng(seed);
  constexpr int kW = 37, kH = 23;
  TBitmap32 fastPicture(kW, kH, clWhite32), plainPicture = fastPicture;
  TPaintHistory fast(fastPicture, [](bool) {});
  PlainHistory plain(plainPicture);
  TBitmap32 shown;
  if (withShown)
    fast.SetShownPicture([&]() -> const TBitmap32* {
      if (Between(rng, 0, 3) == 0) return nullptr;
      shown = Shown(fastPicture, fast.HistoryLayers());
      return &shown;
    });
  TBitmap32 operation(kW, kH, clTransparent32);
  TRowSpans rows;
  rows.Reset(kW, kH);
  std::vector<std::string> done;
  for (int step = 0; step < 400; ++step) {
    const int kind = Between(rng, 0, 9);
    if (kind < 3) {
      fast.Undo(false), plain.Undo(), done.push_back("undo");
    } else if (kind < 5) {
      fast.Redo(false), plain.Redo(), done.push_back("redo");
    } else {
      // An operation of one rectangle, 0 elsewhere; sometimes an opaque clearing of the
      // whole picture, sometimes committed without its rectangle, sometimes a few
      // rectangles committed with their rows (the rows handed back are used again).
      const bool clearing = kind == 9;
      if (kind == 7) {
        operation.Clear(clTransparent32);
        TRect touched;
        for (int k = Between(rng, 1, 4); k > 0; --k) {
          const TRect r{Between(rng, -5, kW), Between(rng, -5, kH), Between(rng, 0, kW + 5), Between(rng, 0, kH + 5)};
          operation.FillRect(r, TColor32(rng()));
          rows.Add(r);
          touched = Union(touched, Intersect(r, operation.BoundsRect()));
        }
        const std::uint8_t alpha = std::uint8_t(Between(rng, 0, 255));
        plain.Commit(operation, alpha);
        fast.Commit(operation, alpha, touched, rows);
        ASSERT_TRUE(rows.IsEmpty()) << "the rows handed back after step " << step + 1;
        ASSERT_TRUE(SameImage(operation, TBitmap32(kW, kH, clTransparent32))) << "handed back after step " << step + 1;
        done.push_back("commit rows");
      } else {
        TRect r = clearing ? TRect{0, 0, kW, kH}
                           : TRect{Between(rng, -5, kW), Between(rng, -5, kH), Between(rng, 0, kW + 5),
                                   Between(rng, 0, kH + 5)};
        operation.Clear(clTransparent32);
        operation.FillRect(r, clearing ? clWhite32 : TColor32(rng()));
        const std::uint8_t alpha = clearing ? 255 : std::uint8_t(Between(rng, 0, 255));
        plain.Commit(operation, alpha);
        if (kind == 8)
          fast.Commit(operation, alpha);
        else
          fast.Commit(operation, alpha, Intersect(r, operation.BoundsRect()));
        done.push_back(clearing ? "clear" : kind == 8 ? "commit whole" : "commit");
      }
    }
    const std::string where = "after " + std::to_string(step + 1) + " steps, the last " + done.back();
    ASSERT_EQ(fast.UndoCount(), plain.undoCount) << where;
    ASSERT_TRUE(SameImage(fastPicture, plainPicture)) << where;
    for (std::size_t i = 0; i < TPaintHistory::kLayerCount; ++i)
      ASSERT_TRUE(SameBitmap(fast.HistoryLayers()[i], plain.layers[i])) << where << ", layer " << i;
    ASSERT_EQ(fast.lRedo().size(), plain.redo.size()) << where;
    for (std::size_t i = 0; i < plain.redo.size(); ++i)
      ASSERT_TRUE(SameBitmap(fast.lRedo()[i], plain.redo[i])) << where << ", redo entry " << i;
  }
}

}  // namespace
