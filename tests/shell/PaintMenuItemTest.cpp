/*
 * Checks the arithmetic behind the owner-drawn menu item: its size from the measured caption, then
 * the icon position, caption rectangle and colours from the item's rectangle and state.
 */
#include <gtest/gtest.h>

#include "shell/PaintMenuItem.h"

TEST(PaintMenuItem, SizeIsOneAndAHalfCaptionsHighButAtLeast16AndTheCaptionWithRoomWide) {
  struct Case {
    std::int32_t captionWidth, captionHeight;
    MenuItemSize size;
  } cases[] = {
      {100, 13, {156, 19}},                       // 125 + 31
      {100, 10, {156, 16}},                       // 15 is raised to 16
      {100, 11, {156, 16}},                       // 16 stays
      {100, 12, {156, 18}}, {97, 12, {152, 18}},  // 122 + 30: each part truncated
      {0, 0, {31, 16}},                           // nothing measured: room for the icon
  };
  // Heights are truncated after multiplying by 1.5: 13 gives 19.5 and so 19, 11 gives 16.5 and so
  // 16.
  for (const Case& c : cases)
    EXPECT_EQ(MeasurePaintMenuItem(c.captionWidth, c.captionHeight), c.size)
        << c.captionWidth << " x " << c.captionHeight;
}

TEST(PaintMenuItem, IconSitsThreePixelsInAndCentredTheCaptionAfterItInTheStatesColours) {
  using C = MenuColor;
  struct Case {
    TRect item;
    bool selected, grayed;
    PaintMenuItemLayout layout;
  } cases[] = {
      {{3, 3, 166, 21}, false, false, {C::Menu, C::MenuText, {6, 4}, {25, 3, 166, 21}}},
      {{3, 3, 166, 21}, true, false, {C::Highlight, C::HighlightText, {6, 4}, {25, 3, 166, 21}}},
      {{3, 3, 166, 21}, false, true, {C::Menu, C::GrayText, {6, 4}, {25, 3, 166, 21}}},
      {{3, 3, 166, 21}, true, true, {C::Highlight, C::GrayText, {6, 4}, {25, 3, 166, 21}}},
      // (top + bottom - 16) div 2: an odd height leaves the extra row below.
      {{0, 10, 156, 29}, false, false, {C::Menu, C::MenuText, {3, 11}, {22, 10, 156, 29}}},
  };
  // For the item at 3, 3, 166, 21 the icon's left is 3 + 3 = 6 and its top (3 + 21 - 16) / 2 = 4;
  // the caption starts 22 pixels in, at 25. Selection picks the background, but grayed decides the
  // text colour even when selected.
  for (const Case& c : cases)
    EXPECT_EQ(LayoutPaintMenuItem(c.item, c.selected, c.grayed), c.layout)
        << c.item.Top << ".." << c.item.Bottom << " selected " << c.selected << " grayed " << c.grayed;
}
