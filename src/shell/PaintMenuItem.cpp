/*
 * Computes the menu item's size, colours and part positions from plain numbers, without drawing
 * anything.
 */
#include "shell/PaintMenuItem.h"

MenuItemSize MeasurePaintMenuItem(std::int32_t captionWidth, std::int32_t captionHeight) {
  MenuItemSize size;
  // A caption 15 high gives 22; one 10 high gives 15, raised to 16.
  size.Height = captionHeight + captionHeight / 2;
  if (size.Height <= PaintMenu::MinimumHeight) size.Height = PaintMenu::MinimumHeight;
  const std::int32_t width = captionWidth + 25;
  // A caption 100 wide gives 125 + 31 = 156.
  size.Width = width + width / 4;
  return size;
}

PaintMenuItemLayout LayoutPaintMenuItem(const TRect& item, bool selected, bool grayed) {
  PaintMenuItemLayout layout;
  layout.Background = selected ? MenuColor::Highlight : MenuColor::Menu;
  // Gray wins over selected, so a grayed item under the highlight keeps its gray text.
  layout.Text = grayed ? MenuColor::GrayText : selected ? MenuColor::HighlightText : MenuColor::MenuText;
  layout.Icon = {item.Left + PaintMenu::IconLeft, (item.Top + item.Bottom - PaintMenu::IconSize) / 2};
  layout.Caption = {item.Left + PaintMenu::TextLeft, item.Top, item.Right, item.Bottom};
  return layout;
}
