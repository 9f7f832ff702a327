#pragma once
// Two boards compared as far as a person or a later undo could tell, pixel for pixel:
// UndoCount, the redo entries, the picture, the four history layers and the picture as
// shown. Without GoogleTest, so the fuzzers use it too; its scans of whole pictures are
// left out of the fuzzers' coverage (fuzz/coverage-ignore.txt, namespace "boardcompare").
#include <cstdio>
#include <cstring>
#include <string>

#include "board/Pictavo.h"

namespace boardcompare {

// How pixels of alpha 0 compare: bit for bit, or alike whatever their colour bits (a
// layer's clear pixels show nothing, and boards that commit an operation the way its
// sender does and the way its receivers do may leave different bits in them).
enum class TClearPixels { Exact, Alike };

inline bool SamePixel(TColor32 a, TColor32 e, TClearPixels clear) {
  return a == e || (clear == TClearPixels::Alike && AlphaComponent(a) == 0 && AlphaComponent(e) == 0);
}

// The first pixel, row by row, where two bitmaps differ; empty when they are equal.
inline std::string ImageDifference(const TBitmap32& actual, const TBitmap32& expected,
                                   TClearPixels clear = TClearPixels::Exact) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return "size " + std::to_string(actual.Width()) + " x " + std::to_string(actual.Height()) + ", expected " +
           std::to_string(expected.Width()) + " x " + std::to_string(expected.Height());
  for (std::int32_t y = 0; y < actual.Height(); ++y) {
    const auto a = actual.Row(y), e = expected.Row(y);
    if (std::memcmp(a.data(), e.data(), a.size_bytes()) == 0) continue;
    for (std::int32_t x = 0; x < actual.Width(); ++x)
      if (!SamePixel(a[std::size_t(x)], e[std::size_t(x)], clear)) {
        char text[96];
        std::snprintf(text, sizeof text, "first difference at (%d, %d): %08X, expected %08X", int(x), int(y),
                      unsigned(a[std::size_t(x)]), unsigned(e[std::size_t(x)]));
        return text;
      }
  }
  return {};
}

// The same for history layers: one not yet made (0 x 0) shows what a fully transparent
// one shows.
inline std::string LayerDifference(const TBitmap32& actual, const TBitmap32& expected, TClearPixels clear) {
  const bool actualNone = actual.Width() == 0 && actual.Height() == 0;
  const bool expectedNone = expected.Width() == 0 && expected.Height() == 0;
  if (actualNone == expectedNone) return ImageDifference(actual, expected, clear);
  const TBitmap32& made = actualNone ? expected : actual;
  for (std::int32_t y = 0; y < made.Height(); ++y) {
    const auto row = made.Row(y);
    for (std::int32_t x = 0; x < made.Width(); ++x) {
      const TColor32 p = row[std::size_t(x)];
      if (SamePixel(p, clTransparent32, clear)) continue;
      char text[96];
      std::snprintf(text, sizeof text, "first difference at (%d, %d): %08X, expected %08X", int(x), int(y),
                    unsigned(actualNone ? clTransparent32 : p), unsigned(actualNone ? p : clTransparent32));
      return text;
    }
  }
  return {};
}

// Where actual differs from expected, named; empty when they agree. `clear` says how the
// layers' and redo entries' clear pixels compare.
inline std::string BoardDifference(const TfmPictavo& actual, const TfmPictavo& expected,
                                   TClearPixels clear = TClearPixels::Exact) {
  if (actual.UndoCount() != expected.UndoCount())
    return "UndoCount " + std::to_string(actual.UndoCount()) + ", expected " + std::to_string(expected.UndoCount());
  if (actual.lRedo().size() != expected.lRedo().size())
    return "redo entries " + std::to_string(actual.lRedo().size()) + ", expected " +
           std::to_string(expected.lRedo().size());
  if (std::string d = ImageDifference(actual.iDrawArea.Picture, expected.iDrawArea.Picture); !d.empty())
    return d + " (picture)";
  for (std::int32_t layer = 0; layer < TfmPictavo::HistoryLayerCount; ++layer)
    if (std::string d = LayerDifference(actual.HistoryBitmap(layer), expected.HistoryBitmap(layer), clear); !d.empty())
      return d + " (history layer " + std::to_string(layer) + ")";
  for (std::size_t i = 0; i < actual.lRedo().size(); ++i)
    if (std::string d = ImageDifference(actual.lRedo()[i], expected.lRedo()[i], clear); !d.empty())
      return d + " (redo " + std::to_string(i) + ")";
  if (std::string d = ImageDifference(actual.ComposedPicture(), expected.ComposedPicture()); !d.empty())
    return d + " (shown picture)";
  return {};
}

}  // namespace boardcompare
