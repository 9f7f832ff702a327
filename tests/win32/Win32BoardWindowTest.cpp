#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Pictavo.h"
#include "engine/CommonGraphics.h"
#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"
#include "support/ImageCompare.h"
#include "support/RecordingTool.h"
#include "win32/Win32BoardWindow.h"
#include "win32/Win32HostWindows.h"

namespace {

RECT InParent(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A real board window in a panel of the size the test asks for, with a chat view below.
class Win32BoardWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!engine) engine = new TdmCommonGraphics();
  }
  void Open(int width, int height) {
    Close();
    panel = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, nullptr,
                            nullptr, nullptr, nullptr);
    chat = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, panel, nullptr, nullptr,
                           nullptr);
    view = std::make_unique<Win32BoardWindow>(panel);
    BoardServices services;
    services.View = view.get();
    services.HostWindows = &moves;
    board = std::make_unique<TfmPictavo>(*engine, services);
    view->Attach(*board);
    board->GetHostPanelSize = [this](std::int32_t& w, std::int32_t& h) {
      RECT r{};
      GetWindowRect(panel, &r);
      w = r.right - r.left;
      h = r.bottom - r.top;
    };
    board->ChatWindowHeight = 50;
    board->ChatWindow = reinterpret_cast<platform::WindowHandle>(chat);
    board->SetVisible(true);
    view->Sync();
  }
  void TearDown() override {
    Close();
    if (panel != nullptr) DestroyWindow(panel);
  }

 public:
  HWND Chat() const { return chat; }
  void Close() {
    if (board) board->FormDestroy();
    view.reset();
    board.reset();
  }

 protected:
  LONG Style(HWND w) const { return GetWindowLongW(w, GWL_STYLE); }

  static inline TdmCommonGraphics* engine = nullptr;
  Win32HostWindows moves;  // the chat view's moves as real window moves
  HWND panel = nullptr, chat = nullptr;
  std::unique_ptr<Win32BoardWindow> view;
  std::unique_ptr<TfmPictavo> board;
};

TEST_F(Win32BoardWindowTest, DocksAboveTheChatViewWithBarsAndSplitterWhereTheModelPutsThem) {
  Open(900, 760);
  EXPECT_TRUE(IsWindowVisible(view->Handle()));
  const RECT form = InParent(view->Handle());
  EXPECT_EQ(form.top, 0);
  EXPECT_EQ(form.right - form.left, 900);
  EXPECT_EQ(form.bottom, 710);
  EXPECT_EQ(InParent(chat).top, 710);
  EXPECT_EQ(InParent(view->Splitter()).top, 705);
  EXPECT_EQ(InParent(view->ScrollBox()).top, 26);
  EXPECT_EQ(InParent(view->ScrollBox()).bottom, 705 - 28);
  // Room for the whole picture: no scroll bars.
  EXPECT_FALSE(Style(view->ScrollBox()) & WS_HSCROLL);
  EXPECT_FALSE(Style(view->ScrollBox()) & WS_VSCROLL);

  board->SetVisible(false);
  view->Sync();
  EXPECT_FALSE(IsWindowVisible(view->Handle()));
}

TEST_F(Win32BoardWindowTest, ASmallBoardScrollsThePictureAndTheAreaKeepsPictureCoordinates) {
  Open(500, 400);
  ASSERT_TRUE(Style(view->ScrollBox()) & WS_HSCROLL);
  ASSERT_TRUE(Style(view->ScrollBox()) & WS_VSCROLL);
  SendMessageW(view->ScrollBox(), WM_HSCROLL, SB_LINEDOWN, 0);
  SendMessageW(view->ScrollBox(), WM_VSCROLL, SB_PAGEDOWN, 0);
  RECT client{};
  GetClientRect(view->ScrollBox(), &client);
  EXPECT_EQ(view->ScrollPosition().x, 16);
  EXPECT_EQ(view->ScrollPosition().y, client.bottom);
  // A point of the scroll box lies over the picture point that far on.
  POINT p{10, 10};
  ClientToScreen(view->ScrollBox(), &p);
  EXPECT_EQ(WindowFromPoint(p), view->DrawArea());
  ScreenToClient(view->DrawArea(), &p);
  EXPECT_EQ(p.x, 26);
  EXPECT_EQ(p.y, 10 + client.bottom);
  // Scrolled to the end, the picture's last column is the scroll box's last one.
  SendMessageW(view->ScrollBox(), WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(view->ScrollPosition().x, 800 - client.right);
}

TEST_F(Win32BoardWindowTest, TheSplitterDragsAndDoubleClickCollapses) {
  Open(900, 700);
  RECT s{};
  GetWindowRect(view->Splitter(), &s);
  SendMessageW(view->Splitter(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 2));
  SendMessageW(view->Splitter(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 2 - 100));
  EXPECT_TRUE(board->Splitting);
  EXPECT_EQ(InParent(view->Handle()).bottom, 550);
  EXPECT_EQ(InParent(chat).top, 550);
  EXPECT_EQ(InParent(chat).bottom, 700);
  SendMessageW(view->Splitter(), WM_LBUTTONUP, 0, MAKELPARAM(20, 2));
  EXPECT_FALSE(board->Splitting);
  EXPECT_EQ(board->ChatWindowHeight, 150);

  SendMessageW(view->Splitter(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 2));
  EXPECT_EQ(InParent(view->Handle()).bottom, 5);
  EXPECT_FALSE(IsWindowVisible(view->ScrollBox()) && InParent(view->ScrollBox()).bottom > 5);
  EXPECT_EQ(InParent(chat).top, 5);
}

TEST_F(Win32BoardWindowTest, MouseAndKeysReachTheToolThatIsDown) {
  Open(500, 400);
  auto tool = std::make_unique<RecordingTool>(*board);
  RecordingTool& recorder = *tool;
  board->Tools[0] = std::move(tool);
  board->sSBPen.SetDown(true);
  SendMessageW(view->ScrollBox(), WM_VSCROLL, SB_LINEDOWN, 0);
  // The area's client coordinates are picture coordinates, wherever it is scrolled.
  SendMessageW(view->DrawArea(), WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MAKELPARAM(30, 40));
  SendMessageW(view->DrawArea(), WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(31, 42));
  SendMessageW(view->DrawArea(), WM_RBUTTONUP, 0, MAKELPARAM(32, 44));
  SendMessageW(view->DrawArea(), WM_KEYDOWN, 'Z', 0);
  recorder.replaceTypedWith = u'\x13';
  SendMessageW(view->DrawArea(), WM_CHAR, 'a', 0);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"down right 30,40 shift right", "move 31,42 right",
                                                       "up right 32,44", "key 90", "char 97"}));
  EXPECT_EQ(view->ScrollPosition().y, 16);
}

// What the drawing area shows on screen, as the bitmap the board composes, once the
// frame that shows the last changes has come.
TBitmap32 AreaOnScreen(const Win32BoardWindow& view) {
  while (view.FramePending()) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  HWND area = view.DrawArea();
  UpdateWindow(area);
  RECT r{};
  GetClientRect(area, &r);
  TBitmap32 shown(r.right, r.bottom);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = r.right;
  bi.bmiHeader.biHeight = -r.bottom;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(area);
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
  for (std::int32_t y = 0; y < r.bottom; ++y)
    for (std::int32_t x = 0; x < r.right; ++x)
      shown.Pixel(x, y) = static_cast<const TColor32*>(bits)[y * r.right + x] | 0xFF000000u;
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(area, screen);
  return shown;
}

TEST_F(Win32BoardWindowTest, TheAreaPaintsWhatChangedAndShowsThePictureTheBoardComposes) {
  Open(900, 760);
  board->sSBPen.SetDown(true);  // the design's tool is the picker
  HWND area = view->DrawArea();
  ASSERT_TRUE(SameImage(AreaOnScreen(*view), board->ComposedPicture()));
  auto press = [&](UINT message, WPARAM keys, int x, int y) { SendMessageW(area, message, keys, MAKELPARAM(x, y)); };
  press(WM_LBUTTONDOWN, MK_LBUTTON, 100, 100);
  press(WM_MOUSEMOVE, MK_LBUTTON, 300, 200);
  press(WM_MOUSEMOVE, MK_LBUTTON, 400, 120);
  press(WM_LBUTTONUP, 0, 400, 120);
  EXPECT_EQ(board->UndoCount(), 1);
  EXPECT_TRUE(SameImage(AreaOnScreen(*view), board->ComposedPicture()));
  board->ApplyPaintMessage(u"[url=FFF0000FFГДБТ]paint[/url]");  // everything red but the stroke
  view->Sync();
  EXPECT_TRUE(SameImage(AreaOnScreen(*view), board->ComposedPicture()));
  board->Undo(false);
  board->Undo(false);
  view->Sync();
  EXPECT_TRUE(SameImage(AreaOnScreen(*view), board->ComposedPicture()));
  EXPECT_EQ(board->ComposedPicture().Pixel(300, 200), clWhite32);
  // A second button cancels the stroke in progress; its preview goes from the screen.
  press(WM_RBUTTONDOWN, MK_RBUTTON, 500, 500);
  press(WM_MOUSEMOVE, MK_RBUTTON, 600, 550);
  press(WM_LBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, 600, 550);
  EXPECT_FALSE(board->Drawing);
  press(WM_LBUTTONUP, MK_RBUTTON, 600, 550);
  press(WM_RBUTTONUP, 0, 600, 550);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(SameImage(AreaOnScreen(*view), board->ComposedPicture()));
}

// Changes that reach the window one by one before it paints (a burst of messages while
// the system is slow to send the paint): each one is on screen afterwards, also one that
// lies between two others, inside their bounding box but outside both.
TEST_F(Win32BoardWindowTest, EveryChangeBeforeThePaintIsShown) {
  Open(900, 760);
  ASSERT_TRUE(SameImage(AreaOnScreen(*view), board->ComposedPicture()));
  auto dot = [&](std::int32_t x, std::int32_t y) {
    board->ApplyPaintMessage(WrapPaintCommand(EncodeCommand(TStrokeCommand{u'P', 255, u"FF0000", 9, {{x, y}}})));
    view->Sync();
  };
  // Past the frame's wait, so each change asks for its paint at once.
  Sleep(40);
  dot(100, 100);
  dot(600, 400);
  dot(350, 250);
  EXPECT_NE(board->ComposedPicture().Pixel(350, 250), clWhite32);
  EXPECT_TRUE(SameImage(AreaOnScreen(*view), board->ComposedPicture()));
}

TEST_F(Win32BoardWindowTest, KeysForTheBarsControlsReachTheBoardFirst) {
  Open(900, 760);
  board->sSBText.SetDown(true);
  board->DrawToolMouseClick(&board->sSBText);
  HWND area = view->DrawArea();
  SendMessageW(area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  SendMessageW(area, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
  ASSERT_TRUE(board->TextEditing);
  // After a click with the text tool the font size slider has the focus; what is typed
  // there is the text's.
  HWND slider = view->WindowOf(board->sTBFontSize);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(GetFocus(), slider);
  for (wchar_t c : std::wstring(L"ab\bc")) SendMessageW(slider, WM_CHAR, c, 0);
  EXPECT_EQ(board->TypedText, u"ac");
  // And a button's.
  HWND undo = view->WindowOf(board->sSBUndo);
  ASSERT_NE(undo, nullptr);
  SendMessageW(undo, WM_CHAR, 'd', 0);
  EXPECT_EQ(board->TypedText, u"acd");
}

// The hook that closes the board when its chat view is destroyed, as the plug-in's does.
Win32BoardWindowTest* closing = nullptr;
LRESULT CALLBACK CloseOnChatDestroyed(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && closing != nullptr && m->message == WM_DESTROY && m->hwnd == closing->Chat()) {
    closing->Close();
    closing = nullptr;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Win32BoardWindowTest, TheHostDestroyingItsPanelTakesTheBoardWindowAlong) {
  Open(600, 400);
  // The board's window goes with the panel; the board closed on the way, or after it,
  // finds nothing left to destroy.
  closing = this;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CloseOnChatDestroyed, nullptr, GetCurrentThreadId());
  DestroyWindow(panel);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(closing, nullptr);
  panel = nullptr;

  Open(600, 400);
  DestroyWindow(panel);
  panel = nullptr;
  EXPECT_EQ(view->Handle(), nullptr);
  view->Sync();  // nothing to mirror into
}

}  // namespace
