#pragma once
#include <windows.h>

#include <string>

#include "Screenshot.h"

// The host's pop-up menu of a conversation, as a real host shows one: a TrackPopupMenu
// menu owned by the main window, whose own keyboard and mouse handling picks the item.
// Its first item has command 29 (firstCommand makes another menu for tests); the host
// keeps each menu, so what the plug-in inserts stays in it for the next showing.
//
// Once it is open its items are logged (with what the plug-in added, and where each one
// lies in the menu window), then the item with command `pick` is highlighted, with the
// down arrow or (mouse) by moving the mouse over it, and chosen with Enter or a click;
// pick 0 cancels the menu; a menu the user opened (user) is left to the user. With a shotPath the menu window is
// captured from the screen into `shot` and saved: with the picked item highlighted, or as it opened when cancelled. The
// chosen command reaches the owner as a posted WM_COMMAND, as from any menu.
struct HostMenuRequest {
  int firstCommand = 29;
  int pick = 0;
  bool mouse = false;
  bool user = false;
  std::wstring shotPath;
  const POINT* at = nullptr;  // on screen; none: at (40, 60) in the owner's client area
};
// Whether the menu was captured into shot.
bool ShowHostMenu(HWND owner, const HostMenuRequest& request, Image& shot);
