/*
 * Shows a pop-up menu and plays the user who picks from it. ShowHostMenu fills the shared record
 * `open`, starts a timer on the owner and blocks in TrackPopupMenu, whose message loop dispatches
 * MenuTick. The first tick logs the items, then ends the menu or highlights the wanted item; the
 * second takes the picture and chooses. The helpers read `open` rather than arguments, so only one
 * menu can be driven at a time.
 */
#include "HostMenu.h"

#include <map>

#include "HostLog.h"
#include "Text.h"

namespace {

struct OpenMenu {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  HostMenuRequest request;
  // The caller's image, valid because ShowHostMenu does not return while the menu is open.
  Image* shot = nullptr;
  bool shotTaken = false;
  int step = 0;
} open;

constexpr UINT_PTR kMenuTimer = 29;
constexpr UINT kStepMs = 100;

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (IsWindowVisible(window) && wcscmp(name, L"#32768") == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Without a visible menu window the rectangle stays empty, which callers detect by right <= left.
RECT MenuWindowRect() {
  HWND window = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&window));
  RECT r{};
  if (window) GetWindowRect(window, &r);
  return r;
}

// Left, top, width, height: an item from 110,90 to 210,110 in a window at 100,80 gives "10 10 100
// 20".
std::string Box(const RECT& r, const RECT& origin) {
  return std::to_string(r.left - origin.left) + " " + std::to_string(r.top - origin.top) + " " +
         std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
}

void LogItems() {
  std::string line = "menu";
  int count = GetMenuItemCount(open.menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE;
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
    if (info.fState & MFS_GRAYED) line += " grayed";
  }
  Log().Add(line);
  RECT window = MenuWindowRect();
  if (window.right <= window.left) return;
  Log().Add("menu-window " + Box(window, RECT{}));
  for (int i = 0; i < count; ++i) {
    RECT r{};
    if (GetMenuItemRect(nullptr, open.menu, UINT(i), &r))
      Log().Add("menu-item " + std::to_string(int(GetMenuItemID(open.menu, i))) + " " + Box(r, window));
  }
}

// The menu window as it is on screen, saved to the request's path.
void TakeShot() {
  if (open.request.shotPath.empty() || open.shotTaken) return;
  RECT window = MenuWindowRect();
  Image screen;
  if (window.right <= window.left || !Capture(nullptr, screen)) {
    Log().Error("cannot capture the menu");
    return;
  }
  Image& shot = *open.shot;
  // Cut at the screen's edge: a menu from 700 to 830 on a screen 800 wide gives a width of 100.
  shot.width = std::min<int>(window.right, screen.width) - window.left;
  shot.height = std::min<int>(window.bottom, screen.height) - window.top;
  shot.pixels.clear();
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) shot.pixels.push_back(screen.At(window.left + x, window.top + y));
  // Set before saving, as the caller's image is filled even when the file cannot be written.
  open.shotTaken = true;
  if (SaveImage(open.request.shotPath, shot))
    Log().Add("screenshot " + ToUtf8(open.request.shotPath) + " " + std::to_string(shot.width) + "x" +
              std::to_string(shot.height));
  else
    Log().Error("cannot write the screenshot " + ToUtf8(open.request.shotPath));
}

int PositionOf(int command) {
  for (int i = 0; i < GetMenuItemCount(open.menu); ++i)
    if (int(GetMenuItemID(open.menu, i)) == command) return i;
  return -1;
}

// Down-arrow presses that bring the highlight to the item at the position.
int PressesTo(int position) {
  // Starts from a menu with no highlight and skips separators: command 31 at position 3, behind
  // one separator, takes three presses.
  int presses = 0;
  for (int i = 0; i <= position; ++i)
    if (!(GetMenuState(open.menu, UINT(i), MF_BYPOSITION) & (MF_SEPARATOR | MF_DISABLED | MF_GRAYED))) ++presses;
  return presses;
}

void Key(WORD vk, LPARAM scan) {
  // Posted to the owner, whose thread runs the menu's loop and takes the keys from its queue.
  PostMessageW(open.owner, WM_KEYDOWN, vk, scan | 1);
  PostMessageW(open.owner, WM_KEYUP, vk, scan | 0xC0000001);
}

void Mouse(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

// One step of the user every 100 ms: look, highlight, then choose (or cancel).
void CALLBACK MenuTick(HWND owner, UINT, UINT_PTR id, DWORD) {
  try {
    // Makes each timer fire once; the first step sets it again only if a second is needed.
    KillTimer(owner, id);
    const int position = open.request.pick ? PositionOf(open.request.pick) : -1;
    if (open.step++ == 0) {
      LogItems();
      if (open.request.user) return;
      if (!open.request.pick) {
        // A cancelled menu gets no second tick, so its picture is taken now.
        TakeShot();
        EndMenu();
        return;
      }
      if (position < 0) {
        Log().Error("the menu has no item " + std::to_string(open.request.pick));
        EndMenu();
        return;
      }
      RECT r{};
      if (open.request.mouse && GetMenuItemRect(nullptr, open.menu, UINT(position), &r)) {
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Mouse(MOUSEEVENTF_MOVE);
      } else {
        for (int i = PressesTo(position); i > 0; --i) Key(VK_DOWN, 0x00500000);
      }
      // The pause lets the menu process the highlight before the picture and the choice.
      SetTimer(owner, kMenuTimer, kStepMs, MenuTick);
      return;
    }
    TakeShot();
    if (open.request.mouse) {
      Mouse(MOUSEEVENTF_LEFTDOWN);
      Mouse(MOUSEEVENTF_LEFTUP);
    } else {
      Key(VK_RETURN, 0x001C0000);
    }
  } catch (...) {
    Log().Error("exception while driving the menu");
    // Without this TrackPopupMenu would go on waiting for a choice.
    EndMenu();
  }
}

}  // namespace

bool ShowHostMenu(HWND owner, const HostMenuRequest& request, Image& shot) {
  static std::map<int, HMENU> menus;
  // A new key starts as null and gets its menu below; later calls with the same first command
  // reuse it.
  HMENU& menu = menus[request.firstCommand];
  if (!menu) {
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, UINT_PTR(request.firstCommand), L"Информация");
    AppendMenuW(menu, MF_STRING, 30, L"Игнорировать");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 31, L"Закрыть");
  }
  open = OpenMenu{menu, owner, request, &shot, false, 0};
  POINT at{40, 60};
  if (request.at)
    at = *request.at;
  else
    ClientToScreen(owner, &at);
  SetForegroundWindow(owner);
  SetTimer(owner, kMenuTimer, kStepMs, MenuTick);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, owner, nullptr);
  // The menu may close before a tick has come, and a late one would find an empty record.
  KillTimer(owner, kMenuTimer);
  // Read before the reset, which also drops the pointer to the caller's image.
  const bool taken = open.shotTaken;
  open = OpenMenu{};
  return taken;
}
