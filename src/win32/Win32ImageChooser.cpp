/*
 * Lets the user pick an image from a grid in a pop-up, or a colour from the system's dialog, and
 * returns only when that is over. ShowImageChooser runs its own message loop over a Chooser on its
 * stack, which the pop-up carries as user data and the scroll box reaches through its parent. A
 * click, the loss of activation or EndWaits marks it done. EndWaits also cancels the colour
 * dialog, whose handle the hook records. Both kinds of wait can nest, so each restores the outer
 * one's pointer or handle when it ends.
 */
#include "win32/Win32ImageChooser.h"

#include <commdlg.h>
// The interface names its method as the system names its function.
#undef ChooseColor

#include <memory>
#include <type_traits>
#include <utility>

#include "board/ImageChooserLayout.h"
#include "win32/FloatControl.h"
#include "win32/ImageDraw.h"
#include "win32/OwnModule.h"
#include "win32/VisualStyles.h"

namespace {

constexpr wchar_t kPopupClass[] = L"PictavoImageChooser";
constexpr wchar_t kBoxClass[] = L"PictavoChooserBox";
constexpr int kColorButtonId = 1;
constexpr int kFirstCellId = 100;
constexpr int kFrame = 1;  // the scroll box's border

// One pop-up while it is open.
struct Chooser {
  const TAlphaImageList* images = nullptr;
  // Stays at no choice unless a button is clicked, so other ways of closing need not set it.
  std::int32_t chosen = ChooserNoChoice;
  bool done = false;
  int scroll = 0;
  // Left at 0 when everything fits; ScrollTo then holds the position at 0.
  int contentHeight = 0;
};

struct WindowDeleter {
  void operator()(HWND w) const { DestroyWindow(w); }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

// Null until ShowImageChooser has stored the pointer and again once it clears it, so callers must
// check.
Chooser* ChooserOf(HWND window) {
  return reinterpret_cast<Chooser*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void ScrollTo(HWND box, Chooser& c, int position) {
  RECT client;
  GetClientRect(box, &client);
  // Content of 400 in a client height of 150 allows positions 0 to 250.
  position = std::max(0, std::min(position, c.contentHeight - int(client.bottom)));
  if (position == c.scroll) return;
  // The cells are child windows and must move along: going from 0 to 48 shifts them by -48, that
  // is up.
  ScrollWindowEx(box, 0, c.scroll - position, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  c.scroll = position;
  SetScrollPos(box, SB_VERT, position, TRUE);
}

LRESULT BoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  Chooser* c = ChooserOf(GetParent(box));
  if (c == nullptr) return DefWindowProcW(box, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        // Cell ids count from 100, so 103 is image 3. The choice is stored before the pop-up is
        // hidden, because hiding can deactivate it, and that path only sets done.
        c->chosen = id == kColorButtonId ? ChooserColorButton : id - kFirstCellId;
        c->done = true;
        ShowWindow(GetParent(box), SW_HIDE);
      }
      return 0;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const int index = int(item.CtlID) - kFirstCellId;
      RECT r = item.rcItem;
      FillRect(item.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(item.hDC, &r, (item.itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      if (c->images != nullptr && index >= 0 && index < c->images->Count())
        DrawImageOverFace(item.hDC, c->images->Items[std::size_t(index)], 3, 3);
      return TRUE;
    }
    case WM_VSCROLL: {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      // Asks for the track position too, which is a full 32-bit value; the message itself carries
      // only 16 bits of it.
      si.fMask = SIF_ALL;
      GetScrollInfo(box, SB_VERT, &si);
      int position = c->scroll;
      switch (LOWORD(wParam)) {
        case SB_LINEUP:
          position -= 16;
          break;
        case SB_LINEDOWN:
          position += 16;
          break;
        case SB_PAGEUP:
          position -= int(si.nPage);
          break;
        case SB_PAGEDOWN:
          position += int(si.nPage);
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          position = si.nTrackPos;
          break;
        default:
          return 0;
      }
      ScrollTo(box, *c, position);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One notch forward is 120, which gives 1 * 3 * 16 = 48 pixels towards the top.
      ScrollTo(box, *c, c->scroll - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3 * 16);
      return 0;
    default:
      return DefWindowProcW(box, message, wParam, lParam);
  }
}

LRESULT CALLBACK ChooserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FloatControlScope floatControl;
  try {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    // Both classes share this procedure, so the class name tells the scroll box from the pop-up.
    if (lstrcmpW(name, kBoxClass) == 0) return BoxMessage(window, message, wParam, lParam);
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE)
      if (Chooser* c = ChooserOf(window)) c->done = true;  // clicked elsewhere: no choice
  } catch (...) {
    // Nothing may unwind into user32.
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterChooserClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const wchar_t* name : {kPopupClass, kBoxClass}) RegisterOwnClass(name, ChooserProc);
}

}  // namespace

Win32ImageChooser::Win32ImageChooser(std::function<HWND(const TControl&)> anchorWindow, std::function<HWND()> owner)
    : anchorWindow_(std::move(anchorWindow)), owner_(std::move(owner)) {}

std::int32_t Win32ImageChooser::ShowImageChooser(const TControl& anchor, const TAlphaImageList& images,
                                                 bool withColorButton, std::int32_t maxColumns, std::int32_t maxRows) {
  // The frame takes one pixel on each side, so the layout adds 2 in both directions.
  const ImageChooserLayout layout = LayOutImageChooser(images.Count(), images.Width, images.Height, withColorButton,
                                                       maxColumns, maxRows, 2 * kFrame, 2 * kFrame);
  HWND anchorWindow = anchorWindow_ ? anchorWindow_(anchor) : nullptr;
  if (layout.Columns == 0 || anchorWindow == nullptr) return ChooserNoChoice;
  RegisterChooserClasses();
  const VisualStylesScope styles;

  RECT a;
  GetWindowRect(anchorWindow, &a);
  const TPoint at = PlaceImageChooser({a.left, a.top, a.right, a.bottom}, layout.FormWidth, layout.FormHeight,
                                      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), withColorButton);
  // Declared before the pop-up so that it is destroyed after it: on an early return the window
  // still finds its user data valid.
  Chooser chooser;
  chooser.images = &images;
  UniqueWindow popup(CreateWindowExW(WS_EX_TOOLWINDOW, kPopupClass, L"", WS_POPUP, at.X, at.Y, layout.FormWidth,
                                     layout.FormHeight, nullptr, nullptr, OwnModule(), nullptr));
  if (!popup) return ChooserNoChoice;
  // Stored before the box is made, so the box's messages find the Chooser from the start.
  SetWindowLongPtrW(popup.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&chooser));
  HWND box = CreateWindowExW(0, kBoxClass, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, 0, 0,
                             layout.FormWidth, layout.FormHeight, popup.get(), nullptr, OwnModule(), nullptr);
  if (box == nullptr) return ChooserNoChoice;
  if (withColorButton) {
    const TRect& r = layout.ColorButton;
    HWND button =
        CreateWindowExW(0, L"BUTTON", L"Выбрать цвет", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r.Left, r.Top, r.Width(),
                        r.Height(), box, reinterpret_cast<HMENU>(INT_PTR(kColorButtonId)), OwnModule(), nullptr);
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    SendMessageW(button, WM_SETFONT, WPARAM(font), FALSE);
    // The font goes with the pop-up.
    SetPropW(popup.get(), L"PictavoFont", font);
  }
  for (std::size_t i = 0; i < layout.Cells.size(); ++i) {
    const TRect& r = layout.Cells[i];
    CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r.Left, r.Top, r.Width(), r.Height(), box,
                    reinterpret_cast<HMENU>(INT_PTR(kFirstCellId + int(i))), OwnModule(), nullptr);
  }
  if (layout.Scrolls) {
    // Cells ending at 397 make a height of 400 and a range of 0 to 399. With a page of 150 the bar
    // stops at 399 - 150 + 1 = 250, the same limit ScrollTo sets for a client area of that height.
    chooser.contentHeight = layout.Cells.back().Bottom + 3;
    ShowScrollBar(box, SB_VERT, TRUE);
    SCROLLINFO si{
        sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, chooser.contentHeight - 1, UINT(layout.ContainerHeight), 0, 0};
    SetScrollInfo(box, SB_VERT, &si, TRUE);
  }

  ShowWindow(popup.get(), SW_SHOW);
  SetForegroundWindow(popup.get());
  SetActiveWindow(popup.get());
  // The pointer leads into this call's stack, so it has to be put back before the function
  // returns.
  bool* const outerChooserDone = std::exchange(openChooserDone_, &chooser.done);
  {
    const CallerFloatControlScope callers;
    MSG msg;
    // Hiding the pop-up or activating another window of this thread ends the wait as well, even
    // with done unset.
    while (!chooser.done && IsWindowVisible(popup.get()) && GetActiveWindow() == popup.get()) {
      if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        WaitMessage();
        continue;
      }
      if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));  // the host's loop ends as it asked
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  openChooserDone_ = outerChooserDone;
  const std::int32_t result = chooser.chosen;
  // Messages sent while the window is destroyed must no longer reach the Chooser.
  SetWindowLongPtrW(popup.get(), GWLP_USERDATA, 0);
  // Null when there was no colour button. The font is deleted only after the pop-up, because its
  // button uses it until then.
  HFONT font = static_cast<HFONT>(RemovePropW(popup.get(), L"PictavoFont"));
  popup.reset();
  if (font != nullptr) DeleteObject(font);
  return result;
}

std::optional<TColor32> Win32ImageChooser::ChooseColor(TColor32 initial) {
  const VisualStylesScope styles;
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner_ ? owner_() : nullptr;
  cc.rgbResult = RGB(RedComponent(initial), GreenComponent(initial), BlueComponent(initial));
  // The dialog writes the user's custom colours back into this array, so the next call offers them
  // again.
  cc.lpCustColors = customColors_;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
  cc.lpfnHook = ColorDialogHook;
  // The hook is static and finds its object through this value.
  cc.lCustData = reinterpret_cast<LPARAM>(this);
  const HWND outerDialog = colorDialog_;
  BOOL chosen = FALSE;
  {
    const CallerFloatControlScope callers;
    chosen = ChooseColorW(&cc);
  }
  // Without this EndWaits would post to a dialog that is already gone.
  colorDialog_ = outerDialog;
  if (!chosen) return std::nullopt;
  // Built from red, green and blue alone; the alpha of the initial colour is not carried over.
  return Color32(GetRValue(cc.rgbResult), GetGValue(cc.rgbResult), GetBValue(cc.rgbResult));
}

UINT_PTR CALLBACK Win32ImageChooser::ColorDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  FloatControlScope floatControl;
  try {
    if (message == WM_INITDIALOG) {
      const auto* cc = reinterpret_cast<const CHOOSECOLORW*>(lParam);
      reinterpret_cast<Win32ImageChooser*>(cc->lCustData)->colorDialog_ = dialog;
      return TRUE;  // the dialog sets the focus as without the hook
    }
  } catch (...) {
    // Nothing may unwind into the dialog.
  }
  // Leaves the other messages to the dialog's own handling.
  return 0;
}

void Win32ImageChooser::EndWaits() {
  // Only raises the flag of the innermost chooser; its loop sees it at its next test and does the
  // cleaning up itself, after this call has returned.
  if (openChooserDone_ != nullptr) *openChooserDone_ = true;
  // Answered as the Cancel button would be, when the dialog's loop takes it.
  if (colorDialog_ != nullptr) PostMessageW(colorDialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}
