#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "win32/Win32Art.h"

// The plug-in's owner-drawn item in the host's pop-up menus, and the record its item data
// points to (caption and icon). The owner of an open menu that carries the item is
// subclassed until the menu closes, to answer the item's WM_MEASUREITEM: the system hands
// a WM_CALLWNDPROC hook only a copy of it, so a size written there is lost. WM_DRAWITEM
// works from the hook. When this object goes, the subclass goes and the item leaves every
// menu it was put into, since nothing would draw it any more.
class Win32PaintMenuItem {
 public:
  Win32PaintMenuItem();  // makes the icon; without one the item is drawn without it
  ~Win32PaintMenuItem();
  Win32PaintMenuItem(const Win32PaintMenuItem&) = delete;
  Win32PaintMenuItem& operator=(const Win32PaintMenuItem&) = delete;

  // The menu begins with the item, put there by this object.
  bool Carries(HMENU menu) const;
  // Puts the item in before the host's item 29, with a separator after it.
  void Insert(HMENU menu);
  void SetEnabled(HMENU menu, bool enabled);
  // The menu that carries the item opens, owned by owner.
  void Opened(HWND owner, HMENU menu);
  // A menu closes; whether it was the one that carries the item.
  bool Closed(HMENU menu);

  static bool IsItem(UINT controlType, UINT itemId);
  void Draw(const DRAWITEMSTRUCT& item) const;
  // The size of the item in the menu font, measured on the window's device context.
  void Measure(HWND window, MEASUREITEMSTRUCT& item) const;

 private:
  class OwnerSubclass;
  struct PaintMenuItem {
    std::wstring caption;
    UniqueIcon icon;  // "PAINTICON"
  };
  bool IsOurs(HMENU menu, UINT position) const;

  PaintMenuItem paintMenuItem_;
  std::vector<HMENU> menus_;  // the menus the item was put into
  HMENU open_ = nullptr;
  std::unique_ptr<OwnerSubclass> subclass_;
};
