/*
 * Runs a small Win32 chat window: a main window with a tab strip and a panel, and inside the panel
 * one view window per tab. Create has to come first, since it sets the pointer through which the
 * static window procedures reach the object and makes the windows the other methods work on.
 * Changes to tabs and lines only invalidate the strip or a view; the drawing follows in WM_PAINT
 * from the stored state. Clicks on tabs, commands and context menus are handed to the callbacks,
 * so switching a tab on a click is up to whoever set them.
 */
#include "ChatClient.h"

#include "HostLog.h"
#include "Text.h"

namespace {

// Window procedures are plain functions without an object, so they find it here. The object must
// outlive its windows.
ChatClient* client = nullptr;  // one host per process

void Register(const wchar_t* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassW(&wc);
}

// Window procedures never let an exception reach user32 (no unwinding through it).
template <typename F>
LRESULT Guarded(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, F body) {
  try {
    return body();
  } catch (...) {
    Log().Add("error: exception in a host window procedure");
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

// BeginPaint and EndPaint validate the update region; without them Windows would keep sending
// WM_PAINT.
template <typename F>
void Paint(HWND hwnd, F draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  draw(dc);
  EndPaint(hwnd, &ps);
}

}  // namespace

bool ChatClient::Create(const std::wstring& className, int clientWidth, int clientHeight) {
  // Set before the first window is made, because CreateWindowExW already calls the window
  // procedure.
  client = this;
  font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  Register(className.c_str(), MainProc, GetSysColorBrush(COLOR_BTNFACE));
  Register(L"TTabSet", StripProc, GetSysColorBrush(COLOR_BTNFACE));
  Register(L"TPanel", PanelProc, GetSysColorBrush(COLOR_BTNSHADOW));
  Register(L"TRichView", ViewProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT r{0, 0, clientWidth, clientHeight};
  // Turns the wanted client size into the outer size that CreateWindowExW takes.
  AdjustWindowRect(&r, style, FALSE);
  main_ = CreateWindowExW(0, className.c_str(), L"Parlino", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                          nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!main_) return false;
  // The children start with no size; Layout gives them theirs before the main window is shown.
  strip_ = CreateWindowExW(0, L"TTabSet", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, main_, nullptr, nullptr, nullptr);
  panel_ = CreateWindowExW(0, L"TPanel", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, main_, nullptr,
                           nullptr, nullptr);
  Layout();
  ShowWindow(main_, SW_SHOW);
  UpdateWindow(main_);
  return true;
}

ChatClient::Tab* ChatClient::Find(const std::wstring& key) {
  for (auto& tab : tabs_)
    if (tab->key == key) return tab.get();
  return nullptr;
}

// A key that is already open returns its existing tab, so callers need not call Find first.
ChatClient::Tab& ChatClient::Open(const std::wstring& key) {
  if (Tab* tab = Find(key)) return *tab;
  auto tab = std::make_unique<Tab>();
  tab->key = key;
  RECT r{};
  GetClientRect(panel_, &r);
  tab->view = CreateWindowExW(0, L"TRichView", key.c_str(), WS_CHILD | WS_CLIPSIBLINGS, 0, 0, r.right, r.bottom, panel_,
                              nullptr, nullptr, nullptr);
  // PaintView reads the tab back from here. The raw pointer stays valid while tabs_ grows, because
  // the vector moves only the unique_ptrs and not the tabs.
  SetWindowLongPtrW(tab->view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tab.get()));
  tabs_.push_back(std::move(tab));
  InvalidateRect(strip_, nullptr, TRUE);
  return *tabs_.back();
}

// An unknown key changes nothing, so the current tab stays active.
void ChatClient::Activate(const std::wstring& key) {
  Tab* shown = Find(key);
  if (!shown) return;
  active_ = key;
  for (auto& tab : tabs_)
    if (tab.get() != shown) ShowWindow(tab->view, SW_HIDE);
  ShowWindow(shown->view, SW_SHOW);
  InvalidateRect(strip_, nullptr, TRUE);
}

void ChatClient::Close(const std::wstring& key) {
  for (size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i]->key != key) continue;
    // Taken out of tabs_ but kept alive until the return: the view still points to it while it is
    // being destroyed, and key may be a reference to this tab's own key.
    std::unique_ptr<Tab> tab = std::move(tabs_[i]);
    tabs_.erase(tabs_.begin() + i);
    DestroyWindow(tab->view);
    if (active_ == key) {
      active_.clear();
      // The right neighbour has moved to index i, so it is taken if there is one, else the left
      // one. With three tabs, closing index 1 activates the former index 2, and closing index 2
      // activates index 1.
      if (!tabs_.empty()) Activate(tabs_[i < tabs_.size() ? i : i - 1]->key);
    }
    InvalidateRect(strip_, nullptr, TRUE);
    return;
  }
}

// Opens the tab when it is missing but does not activate it, so a line for another channel leaves
// the shown view alone.
void ChatClient::AddLine(const std::wstring& key, const std::wstring& line) {
  Tab& tab = Open(key);
  tab.lines.push_back(line);
  InvalidateRect(tab.view, nullptr, TRUE);
}

void ChatClient::Resize(int clientWidth, int clientHeight) {
  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRect(&r, GetWindowLongW(main_, GWL_STYLE), FALSE);
  // The new size comes back to OnMain as WM_SIZE, which lays out the strip and the panel.
  SetWindowPos(main_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

void ChatClient::SetOwnName(const std::wstring& name) {
  ownName_ = name;
  InvalidateRect(strip_, nullptr, TRUE);
}

std::vector<std::string> ChatClient::DescribePanel() const {
  std::vector<std::string> lines;
  for (HWND c = GetWindow(panel_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t name[64] = {}, text[256] = {};
    GetClassNameW(c, name, 64);
    GetWindowTextW(c, text, 256);
    RECT r{};
    GetWindowRect(c, &r);
    // Converts both corners from screen coordinates to the panel's client area.
    MapWindowPoints(nullptr, panel_, reinterpret_cast<POINT*>(&r), 2);
    lines.push_back("window " + ToUtf8(name) + " " + Quote(text) + (IsWindowVisible(c) ? " visible " : " hidden ") +
                    std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
                    " " + std::to_string(r.bottom - r.top));
  }
  return lines;
}

// The panel fills the client area below the tab strip; every chat view fills the panel
// (the plug-in moves the view of a docked board below the board when it sees the size).
void ChatClient::Layout() {
  RECT r{};
  GetClientRect(main_, &r);
  MoveWindow(strip_, 0, 0, r.right, kTabStripHeight, TRUE);
  // The height is held at 0 when the window is lower than the strip. A changed panel size reaches
  // the views through PanelProc.
  MoveWindow(panel_, 0, kTabStripHeight, r.right, r.bottom > kTabStripHeight ? r.bottom - kTabStripHeight : 0, TRUE);
}

void ChatClient::PaintStrip(HDC dc) {
  SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  // Rebuilt at each paint in the order of tabs_, so that StripProc can use the same index for a
  // rectangle and its tab.
  tabRects_.clear();
  int x = 2;
  for (auto& tab : tabs_) {
    SIZE size{};
    GetTextExtentPoint32W(dc, tab->key.c_str(), int(tab->key.size()), &size);
    // The text gets 16 extra pixels: 40 pixels of text at x = 2 give a tab from 2 to 58, and the
    // next one starts at 60.
    RECT r{x, 2, x + size.cx + 16, kTabStripHeight};
    bool active = tab->key == active_;
    FillRect(dc, &r, GetSysColorBrush(active ? COLOR_WINDOW : COLOR_BTNFACE));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    // Without DT_NOPREFIX the "&" that starts a private tab's key would be taken as an underline
    // mark and not be shown.
    DrawTextW(dc, tab->key.c_str(), int(tab->key.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    tabRects_.push_back(r);
    x = r.right + 2;
  }
  RECT r{};
  GetClientRect(strip_, &r);
  r.right -= 8;
  DrawTextW(dc, ownName_.c_str(), int(ownName_.size()), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void ChatClient::PaintView(HWND view, HDC dc) {
  auto* tab = reinterpret_cast<Tab*>(GetWindowLongPtrW(view, GWLP_USERDATA));
  // The view has no tab yet until Open has stored the pointer.
  if (!tab) return;
  SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  RECT r{};
  GetClientRect(view, &r);
  int lineHeight = tm.tmHeight + 2;
  // The newest lines at the bottom, as chat views show them.
  int y = r.bottom - 4 - lineHeight;
  // Goes up from the newest line until a line would lie wholly above the view. With a bottom of
  // 100 and a line height of 20, y runs 76, 56, 36, 16, -4, and the last of these is cut at the
  // top.
  for (auto it = tab->lines.rbegin(); it != tab->lines.rend() && y + lineHeight > 0; ++it, y -= lineHeight)
    TextOutW(dc, 4, y, it->c_str(), int(it->size()));
}

LRESULT CALLBACK ChatClient::MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return Guarded(hwnd, msg, wp, lp, [&] { return client->OnMain(hwnd, msg, wp, lp); });
}

LRESULT ChatClient::OnMain(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      // While the main window is being created main_ is still null, so an early WM_SIZE does not
      // lay out children that do not exist yet.
      if (hwnd == main_) Layout();
      return 0;
    case WM_COMMAND:
      // lp is 0 for menus and accelerators; a control would pass its window handle.
      if (onCommand && lp == 0) onCommand(LOWORD(wp));
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      // No quit message is posted here; Closed() is how the owner learns that the window is gone.
      if (hwnd == main_) closed_ = true;
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK ChatClient::StripProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return Guarded(hwnd, msg, wp, lp, [&]() -> LRESULT {
    if (msg == WM_PAINT) {
      Paint(hwnd, [&](HDC dc) { client->PaintStrip(dc); });
      return 0;
    }
    if (msg == WM_LBUTTONDOWN) {
      POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
      // Tabs may have been closed since the last paint, so the rectangles can outnumber the tabs;
      // both sizes limit the index.
      for (size_t i = 0; i < client->tabRects_.size() && i < client->tabs_.size(); ++i)
        if (PtInRect(&client->tabRects_[i], p) && client->onTabClicked) {
          client->onTabClicked(client->tabs_[i]->key);
          // Leaves the loop right after the callback, which may have opened or closed tabs.
          break;
        }
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  });
}

LRESULT CALLBACK ChatClient::PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return Guarded(hwnd, msg, wp, lp, [&]() -> LRESULT {
    // Hidden views are resized too, so a tab already has the right size when it is activated.
    if (msg == WM_SIZE)
      for (auto& tab : client->tabs_)
        SetWindowPos(tab->view, nullptr, 0, 0, LOWORD(lp), HIWORD(lp), SWP_NOZORDER | SWP_NOACTIVATE);
    return DefWindowProcW(hwnd, msg, wp, lp);
  });
}

LRESULT CALLBACK ChatClient::ViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return Guarded(hwnd, msg, wp, lp, [&]() -> LRESULT {
    if (msg == WM_PAINT) {
      Paint(hwnd, [&](HDC dc) { client->PaintView(hwnd, dc); });
      return 0;
    }
    // Lines are placed from the bottom edge, so a new height moves every one of them and the whole
    // view is redrawn.
    if (msg == WM_SIZE) InvalidateRect(hwnd, nullptr, TRUE);
    if (msg == WM_CONTEXTMENU && client->onContextMenu) {
      // The coordinates are signed: a screen left of or above the primary one gives negative
      // values, which the casts to short preserve.
      client->onContextMenu(POINT{short(LOWORD(lp)), short(HIWORD(lp))});
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  });
}
