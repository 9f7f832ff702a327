/*
 * Shows one board as a form window with two bars, a scroll box holding the picture area, and a
 * splitter. Their messages enter through BoardWindowProc, which finds the object in the window's
 * user data, and Message sorts them by window and calls the board's handlers. The board holds the
 * state; Sync then copies its bounds, visibility, scroll positions and changed area to the
 * windows. Painting runs apart from that: changes are invalidated at a limited rate, and
 * PaintPicture composes just the dirty part. Attach has to come first, since Sync does nothing
 * without a board.
 */
#include "win32/Win32BoardWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "board/Pictavo.h"
#include "engine/Exception.h"
#include "win32/FloatControl.h"
#include "win32/OwnModule.h"
#include "win32/VisualStyles.h"
#include "win32/WideText.h"
#include "win32/Win32Clipboard.h"
#include "win32/Win32FileDialogs.h"
#include "win32/Win32MessageBoxes.h"
#include "win32/Win32Settings.h"

namespace {

constexpr wchar_t kFormClass[] = L"PictavoBoard";
constexpr wchar_t kBarClass[] = L"PictavoBar";
constexpr wchar_t kScrollBoxClass[] = L"PictavoScrollBox";
constexpr wchar_t kDrawAreaClass[] = L"PictavoDrawArea";
constexpr wchar_t kSplitterClass[] = L"PictavoSplitter";

constexpr std::int32_t kPictureWidth = TfmPictavo::PictureWidth;
constexpr std::int32_t kPictureHeight = TfmPictavo::PictureHeight;
constexpr UINT_PTR kFrameTimer = 0x5046;
// The least time ShowChanges leaves between a paint and the next invalidation: 16 ms is about 60
// frames a second.
constexpr DWORD kFrameMs = 16;

void RegisterClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const wchar_t* name : {kFormClass, kBarClass, kScrollBoxClass}) RegisterOwnClass(name, BoardWindowProc);
  RegisterOwnClass(kDrawAreaClass, BoardWindowProc, 0, IDC_ARROW, -1);
  // Without CS_DBLCLKS the system sends no WM_LBUTTONDBLCLK, and SplitterMessage would see a
  // double click as two plain presses.
  RegisterOwnClass(kSplitterClass, BoardWindowProc, CS_DBLCLKS, IDC_SIZENS);
}

// The window's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  // A RECT lies in memory as two POINTs, so a count of 2 maps both corners in one call.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Moves, shows or hides the window only where it differs from what is asked, so Sync can call this
// after every mouse move without needless work. The bounds are in the parent's client coordinates.
void Place(HWND window, const TRect& bounds, bool visible) {
  if (window == nullptr) return;
  const RECT now = PlaceOf(window);
  if (now.left != bounds.Left || now.top != bounds.Top || now.right != bounds.Right || now.bottom != bounds.Bottom)
    SetWindowPos(window, nullptr, bounds.Left, bounds.Top, std::max(bounds.Width(), 0), std::max(bounds.Height(), 0),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // The window's own style bit is read because IsWindowVisible is also false when a parent is
  // hidden: a child of a hidden form would then be shown again at each call.
  const bool shown = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown != visible) ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

TMouseButton ButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return TMouseButton::mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return TMouseButton::mbMiddle;
    default:
      return TMouseButton::mbLeft;
  }
}

bool Held(int virtualKey) {
  // The high bit of the result means the key is down, which makes the SHORT negative.
  return GetKeyState(virtualKey) < 0;
}

// The keys and buttons held, as a mouse message gives them.
TShiftState MouseShift(WPARAM wParam) {
  TShiftState shift;
  shift.Shift = (wParam & MK_SHIFT) != 0;
  // A mouse message has no flag for Alt, so the key's state is asked for.
  shift.Alt = Held(VK_MENU);
  shift.Ctrl = (wParam & MK_CONTROL) != 0;
  shift.Left = (wParam & MK_LBUTTON) != 0;
  shift.Right = (wParam & MK_RBUTTON) != 0;
  shift.Middle = (wParam & MK_MBUTTON) != 0;
  return shift;
}

// The keys and buttons held now, for a key message.
TShiftState KeyShift() {
  return {Held(VK_SHIFT), Held(VK_MENU), Held(VK_CONTROL), Held(VK_LBUTTON), Held(VK_RBUTTON), Held(VK_MBUTTON)};
}

bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}
bool IsButtonUp(UINT m) {
  return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP;
}

}  // namespace

// Builds the window tree with the form hidden and the rest visible inside it. Except for the area,
// which has the picture's full size from the start, the windows are empty until Sync places them.
// If the form can't be made, no child is tried.
Win32BoardWindow::Win32BoardWindow(HWND parent) {
  if (parent == nullptr) return;
  const VisualStylesScope styles;
  RegisterClasses();
  // The last argument hands this object to BoardWindowProc by way of WM_NCCREATE. Messages sent
  // during the creation therefore reach Message already, before form_ has its value.
  form_ = CreateWindowExW(0, kFormClass, L"Pictavo", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                          nullptr, OwnModule(), this);
  if (form_ == nullptr) return;
  tools_ = Child(kBarClass, form_);
  scroll_ = CreateWindowExW(0, kScrollBoxClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                            0, 0, 0, 0, form_, nullptr, OwnModule(), this);
  area_ = CreateWindowExW(0, kDrawAreaClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, kPictureWidth, kPictureHeight, scroll_,
                          nullptr, OwnModule(), this);
  colors_ = Child(kBarClass, form_);
  splitter_ = Child(kSplitterClass, form_);
  shown_.SetSize(kPictureWidth, kPictureHeight, clWhite32);
}

HWND Win32BoardWindow::Child(const wchar_t* className, HWND parent) {
  return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr, OwnModule(), this);
}

Win32BoardWindow::~Win32BoardWindow() {
  // The board is going: messages sent while the windows are destroyed find none.
  board_ = nullptr;
  // Our cursors go with this window: none may be on screen then.
  for (const auto& [id, cursor] : cursors_)
    if (GetCursor() == cursor.get()) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  // The bars' object goes while the windows it was given still exist. Destroying the form then
  // takes the children along, and their WM_NCDESTROY still comes to Message, so this has to happen
  // while the members are alive.
  bars_.reset();
  if (form_ != nullptr) DestroyWindow(form_);
}

void Win32BoardWindow::Attach(TfmPictavo& board) {
  board_ = &board;
  shownChanges_ = board.iDrawArea.ChangeCount() - 1;  // the first Sync paints all
  board.iDrawArea.Changed();
  // The scroll bars take the system's room.
  board.sScrollBox.HorzScrollBar.Size = GetSystemMetrics(SM_CYHSCROLL);
  board.sScrollBox.VertScrollBar.Size = GetSystemMetrics(SM_CXVSCROLL);
  board.sScrollBox.UpdateScrollBars();
  if (tools_ != nullptr && colors_ != nullptr) {
    // This comes before the loop below, which subclasses just the controls that exist at that
    // moment.
    bars_ = std::make_unique<Win32ToolBars>(tools_, colors_, board, [this] { Sync(); });
    // The bars' controls are windows of the system's classes: a subclass shows their keys
    // to the board first.
    for (HWND bar : {tools_, colors_}) EnumChildWindows(bar, PreviewKeysOf, reinterpret_cast<LPARAM>(this));
  }
}

// To be called after anything that may have changed the board, or the windows go on showing the
// old state. The caption, the places, the scroll bars and the picture are compared with what is
// shown first, so a call without changes costs little.
void Win32BoardWindow::Sync() {
  if (board_ == nullptr || form_ == nullptr) return;
  const TfmPictavo& b = *board_;
  // A child shows no caption: its text names the board, so the host's window lists tell
  // the boards apart.
  if (windowKey_ != b.BoardKey) {
    windowKey_ = b.BoardKey;
    SetWindowTextW(form_, Wide(windowKey_));
  }
  // Read before Place alters the style bit. Only a form going from hidden to shown is raised;
  // otherwise each Sync would put it on top of its siblings again.
  const bool wasShown = (GetWindowLongW(form_, GWL_STYLE) & WS_VISIBLE) != 0;
  Place(form_, b.BoundsRect(), b.Visible);
  // A board coming on screen lies above the chat views it shares the panel with.
  if (b.Visible && !wasShown) SetWindowPos(form_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Place(tools_, b.sPTools.BoundsRect(), b.sPTools.Visible);
  Place(colors_, b.sPColors.BoundsRect(), b.sPColors.Visible);
  if (bars_) bars_->Sync();
  Place(splitter_, b.sSplitter.BoundsRect(), b.sSplitter.Visible);
  Place(scroll_, b.sScrollBox.BoundsRect(), b.sScrollBox.Visible);
  MirrorScrollBars();
  // Only what the board says changed is composed and painted again; the rest of the
  // area keeps what it shows.
  if (b.iDrawArea.ChangeCount() != shownChanges_) {
    // Noted at once, even if ShowChanges only sets the timer: the changed area stays with the
    // board until InvalidateChanged takes it.
    shownChanges_ = b.iDrawArea.ChangeCount();
    ShowChanges();
  }
}

// Limits how often the picture is painted. With the last paint 5 ms ago the timer is set for the
// 11 ms left; after 16 ms or more, before the first paint, or when no timer can be had, the change
// is invalidated right away.
void Win32BoardWindow::ShowChanges() {
  if (framePending_) return;  // the timer takes these changes with the others
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFFB to 5 it gives
  // 10.
  const DWORD since = GetTickCount() - lastPaint_;
  if (painted_ && since < kFrameMs && SetTimer(area_, kFrameTimer, kFrameMs - since, nullptr) != 0) {
    framePending_ = true;
    return;
  }
  InvalidateChanged();
}

void Win32BoardWindow::InvalidateChanged() {
  if (board_ == nullptr || area_ == nullptr) return;
  const TRect r = board_->iDrawArea.TakeChangedArea();
  // invalid_ holds what was invalidated since the last paint. With {0, 0, 10, 10} waiting, a new
  // {50, 50, 60, 60} makes it {0, 0, 60, 60}, while a new {2, 2, 5, 5} adds nothing, as the coming
  // paint composes it anyway.
  if (r.IsEmpty() || Union(invalid_, r) == invalid_) return;
  // The whole bounding rectangle is invalidated, not only the new part: a change inside
  // it is then inside the window's update region too (two rectangles' region leaves out
  // what lies between them).
  invalid_ = Union(invalid_, r);
  const RECT changed{invalid_.Left, invalid_.Top, invalid_.Right, invalid_.Bottom};
  InvalidateRect(area_, &changed, FALSE);
}

// Copies the board's scroll bars to the system's and moves the area to match. The board alone
// decides the positions; the window's bars just show them.
void Win32BoardWindow::MirrorScrollBars() {
  if (board_ == nullptr || scroll_ == nullptr) return;
  const TControlScrollBar& h = board_->sScrollBox.HorzScrollBar;
  const TControlScrollBar& v = board_->sScrollBox.VertScrollBar;
  const TMirroredBars now{h.Visible, v.Visible, h.Range, h.Page, h.Position, v.Range, v.Page, v.Position};
  if (mirroredBars_ == now) return;
  mirroredBars_ = now;
  ShowScrollBar(scroll_, SB_HORZ, h.Visible);
  ShowScrollBar(scroll_, SB_VERT, v.Visible);
  // The system counts nMax as part of the range, hence the - 1. A range of 600 with a page of 200
  // gives nMax 599 and a last position of 599 - 200 + 1 = 400.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, h.Range - 1, UINT(h.Page), int(h.Position), 0};
  if (h.Visible) SetScrollInfo(scroll_, SB_HORZ, &si, TRUE);
  si.nMax = v.Range - 1;
  si.nPage = UINT(v.Page);
  si.nPos = int(v.Position);
  if (v.Visible) SetScrollInfo(scroll_, SB_VERT, &si, TRUE);
  // Scrolling moves the whole area inside the scroll box: at position 120 its left edge lies at
  // -120.
  SetWindowPos(area_, nullptr, -h.Position, -v.Position, kPictureWidth, kPictureHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT Win32BoardWindow::ScrollPosition() const {
  if (board_ == nullptr) return {0, 0};
  return {board_->sScrollBox.HorzScrollBar.Position, board_->sScrollBox.VertScrollBar.Position};
}

// Turns a scroll bar request into the board's own scroll code and shows the position that results.
// The caller has checked board_.
void Win32BoardWindow::Scroll(TScrollBarKind bar, WPARAM request) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // SIF_ALL includes the track position. While the thumb is dragged it is taken from there in 32
  // bits, as the request's high word holds only 16.
  si.fMask = SIF_ALL;
  if (!GetScrollInfo(scroll_, bar == TScrollBarKind::sbHorizontal ? SB_HORZ : SB_VERT, &si)) return;
  TScrollCode code;
  switch (LOWORD(request)) {
    // The horizontal requests have the same values (SB_LINELEFT equals SB_LINEUP), so one switch
    // serves both bars.
    case SB_LINEUP:
      code = TScrollCode::scLineUp;
      break;
    case SB_LINEDOWN:
      code = TScrollCode::scLineDown;
      break;
    case SB_PAGEUP:
      code = TScrollCode::scPageUp;
      break;
    case SB_PAGEDOWN:
      code = TScrollCode::scPageDown;
      break;
    case SB_THUMBTRACK:
      code = TScrollCode::scTrack;
      break;
    case SB_THUMBPOSITION:
      code = TScrollCode::scPosition;
      break;
    case SB_TOP:
      code = TScrollCode::scTop;
      break;
    case SB_BOTTOM:
      code = TScrollCode::scBottom;
      break;
    // SB_ENDSCROLL ends up here: it closes a scroll and moves nothing.
    default:
      return;
  }
  board_->sScrollBox.Scroll(bar, code, si.nTrackPos);
  MirrorScrollBars();
}

HWND Win32BoardWindow::WindowOf(const TControl& control) const {
  return bars_ ? bars_->WindowOf(control) : nullptr;
}

void Win32BoardWindow::SetFocus(const TControl& control) {
  if (board_ == nullptr) return;
  HWND window = &control == &board_->iDrawArea ? area_ : WindowOf(control);
  // IsWindowVisible takes the parents into account, so a control on a hidden board doesn't draw
  // the keyboard away from the window that has it.
  if (window != nullptr && IsWindowVisible(window)) ::SetFocus(window);
}

void Win32BoardWindow::SetMouseCapture(const TControl& control) {
  if (board_ != nullptr && &control == &board_->iDrawArea && area_ != nullptr) ::SetCapture(area_);
}

void Win32BoardWindow::ReleaseMouseCapture() {
  // Checked first because ReleaseCapture ends the capture of whichever window of this thread holds
  // it.
  if (area_ != nullptr && GetCapture() == area_) ::ReleaseCapture();
}

bool Win32BoardWindow::Confirm(const std::u16string& text, const std::u16string& caption) {
  return Win32MessageBoxes().Confirm(reinterpret_cast<platform::WindowHandle>(form_), text, caption);
}

void Win32BoardWindow::ShowMessage(const std::u16string& text) {
  MessageBoxW(form_, Wide(text), L"Pictavo", MB_OK | MB_ICONERROR);
}

std::optional<std::u16string> Win32BoardWindow::ChooseSaveFile(const platform::SaveDialogOptions& options) {
  return Win32FileDialogs().ChooseSaveFile(reinterpret_cast<platform::WindowHandle>(form_), options);
}

void Win32BoardWindow::WriteFile(const std::u16string& path, std::string_view bytes) {
  Win32FileStore().WriteAllAtomic(path, bytes);
}

void Win32BoardWindow::CopyToClipboard(const TBitmap32& picture) {
  Win32Clipboard().SetBitmap(reinterpret_cast<platform::WindowHandle>(form_), picture);
}

void Win32BoardWindow::LoadToolCursor(std::int32_t id, std::u16string_view resourceName) {
  // The tools' cursors are made from the board's art; the library carries no cursor resources.
  if (UniqueIcon cursor = CreateToolCursor(resourceName)) cursors_[id] = std::move(cursor);
}

// A cursor made from the board's art wins over the system's. LoadToolCursor stores nothing when it
// fails, so an id without a picture or a case of its own gets the cross. The handle still belongs
// to cursors_, and the caller must not destroy it.
HCURSOR Win32BoardWindow::CursorFor(std::int32_t id) const {
  if (auto it = cursors_.find(id); it != cursors_.end()) return it->second.get();
  switch (id) {
    case Cursors::crCross:
      return ::LoadCursorW(nullptr, IDC_CROSS);
    case Cursors::crIBeam:
      return ::LoadCursorW(nullptr, IDC_IBEAM);
    case Cursors::crVSplit:
      return ::LoadCursorW(nullptr, IDC_SIZENS);
    default:
      return ::LoadCursorW(nullptr, id == Cursors::crDefault ? IDC_ARROW : IDC_CROSS);
  }
}

// Serves the two bars alone; the picture area is repainted by way of its change count in Sync.
void Win32BoardWindow::Repaint(const TControl& control) {
  if (board_ == nullptr) return;
  if (&control == &board_->sPTools) InvalidateRect(tools_, nullptr, TRUE);
  if (&control == &board_->sPColors) InvalidateRect(colors_, nullptr, TRUE);
}

// The splitter moves while it is dragged, and client coordinates would shift along with it; screen
// coordinates stay put. GET_Y_LPARAM keeps the sign, which is needed when the captured mouse is
// above the window.
std::int32_t Win32BoardWindow::ScreenY(LPARAM lParam, HWND window) const {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(window, &p);
  return p.y;
}

// Makes the pixel section and its memory DC on the first paint and keeps them for later ones. A
// set screenDc_ means that all is ready; after a failure it is empty, and the next paint tries
// again.
bool Win32BoardWindow::MakeScreenBitmap(HDC dc) {
  if (screenDc_) return true;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kPictureWidth;
  bi.bmiHeader.biHeight = -kPictureHeight;  // top-down, as the bitmap's rows lie
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  screenBitmap_.reset(CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!screenBitmap_ || bits == nullptr) return false;
  screenDc_.reset(CreateCompatibleDC(dc));
  if (!screenDc_) return false;
  SelectObject(screenDc_.get(), screenBitmap_.get());
  // The pixels belong to the section: the pointer holds only as long as screenBitmap_ does and is
  // not freed by itself.
  screenBits_ = static_cast<TColor32*>(bits);
  return true;
}

void Win32BoardWindow::PaintPicture() {
  PAINTSTRUCT ps;
  // Called even without a board, because it clears the update region; otherwise WM_PAINT would
  // keep coming.
  HDC dc = BeginPaint(area_, &ps);
  // Clipped to the picture, since the rectangle is used below to index its rows.
  const TRect dirty = Intersect({ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom},
                                {0, 0, kPictureWidth, kPictureHeight});
  painted_ = true;
  lastPaint_ = GetTickCount();
  // BeginPaint has emptied the update region, so nothing is waiting now. If the old rectangle
  // stayed, InvalidateChanged would drop new changes inside it and they would not be painted.
  invalid_ = {};
  if (board_ != nullptr && !dirty.IsEmpty() && MakeScreenBitmap(dc)) {
    board_->ComposePicture(shown_, dirty);
    GdiFlush();  // the system is done with the section's pixels before they change
    for (std::int32_t y = dirty.Top; y < dirty.Bottom; ++y) {
      auto row = shown_.Row(y);
      // Rows of 32-bit pixels need no padding, so row y starts y * kPictureWidth pixels in. With
      // Left 10 and Right 30, 20 pixels are copied, and the rest of the row stays as it was.
      std::copy(row.begin() + dirty.Left, row.begin() + dirty.Right, screenBits_ + y * kPictureWidth + dirty.Left);
    }
    BitBlt(dc, dirty.Left, dirty.Top, dirty.Width(), dirty.Height(), screenDc_.get(), dirty.Left, dirty.Top, SRCCOPY);
  }
  EndPaint(area_, &ps);
}

// The order of the tests counts: the keys come before the sorting by window, so the board sees
// them whichever of its windows has the focus.
LRESULT Win32BoardWindow::Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    // The host may destroy its panel and our windows with it.
    for (HWND* w : {&form_, &tools_, &scroll_, &area_, &colors_, &splitter_})
      if (*w == window) *w = nullptr;
    // From here on BoardWindowProc finds no object for this window and leaves its messages to
    // DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  } else if (board_ != nullptr && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR)) {
    return KeyMessage(window, message, wParam, lParam);
  } else if (bars_ && (window == tools_ || window == colors_)) {
    // What a button's handler leaves to the framework is shown, as for the keys.
    LRESULT result = 0;
    // Stays false if the handler throws: the error is shown and the message goes on to
    // DefWindowProcW.
    bool handled = false;
    RunHandler([&] { handled = bars_->BarMessage(message, wParam, lParam, result); });
    if (handled) return result;
  } else if (window == area_) {
    return DrawAreaMessage(message, wParam, lParam);
  } else if (window == scroll_) {
    return ScrollBoxMessage(message, wParam, lParam);
  } else if (window == splitter_) {
    return SplitterMessage(message, wParam, lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32BoardWindow::ScrollBoxMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (board_ == nullptr) return DefWindowProcW(scroll_, message, wParam, lParam);
  switch (message) {
    case WM_HSCROLL:
      Scroll(TScrollBarKind::sbHorizontal, wParam);
      return 0;
    case WM_VSCROLL:
      Scroll(TScrollBarKind::sbVertical, wParam);
      return 0;
    // The wheel goes to the window with the focus. DrawAreaMessage doesn't handle it, and
    // DefWindowProcW passes it up to the parent, which brings it here.
    case WM_MOUSEWHEEL:
      board_->sScrollBox.MouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      MirrorScrollBars();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(scroll_, message, wParam, lParam);
}

LRESULT Win32BoardWindow::DrawAreaMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintPicture();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the picture covers all of it
    case WM_TIMER:
      if (wParam != kFrameTimer) break;
      // A system timer repeats until it is killed, and one tick is enough: the next change sets a
      // new one if it needs it.
      KillTimer(area_, kFrameTimer);
      framePending_ = false;
      InvalidateChanged();
      return 0;
    case WM_SETCURSOR:
      if (board_ != nullptr && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(CursorFor(board_->iDrawArea.Cursor));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: {
      // The left button captures the mouse by itself, as the framework's controls do; the
      // board asks for the right button's capture and gives it back.
      if (message == WM_LBUTTONDOWN) ::SetCapture(area_);
      // wParam tells which buttons are still down. While the right one is, the capture stays, or
      // its release outside the area would go to another window.
      if (message == WM_LBUTTONUP && GetCapture() == area_ && (wParam & MK_RBUTTON) == 0) ::ReleaseCapture();
      // Tested only after the capture is dealt with, so a press that outlives its board still lets
      // the mouse go.
      if (board_ == nullptr) return 0;
      // The area's client coordinates are picture coordinates, wherever it is scrolled.
      const std::int32_t x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      const TShiftState shift = MouseShift(wParam);
      if (IsButtonDown(message))
        board_->iDrawAreaMouseDown(ButtonOf(message), shift, x, y);
      else if (IsButtonUp(message))
        board_->iDrawAreaMouseUp(ButtonOf(message), shift, x, y);
      else
        board_->iDrawAreaMouseMove(shift, x, y);
      Sync();
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(area_, message, wParam, lParam);
}

LRESULT Win32BoardWindow::KeyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  wParam = PreviewKey(message, wParam);
  if (wParam == 0) return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

// Returns the key to pass on, or 0 if there is none. The board takes the key by reference and may
// change it. If its handler throws, the assignment back is not reached, and the key goes on as it
// came. Callers make sure that there is a board.
WPARAM Win32BoardWindow::PreviewKey(UINT message, WPARAM wParam) {
  // The form sees every key before the window with the focus (KeyPreview): that window
  // gets the key as the handler leaves it, none when it was taken (0).
  RunHandler([&] {
    if (message == WM_CHAR) {
      char16_t key = static_cast<char16_t>(wParam);
      board_->OnKeyPress(key);
      wParam = key;
    } else {
      std::uint16_t key = static_cast<std::uint16_t>(wParam);
      board_->FormKeyDown(key, KeyShift());
      wParam = key;
    }
  });
  // Runs after a shown error too, since the handler may have changed the board before it threw.
  Sync();
  return wParam;
}

// Shows the user an Exception and returns normally. Exceptions of other types pass through and end
// in the catch blocks of the window procedures.
void Win32BoardWindow::RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Exception& e) {
    // What the handlers leave to the framework (a clipboard another program holds) is
    // shown to the user, as the framework shows an error nobody handled.
    ShowMessage(e.Message());
  }
}

LRESULT Win32BoardWindow::SplitterMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (board_ == nullptr) return DefWindowProcW(splitter_, message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // The splitter is thin: without the capture, the drag would lose the mouse as soon as it
      // left the window.
      SetCapture(splitter_);
      board_->sSplitterMouseDown(ScreenY(lParam, splitter_));
      break;
    case WM_MOUSEMOVE:
      board_->sSplitterMouseMove(ScreenY(lParam, splitter_));
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      board_->sSplitterMouseUp();
      // ReleaseCapture sends WM_CAPTURECHANGED, so sSplitterMouseUp runs a second time through the
      // case below and has to bear that.
      if (GetCapture() == splitter_) ReleaseCapture();
      break;
    // Also comes when another window takes the capture in the middle of a drag, which would
    // otherwise never see its button go up.
    case WM_CAPTURECHANGED:
      board_->sSplitterMouseUp();
      break;
    // Takes the place of the second WM_LBUTTONDOWN of a double click, so that press starts no
    // drag.
    case WM_LBUTTONDBLCLK:
      board_->sSplitterDblClick();
      break;
    default:
      return DefWindowProcW(splitter_, message, wParam, lParam);
  }
  Sync();
  return 0;
}

// EnumChildWindows goes down to grandchildren as well, so a control nested in another, like the
// edit of a combo box, is reached too. TRUE asks for the next one.
BOOL CALLBACK PreviewKeysOf(HWND control, LPARAM self) {
  FloatControlScope floatControl;
  SetWindowSubclass(control, KeyPreviewProc, 1, static_cast<DWORD_PTR>(self));
  return TRUE;
}

LRESULT CALLBACK KeyPreviewProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self) {
  FloatControlScope floatControl;
  try {
    // The object outlives the controls that carry this pointer: they are descendants of the form,
    // which its destructor destroys.
    auto* window = reinterpret_cast<Win32BoardWindow*>(self);
    if (message == WM_NCDESTROY) {
      // A subclass has to be removed before its window is gone. The message still reaches the
      // control through DefSubclassProc at the end.
      RemoveWindowSubclass(control, KeyPreviewProc, id);
    } else if (window->Attached() && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR)) {
      // The control's own handling runs while the board's window is still there.
      BoardWindow::Running running(*window);
      wParam = window->PreviewKey(message, wParam);
      return wParam == 0 ? 0 : DefSubclassProc(control, message, wParam, lParam);
    }
  } catch (...) {
    // Nothing may unwind into user32.
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

std::unique_ptr<BoardWindow> Win32BoardWindows::Create(platform::WindowHandle parent) {
  return std::make_unique<Win32BoardWindow>(reinterpret_cast<HWND>(parent));
}

LRESULT CALLBACK BoardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FloatControlScope floatControl;
  try {
    // The first message that carries the object; one that came earlier would find no user data and
    // get the default handling. Message leaves this one to DefWindowProcW, whose TRUE lets the
    // creation go on.
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32BoardWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
      // A board closed meanwhile goes when this returns: nothing may touch self after.
      BoardWindow::Running running(*self);
      return self->Message(window, message, wParam, lParam);
    }
  } catch (...) {
    // Nothing may unwind into user32.
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
