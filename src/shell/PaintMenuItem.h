#pragma once
#include <cstdint>

#include "engine/Geometry.h"

// The plug-in's item in the host's pop-up menu of a private conversation: its texts and
// how it is measured and drawn. The Win32 layer puts it into the menu and paints it.
constexpr std::int32_t PaintMenuCommand = 6284;
namespace PaintMenu {
inline constexpr char16_t Caption[] = u"Рисовать в Pictavo";
constexpr std::int32_t HostFirstCommand = 29;  // the first item of the host menu we extend
constexpr std::int32_t IconSize = 16;
constexpr std::int32_t IconLeft = 3;           // from the item's left edge
constexpr std::int32_t TextLeft = 3 + 16 + 3;  // icon, then a gap
constexpr std::int32_t MinimumHeight = 16;
}  // namespace PaintMenu

struct MenuItemSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  friend bool operator==(const MenuItemSize&, const MenuItemSize&) = default;
};

// The item's size for a caption of that extent in the menu font: one and a half caption
// heights but never under 16 (the icon), the caption plus the icon's room and a quarter.
MenuItemSize MeasurePaintMenuItem(std::int32_t captionWidth, std::int32_t captionHeight);

// The system colours the item is painted with.
enum class MenuColor { Highlight, HighlightText, Menu, MenuText, GrayText };

// Where the parts of the item go in its rectangle, and in which colours.
struct PaintMenuItemLayout {
  MenuColor Background = MenuColor::Menu;
  MenuColor Text = MenuColor::MenuText;
  TPoint Icon;    // top-left of the 16 x 16 icon, vertically centred
  TRect Caption;  // one line, left-aligned, vertically centred in it
  friend bool operator==(const PaintMenuItemLayout&, const PaintMenuItemLayout&) = default;
};
PaintMenuItemLayout LayoutPaintMenuItem(const TRect& item, bool selected, bool grayed);
