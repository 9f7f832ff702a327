#pragma once
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/Bitmap32.h"

// Compares two bitmaps pixel for pixel; on a difference names the first differing pixel
// (row by row) and both colours.
inline ::testing::AssertionResult SameImage(const TBitmap32& actual, const TBitmap32& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure() << "size " << actual.Width() << " x " << actual.Height() << ", expected "
                                         << expected.Width() << " x " << expected.Height();
  for (std::int32_t y = 0; y < actual.Height(); ++y)
    for (std::int32_t x = 0; x < actual.Width(); ++x)
      if (actual.Pixel(x, y) != expected.Pixel(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "first difference at (%d, %d): %08X, expected %08X", int(x), int(y),
                      unsigned(actual.Pixel(x, y)), unsigned(expected.Pixel(x, y)));
        return ::testing::AssertionFailure() << text;
      }
  return ::testing::AssertionSuccess();
}

// Every pixel in which the two pictures differ lies inside area (what a view was told
// changed); names the first one outside.
inline ::testing::AssertionResult ChangesInside(const TBitmap32& before, const TBitmap32& after, const TRect& area) {
  for (std::int32_t y = 0; y < after.Height(); ++y)
    for (std::int32_t x = 0; x < after.Width(); ++x)
      if (after.Pixel(x, y) != before.Pixel(x, y) && Union(area, {x, y, x + 1, y + 1}) != area)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") changed outside the area";
  return ::testing::AssertionSuccess();
}

// The same for history layers: one not yet made (0 x 0) shows what a fully transparent
// one shows.
inline ::testing::AssertionResult SameLayer(const TBitmap32& actual, const TBitmap32& expected) {
  const auto transparent = [](const TBitmap32& other) {
    return TBitmap32(other.Width(), other.Height(), clTransparent32);
  };
  if (actual.Width() == 0 && actual.Height() == 0) return SameImage(transparent(expected), expected);
  if (expected.Width() == 0 && expected.Height() == 0) return SameImage(actual, transparent(actual));
  return SameImage(actual, expected);
}

// The smallest rectangle holding every pixel whose colour is not black (a mask's coverage).
inline TRect CoveredRect(const TBitmap32& b) {
  TRect r;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (std::int32_t x = 0; x < b.Width(); ++x)
      if ((b.Pixel(x, y) & 0xFFFFFFu) != 0) r = Union(r, {x, y, x + 1, y + 1});
  return r;
}
