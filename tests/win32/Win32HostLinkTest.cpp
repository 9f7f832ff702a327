/*
 * Checks window lookup, moving and thread hooks against real windows that the test process creates
 * itself. The fixture registers the window classes once, makes windows on request and destroys the
 * top-level ones at the end of each test. The hook tests set their handlers through free
 * functions, apart from the object that installs the hooks, so a handler stays set until it is
 * replaced by null. They therefore set handlers, install hooks, send messages and clear the
 * handlers before the captured locals go away.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "win32/Win32HostWindows.h"
#include "win32/Win32ThreadHooks.h"

namespace {

// Real windows of the host's classes in this process.
class Win32HostLink : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const wchar_t* name : {L"TfChatClient", L"TPanel", L"TRichView"}) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = name;
      RegisterClassW(&wc);
    }
  }
  // The rectangle holds corners, so {10, 20, 610, 420} makes a window 600 by 400. Only windows
  // without a parent are remembered for the destructor, because destroying a window destroys its
  // children too.
  HWND Make(const wchar_t* cls, HWND parent, RECT r, bool visible) {
    const DWORD style = (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW) | (visible ? WS_VISIBLE : 0);
    HWND w = CreateWindowExW(0, cls, L"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(w, nullptr);
    if (!parent) made.push_back(w);
    return w;
  }
  ~Win32HostLink() override {
    for (HWND w : made) DestroyWindow(w);
  }
  static platform::WindowHandle H(HWND w) { return reinterpret_cast<platform::WindowHandle>(w); }

  Win32HostWindows windows;
  std::vector<HWND> made;
};

TEST_F(Win32HostLink, FindsTopLevelWindowsAndDirectChildrenByClass) {
  HWND main = Make(L"TfChatClient", nullptr, {10, 20, 610, 420}, true);
  HWND panel = Make(L"TPanel", main, {0, 30, 600, 400}, true);
  // A panel inside the panel: the search below main must not return it, as only direct children
  // count.
  HWND nested = Make(L"TPanel", panel, {0, 0, 10, 10}, true);
  HWND hiddenChat = Make(L"TRichView", panel, {0, 0, 600, 370}, false);
  HWND chat = Make(L"TRichView", panel, {0, 0, 600, 370}, true);

  const auto mains = windows.TopLevelWindows(u"TfChatClient");
  // Looks for main among the results instead of comparing the whole list, since other windows of
  // this class may exist on the desktop.
  EXPECT_NE(std::find(mains.begin(), mains.end(), H(main)), mains.end());
  EXPECT_TRUE(windows.InCurrentProcess(H(main)));
  EXPECT_EQ(windows.ChildWindows(H(main), u"TPanel"), (std::vector<platform::WindowHandle>{H(panel)}));
  EXPECT_EQ(windows.ChildWindows(H(panel), u"TPanel"), (std::vector<platform::WindowHandle>{H(nested)}));
  // A parent of 0 gives an empty list; it does not fall back to the top-level windows, where main
  // would be found.
  EXPECT_EQ(windows.ChildWindows(0, u"TfChatClient"), std::vector<platform::WindowHandle>{});
  const auto chats = windows.ChildWindows(H(panel), u"TRichView");
  EXPECT_EQ(chats.size(), 2u);
  EXPECT_FALSE(windows.IsVisible(H(hiddenChat)));
  EXPECT_TRUE(windows.IsVisible(H(chat)));

  // The target is in the panel's client coordinates, while WindowRect reports screen coordinates,
  // hence the comparison with GetWindowRect. The size is the same in both: 305 - 5 = 300 and 140 -
  // 40 = 100.
  windows.MoveWindow(H(chat), {5, 40, 305, 140}, true);
  RECT window{};
  TRect r;
  ASSERT_TRUE(windows.WindowRect(H(chat), r));
  GetWindowRect(chat, &window);
  EXPECT_EQ(r, (TRect{window.left, window.top, window.right, window.bottom}));
  EXPECT_EQ(r.Width(), 300);
  EXPECT_EQ(r.Height(), 100);
  windows.ShowWindow(H(chat), false);
  EXPECT_FALSE(windows.IsVisible(H(chat)));
  EXPECT_FALSE(windows.WindowRect(0, r));
}

TEST_F(Win32HostLink, HooksSeeTheThreadsMessagesAndPassThemOnDespiteFailures) {
  HWND main = Make(L"TfChatClient", nullptr, {0, 0, 200, 200}, false);
  Win32ThreadHooks hooks;
  std::vector<UINT> sent, posted;
  SetCallWndHandler([&](const CWPSTRUCT& m) {
    if (m.hwnd == main) sent.push_back(m.message);
    // Thrown after the message is recorded. WM_USER + 2 must still arrive afterwards, and the
    // other handler throws a plain int, so failures not derived from std::exception are covered
    // too.
    if (m.message == WM_USER + 1) throw std::runtime_error("handler failure");
  });
  SetGetMessageHandler([&](const MSG& m, bool removed) {
    if (m.hwnd == main && removed) posted.push_back(m.message);
    throw 1;
  });
  const platform::HookHandle callWnd = hooks.Install(platform::ThreadHooks::Kind::CallWndProc);
  const platform::HookHandle getMessage = hooks.Install(platform::ThreadHooks::Kind::GetMessage);
  ASSERT_NE(callWnd, 0u);
  ASSERT_NE(getMessage, 0u);

  SendMessageW(main, WM_USER + 1, 0, 0);
  SendMessageW(main, WM_USER + 2, 0, 0);
  // Posting only queues the message; the get-message hook sees it when the loop below takes it out
  // with PM_REMOVE.
  PostMessageW(main, WM_USER + 3, 0, 0);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);

  EXPECT_TRUE(hooks.Remove(callWnd));
  EXPECT_TRUE(hooks.Remove(getMessage));
  EXPECT_FALSE(hooks.Remove(callWnd));
  // Both handlers capture locals of this test by reference, so they must not stay set after it
  // returns.
  SetCallWndHandler(nullptr);
  SetGetMessageHandler(nullptr);
  EXPECT_NE(std::find(sent.begin(), sent.end(), WM_USER + 1), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), WM_USER + 2), sent.end());
  EXPECT_NE(std::find(posted.begin(), posted.end(), WM_USER + 3), posted.end());

  sent.clear();
  SendMessageW(main, WM_USER + 2, 0, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(Win32HostLink, TheLastCallWndHookTakesWhatItsMessagesSetUpAndNoHookOutlivesTheHooks) {
  HWND main = Make(L"TfChatClient", nullptr, {0, 0, 200, 200}, false);
  int removed = 0, sent = 0;
  // Runs when the last CallWndProc hook is removed: not for the GetMessage hook, not for the first
  // of two, and not for a repeated Remove, which returns false.
  SetCallWndRemovedHandler([&] { ++removed; });
  SetCallWndHandler([&](const CWPSTRUCT& m) { sent += m.hwnd == main; });
  {
    Win32ThreadHooks hooks;
    const platform::HookHandle first = hooks.Install(platform::ThreadHooks::Kind::CallWndProc);
    const platform::HookHandle second = hooks.Install(platform::ThreadHooks::Kind::CallWndProc);
    const platform::HookHandle getMessage = hooks.Install(platform::ThreadHooks::Kind::GetMessage);
    EXPECT_TRUE(hooks.Remove(getMessage));
    EXPECT_TRUE(hooks.Remove(first));
    EXPECT_EQ(removed, 0);  // one is still there
    EXPECT_TRUE(hooks.Remove(second));
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(hooks.Remove(second));
    EXPECT_EQ(removed, 1);
    // One left installed goes with the object.
    hooks.Install(platform::ThreadHooks::Kind::CallWndProc);
    SendMessageW(main, WM_USER, 0, 0);
    EXPECT_EQ(sent, 1);
  }
  // The handler is still set here, so an unchanged count shows that the hook itself went with the
  // hooks object.
  SendMessageW(main, WM_USER, 0, 0);
  EXPECT_EQ(sent, 1);
  SetCallWndHandler(nullptr);
  SetCallWndRemovedHandler(nullptr);
}

}  // namespace
