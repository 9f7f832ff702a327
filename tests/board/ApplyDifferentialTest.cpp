// The touched way of applying received commands against the full-picture way, on seeded
// random transcripts: both boards must show the same picture after every message.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "support/BoardFakes.h"
#include "support/ImageCompare.h"
#include "support/TranscriptGenerator.h"

namespace {

using Way = TfmPictavo::ApplyWay;

// The message as ASCII, other characters as \uXXXX, for failure reports.
std::string Printable(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04X", unsigned(c));
      out += code;
    }
  }
  return out;
}

// Layers agree where either is visible: the colour of a pixel of alpha 0 plays no part.
::testing::AssertionResult SameVisibleLayer(const TBitmap32& actual, const TBitmap32& expected) {
  if (actual.MasterAlpha != expected.MasterAlpha)
    return ::testing::AssertionFailure() << "master alpha " << int(actual.MasterAlpha) << ", expected "
                                         << int(expected.MasterAlpha);
  for (std::int32_t y = 0; y < actual.Height(); ++y)
    for (std::int32_t x = 0; x < actual.Width(); ++x) {
      const TColor32 a = actual.Pixel(x, y), e = expected.Pixel(x, y);
      if (a != e && (AlphaComponent(a) != 0 || AlphaComponent(e) != 0)) {
        char text[96];
        std::snprintf(text, sizeof text, "first difference at (%d, %d): %08X, expected %08X", int(x), int(y),
                      unsigned(a), unsigned(e));
        return ::testing::AssertionFailure() << text;
      }
    }
  return ::testing::AssertionSuccess();
}

class ApplyDifferential : public BoxTextBoardTest, public testing::WithParamInterface<std::uint32_t> {};

INSTANTIATE_TEST_SUITE_P(Seeds, ApplyDifferential, testing::Values(1u, 2u, 3u));

TEST_P(ApplyDifferential, TouchedWayShowsWhatTheFullPictureWayShows) {
  auto touched = NewBoard();
  auto full = NewBoard();
  // A local gesture in progress on both: received operations slide in under it.
  const TRect gesture{300, 0, 305, 600};
  for (TfmPictavo* b : {touched.get(), full.get()}) {
    b->PreviewBitmap().FillRect(gesture, clBlack32);
    b->PreviewDrawn(gesture);
  }
  TTranscriptGenerator generator(GetParam());
  for (int i = 0; i < 100; ++i) {
    const std::u16string message = generator.NextMessage();
    touched->ApplyPaintMessage(message, Way::Touched);
    full->ApplyPaintMessage(message, Way::FullPicture);
    if (i % 15 == 14) {
      // A local operation now and then: its commit shares the history with received ones.
      const TRect r{generator.Between(0, 700), generator.Between(0, 500), 0, 0};
      for (TfmPictavo* b : {touched.get(), full.get()}) {
        const TRect operation{r.Left, r.Top, r.Left + 90, r.Top + 60};
        b->PreviewBitmap().FillRect(operation, Color32(0, 128, 0, 200));
        b->PreviewDrawn(operation);
        b->CommitPreview();
        b->PreviewBitmap().FillRect(gesture, clBlack32);
        b->PreviewDrawn(gesture);
      }
    }
    const std::string where =
        "seed " + std::to_string(GetParam()) + ", message " + std::to_string(i) + ": " + Printable(message);
    ASSERT_EQ(touched->UndoCount(), full->UndoCount()) << where;
    ASSERT_EQ(touched->lRedo().size(), full->lRedo().size()) << where;
    ASSERT_TRUE(SameImage(touched->Picture(), full->Picture())) << where;
    ASSERT_TRUE(SameImage(touched->ComposedPicture(), full->ComposedPicture())) << where;
    if (i % 10 != 9) continue;
    for (std::int32_t layer = 0; layer < TfmPictavo::HistoryLayerCount; ++layer) {
      ASSERT_TRUE(SameVisibleLayer(touched->HistoryBitmap(layer), full->HistoryBitmap(layer)))
          << where << ", layer " << layer;
    }
  }
}

}  // namespace
