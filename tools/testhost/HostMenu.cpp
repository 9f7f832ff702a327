#include "HostMenu.h"

#include <map>

#include "HostLog.h"
#include "Screenshot.h"
#include "Text.h"

namespace {

struct OpenMenu {
  HMENU menu = nullptr;
  int pick = 0;
  std::wstring shotPath;
} open;

constexpr UINT_PTR kMenuTimer = 29;

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (IsWindowVisible(window) && wcscmp(name, L"#32768") == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void LogItems() {
  std::string line = "menu";
  int count = GetMenuItemCount(open.menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID;
    GetMenuItemInfoW(open.menu, UINT(i), TRUE, &info);
    line += i ? " |" : "";
    if (info.fType & MFT_SEPARATOR) {
      line += " -";
      continue;
    }
    line += " " + std::to_string(info.wID);
    if (info.fType & MFT_OWNERDRAW) {
      line += " owner-drawn";
    } else {
      wchar_t text[128] = {};
      GetMenuStringW(open.menu, UINT(i), text, 128, MF_BYPOSITION);
      line += " " + Quote(text);
    }
  }
  Log().Add(line);
  HWND window = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&window));
  RECT r{};
  if (window && GetWindowRect(window, &r))
    Log().Add("menu-window " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
              std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top));
}

// Down-arrow presses that bring the highlight to the item with the command.
int PressesTo(int command) {
  int presses = 0;
  for (int i = 0; i < GetMenuItemCount(open.menu); ++i) {
    UINT state = GetMenuState(open.menu, UINT(i), MF_BYPOSITION);
    if (state & (MF_SEPARATOR | MF_DISABLED | MF_GRAYED)) continue;
    ++presses;
    if (int(GetMenuItemID(open.menu, i)) == command) return presses;
  }
  return 0;
}

void CALLBACK MenuTick(HWND owner, UINT, UINT_PTR id, DWORD) {
  try {
    KillTimer(owner, id);
    LogItems();
    if (!open.shotPath.empty()) {
      Image image;
      if (Capture(nullptr, image) && SaveImage(open.shotPath, image))
        Log().Add("screenshot " + ToUtf8(open.shotPath));
      else
        Log().Error("cannot write the screenshot " + ToUtf8(open.shotPath));
    }
    int presses = open.pick ? PressesTo(open.pick) : 0;
    if (open.pick && !presses) Log().Error("the menu has no item " + std::to_string(open.pick));
    if (!presses) {
      EndMenu();
      return;
    }
    for (int i = 0; i < presses; ++i) {
      PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0x00500001);
      PostMessageW(owner, WM_KEYUP, VK_DOWN, 0xC0500001);
    }
    PostMessageW(owner, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  } catch (...) {
    Log().Error("exception while driving the menu");
    EndMenu();
  }
}

}  // namespace

void ShowHostMenu(HWND owner, int firstCommand, int pick, const std::wstring& shotPath) {
  static std::map<int, HMENU> menus;
  HMENU& menu = menus[firstCommand];
  if (!menu) {
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, UINT_PTR(firstCommand), L"Информация");
    AppendMenuW(menu, MF_STRING, 30, L"Игнорировать");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 31, L"Закрыть");
  }
  open.menu = menu;
  open.pick = pick;
  open.shotPath = shotPath;
  POINT at{40, 60};
  ClientToScreen(owner, &at);
  SetForegroundWindow(owner);
  SetTimer(owner, kMenuTimer, 100, MenuTick);
  TrackPopupMenu(open.menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, owner, nullptr);
  KillTimer(owner, kMenuTimer);
  open.menu = nullptr;
}
