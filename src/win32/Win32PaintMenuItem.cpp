/*
 * Puts one owner-drawn item, followed by a separator, into host pop-up menus, and sizes and paints
 * it. Insert adds the item and remembers the menu; Opened then subclasses the menu's owner so that
 * its size request reaches Measure, and Closed takes the subclass away again. Draw is handed its
 * item by the caller. The item data in a menu is the address of paintMenuItem_, by which the
 * object later recognises its own entries, so the object must stay in place while a menu holds the
 * item.
 */
#include "win32/Win32PaintMenuItem.h"

#include <commctrl.h>

#include <algorithm>

#include "shell/PaintMenuItem.h"
#include "win32/FloatControl.h"

namespace {

// A window subclass is known by its procedure and id together, so setting and removing must use
// this same id.
constexpr UINT_PTR kSubclassId = PaintMenuCommand;

int SystemColor(MenuColor color) {
  switch (color) {
    case MenuColor::Highlight:
      return COLOR_HIGHLIGHT;
    case MenuColor::HighlightText:
      return COLOR_HIGHLIGHTTEXT;
    case MenuColor::Menu:
      return COLOR_MENU;
    case MenuColor::MenuText:
      return COLOR_MENUTEXT;
    case MenuColor::GrayText:
      return COLOR_GRAYTEXT;
  }
  return COLOR_MENUTEXT;
}

// A window's device context with the menu font of the system's non-client metrics
// selected into it (the context's own font when those cannot be read).
class MenuFontDC {
 public:
  explicit MenuFontDC(HWND window) : window_(window), dc_(GetDC(window)) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (dc_ != nullptr && SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
      font_ = CreateFontIndirectW(&metrics.lfMenuFont);
    // previous_ stays null unless a font was made and selected, which tells the destructor whether
    // there is anything to put back.
    if (font_ != nullptr) previous_ = SelectObject(dc_, font_);
  }
  ~MenuFontDC() {
    // The order matters: GDI does not delete a font while it is selected into a context, so the
    // old font returns first, and the context is released last.
    if (previous_ != nullptr) SelectObject(dc_, previous_);
    if (font_ != nullptr) DeleteObject(font_);
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  MenuFontDC(const MenuFontDC&) = delete;
  MenuFontDC& operator=(const MenuFontDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace

// The subclass of the open menu's owner; removed when it goes, or with the window.
class Win32PaintMenuItem::OwnerSubclass {
 public:
  OwnerSubclass(HWND window, Win32PaintMenuItem& item) : window_(window) {
    // After a failure window_ is null, so the destructor removes nothing and the next Opened finds
    // no matching owner and tries again.
    if (!SetWindowSubclass(window, Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(&item))) window_ = nullptr;
  }
  ~OwnerSubclass() {
    if (window_ != nullptr) RemoveWindowSubclass(window_, Procedure, kSubclassId);
  }
  OwnerSubclass(const OwnerSubclass&) = delete;
  OwnerSubclass& operator=(const OwnerSubclass&) = delete;
  HWND Window() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    {
      // The block ends before DefSubclassProc, so the host's own window procedure does not run
      // under our float control.
      FloatControlScope floatControl;
      try {
        auto& item = *reinterpret_cast<Win32PaintMenuItem*>(data);
        if (message == WM_MEASUREITEM) {
          auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
          // For our item the size is written into the system's own structure and the message ends
          // here; other items go on to the host.
          if (IsItem(measure.CtlType, measure.itemID)) {
            item.Measure(window, measure);
            return TRUE;
          }
        } else if (message == WM_NCDESTROY) {
          // This destroys the OwnerSubclass while its procedure runs. The procedure is static and
          // uses none of its members afterwards, so the message can still be passed on below.
          item.subclass_.reset();
        }
      } catch (...) {
      }
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }

  HWND window_;
};

Win32PaintMenuItem::Win32PaintMenuItem() {
  const auto* caption = reinterpret_cast<const wchar_t*>(PaintMenu::Caption);
  paintMenuItem_.caption = caption;
  paintMenuItem_.icon = CreatePaintIcon();
}

Win32PaintMenuItem::~Win32PaintMenuItem() {
  // The subclass goes first, as its data points to this object.
  subclass_.reset();
  // The host may have destroyed a menu, and its handle may name another one by now.
  for (HMENU menu : menus_) {
    if (!IsMenu(menu)) continue;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
      if (!IsOurs(menu, UINT(i))) continue;
      DeleteMenu(menu, UINT(i), MF_BYPOSITION);
      // Deleting the item moves the next one up to the same index: with the item at 0 and its
      // separator at 1, the separator is at 0 after the first call.
      if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) DeleteMenu(menu, UINT(i), MF_BYPOSITION);
      break;
    }
  }
}

bool Win32PaintMenuItem::IsItem(UINT controlType, UINT itemId) {
  return controlType == ODT_MENU && itemId == UINT(PaintMenuCommand);
}

bool Win32PaintMenuItem::IsOurs(HMENU menu, UINT position) const {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_DATA;
  // The id alone could belong to another item; the data address ties the entry to this object. A
  // failed query counts as not ours.
  return GetMenuItemInfoW(menu, position, TRUE, &info) && info.wID == UINT(PaintMenuCommand) &&
         info.dwItemData == reinterpret_cast<ULONG_PTR>(&paintMenuItem_);
}

bool Win32PaintMenuItem::Carries(HMENU menu) const {
  // A destroyed menu's handle can be given to a new menu, so being in the list is not enough: the
  // first entry itself must still be ours.
  return std::find(menus_.begin(), menus_.end(), menu) != menus_.end() && IsMenu(menu) && IsOurs(menu, 0);
}

void Win32PaintMenuItem::Insert(HMENU menu) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
  item.fType = MFT_OWNERDRAW;
  item.wID = PaintMenuCommand;
  item.dwItemData = reinterpret_cast<ULONG_PTR>(&paintMenuItem_);
  // Both insertions go before the same host command, so the later one lands between: first item,
  // host command, then item, separator, host command. If the item cannot be inserted, no separator
  // is added and the menu is not recorded.
  if (!InsertMenuItemW(menu, PaintMenu::HostFirstCommand, FALSE, &item)) return;
  MENUITEMINFOW separator{};
  separator.cbSize = sizeof separator;
  separator.fMask = MIIM_FTYPE;
  separator.fType = MFT_SEPARATOR;
  InsertMenuItemW(menu, PaintMenu::HostFirstCommand, FALSE, &separator);
  if (std::find(menus_.begin(), menus_.end(), menu) == menus_.end()) menus_.push_back(menu);
}

void Win32PaintMenuItem::SetEnabled(HMENU menu, bool enabled) {
  EnableMenuItem(menu, PaintMenuCommand, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Win32PaintMenuItem::Opened(HWND owner, HMENU menu) {
  open_ = menu;
  // An owner that is already subclassed keeps its subclass, and only the open menu changes.
  if (subclass_ && subclass_->Window() == owner) return;
  subclass_.reset();
  subclass_ = std::make_unique<OwnerSubclass>(owner, *this);
}

bool Win32PaintMenuItem::Closed(HMENU menu) {
  // The null test keeps a null menu from matching when none is open; closing some other menu
  // leaves the subclass alone.
  if (open_ == nullptr || menu != open_) return false;
  open_ = nullptr;
  subclass_.reset();
  return true;
}

void Win32PaintMenuItem::Draw(const DRAWITEMSTRUCT& item) const {
  const RECT& r = item.rcItem;
  const PaintMenuItemLayout layout =
      LayoutPaintMenuItem({int32_t(r.left), int32_t(r.top), int32_t(r.right), int32_t(r.bottom)},
                          (item.itemState & ODS_SELECTED) != 0, (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0);
  HDC dc = item.hDC;
  // The colours, background mode and whatever else is changed below are undone by RestoreDC, since
  // the context belongs to the menu.
  const int saved = SaveDC(dc);
  FillRect(dc, &r, GetSysColorBrush(SystemColor(layout.Background)));
  SetTextColor(dc, GetSysColor(SystemColor(layout.Text)));
  if (paintMenuItem_.icon)
    DrawIconEx(dc, layout.Icon.X, layout.Icon.Y, paintMenuItem_.icon.get(), PaintMenu::IconSize, PaintMenu::IconSize, 0,
               nullptr, DI_NORMAL);
  SetBkMode(dc, TRANSPARENT);
  RECT text{layout.Caption.Left, layout.Caption.Top, layout.Caption.Right, layout.Caption.Bottom};
  DrawTextW(dc, paintMenuItem_.caption.c_str(), int(paintMenuItem_.caption.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (saved != 0) RestoreDC(dc, saved);
}

void Win32PaintMenuItem::Measure(HWND window, MEASUREITEMSTRUCT& item) const {
  MenuFontDC dc(window);
  SIZE extent{};
  // Without a device context the extent stays 0 by 0, and the item's size is worked out from that.
  if (dc.Get() != nullptr)
    GetTextExtentPoint32W(dc.Get(), paintMenuItem_.caption.c_str(), int(paintMenuItem_.caption.size()), &extent);
  const MenuItemSize size = MeasurePaintMenuItem(extent.cx, extent.cy);
  item.itemWidth = UINT(size.Width);
  item.itemHeight = UINT(size.Height);
}
