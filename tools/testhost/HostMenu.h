#pragma once
#include <windows.h>

#include <string>

// The host's pop-up menu of a conversation: its first item has command 29 (firstCommand
// makes another menu for tests); the host keeps each menu, so what the plug-in inserts
// stays in it for the next showing. Shown with
// TrackPopupMenu over the owner's client area; once it is open its items are logged
// (with what the plug-in added), the screen is captured when shotPath is given, and then
// the item with command `pick` is chosen with the keyboard (0: the menu is cancelled).
// The chosen command reaches the owner as a posted WM_COMMAND, as from any menu.
void ShowHostMenu(HWND owner, int firstCommand, int pick, const std::wstring& shotPath);
