/*
 * Gives the board's tool and colour controls real child windows and keeps both sides in step. Each
 * Entry ties a control of the board to its window and remembers the state last pushed to it. Sync
 * carries changes from the board to the windows; BarMessage and PanelMessage carry user input to
 * the board and then call changed_. The bars' window procedures must pass their messages to
 * BarMessage, which also receives the timer that drives the hints. The entries point into the
 * board, so it must outlive this object.
 */
#include "win32/Win32ToolBars.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "board/Pictavo.h"
#include "win32/FloatControl.h"
#include "win32/ImageDraw.h"
#include "win32/OwnModule.h"
#include "win32/VisualStyles.h"
#include "win32/WideText.h"

namespace {

constexpr wchar_t kPaletteClass[] = L"PictavoPalette";
constexpr wchar_t kIndicatorClass[] = L"PictavoIndicator";
constexpr wchar_t kSignClass[] = L"PictavoSign";
constexpr UINT_PTR kHoverTimer = 0x5049;
constexpr UINT kHoverTickMs = 50;

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FloatControlScope floatControl;
  try {
    if (message == WM_NCCREATE) {
      // Create passes the toolbar object as the creation parameter; stored here, it is found by
      // the messages that follow.
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_NCDESTROY) {
      // The pointer is cleared before it is read below, so this last message already goes to
      // DefWindowProcW.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    auto* self = reinterpret_cast<Win32ToolBars*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) return self->PanelMessage(window, message, wParam, lParam);
  } catch (...) {
    // Nothing may unwind into user32.
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterPanelClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const wchar_t* name : {kPaletteClass, kIndicatorClass, kSignClass}) RegisterOwnClass(name, PanelProc);
}

COLORREF ToColorRef(TColor32 c) {
  return RGB(RedComponent(c), GreenComponent(c), BlueComponent(c));
}

HWND Create(const wchar_t* className, DWORD style, HWND parent, void* param) {
  // The window starts hidden and with no size; Sync places and shows it.
  return CreateWindowExW(0, className, L"", WS_CHILD | style, 0, 0, 0, 0, parent, nullptr, OwnModule(), param);
}

}  // namespace

Win32ToolBars::Win32ToolBars(HWND tools, HWND colors, TfmPictavo& board, std::function<void()> changed)
    : board_(board), changed_(std::move(changed)), glyphs_(CreateToolGlyphList()) {
  const VisualStylesScope styles;
  RegisterPanelClasses();
  // The track bar class has to be registered before Add creates windows of it.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  TfmPictavo& b = board_;
  for (TSpeedButton* button :
       {&b.sSBSave,      &b.sSBCopy,   &b.sSBClean,      &b.sSBUndo,      &b.sSBRedo,          &b.sSBPen,
        &b.sSBBrush,     &b.sSBStamp,  &b.sSBBucket,     &b.sSBPicker,    &b.sSBRect,          &b.sSBEllipse,
        &b.sSBLine,      &b.sSBText,   &b.sSBBorder,     &b.sSBFill,      &b.sSBBorderAndFill, &b.sSBBold,
        &b.sSBUnderline, &b.sSBItalic, &b.sSBBrushStyle, &b.sSBStampImage})
    Add(*button, Kind::Button, tools);
  Add(b.sTBPenSize, Kind::Track, tools);
  Add(b.sTBFontSize, Kind::Track, tools);
  Add(b.sCBFontName, Kind::Combo, tools);
  Add(b.sSBPenColor, Kind::Button, colors);
  Add(b.sSBBrushColor, Kind::Button, colors);
  Add(b.sColorsPanel, Kind::Palette, colors);
  Add(b.sCSInticator, Kind::Indicator, colors);
  Add(b.sTBAlphaChanel, Kind::Track, colors);
  Add(b.sOutOfStepSign, Kind::Sign, colors);
  timerWindow_ = tools;
  // Without a callback the timer arrives as WM_TIMER at the tools window, whose procedure must
  // hand it to BarMessage.
  SetTimer(timerWindow_, kHoverTimer, kHoverTickMs, nullptr);
  // Until this first call the new windows have neither place nor size.
  Sync();
}

Win32ToolBars::~Win32ToolBars() {
  // The timer belongs to a window that is not ours, so it would go on ticking after this object.
  KillTimer(timerWindow_, kHoverTimer);
  // The windows may outlive this object for a moment: they must not find it.
  for (const Entry& e : entries_)
    if (e.kind == Kind::Palette || e.kind == Kind::Indicator || e.kind == Kind::Sign)
      SetWindowLongPtrW(e.window, GWLP_USERDATA, 0);
}

void Win32ToolBars::Add(TControl& model, Kind kind, HWND parent) {
  HWND w = nullptr;
  switch (kind) {
    case Kind::Button:
      w = Create(L"BUTTON", BS_OWNERDRAW, parent, nullptr);
      break;
    case Kind::Track: {
      auto& track = static_cast<TTrackBar&>(model);
      w = Create(TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS | TBS_BOTH, parent, nullptr);
      // The range is set before the position, because a track bar limits the position to its
      // current range.
      SendMessageW(w, TBM_SETRANGEMIN, FALSE, track.Min());
      SendMessageW(w, TBM_SETRANGEMAX, FALSE, track.Max());
      SendMessageW(w, TBM_SETPOS, TRUE, track.Position());
      break;
    }
    case Kind::Combo: {
      auto& combo = static_cast<TComboBox&>(model);
      w = Create(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, parent, nullptr);
      SendMessageW(w, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
      // The list is not sorted by the control, so an index in the window is the same index in the
      // board's Items.
      for (const std::u16string& item : combo.Items) SendMessageW(w, CB_ADDSTRING, 0, LPARAM(Wide(item)));
      break;
    }
    case Kind::Palette:
      // Only the three panel classes get the object pointer, since PanelProc reads it; the system
      // classes get null.
      w = Create(kPaletteClass, 0, parent, this);
      break;
    case Kind::Sign:
      w = Create(kSignClass, 0, parent, this);
      break;
    case Kind::Indicator:
      w = Create(kIndicatorClass, 0, parent, this);
      break;
  }
  // A control whose window could not be made gets no entry: Sync passes over it and WindowOf
  // answers null for it.
  if (w == nullptr) return;
  Entry entry{};
  entry.model = &model, entry.window = w, entry.kind = kind;
  entries_.push_back(entry);
}

Win32ToolBars::Entry* Win32ToolBars::Find(HWND window) {
  for (Entry& e : entries_)
    if (e.window == window) return &e;
  return nullptr;
}

HWND Win32ToolBars::WindowOf(const TControl& control) const {
  for (const Entry& e : entries_)
    if (e.model == &control) return e.window;
  return nullptr;
}

void Win32ToolBars::Sync() {
  for (Entry& e : entries_) {
    const TControl& m = *e.model;
    // A drop-down list's height is that of its list when open.
    const std::int32_t height = e.kind == Kind::Combo ? 200 : m.Height;
    const RECT place{m.Left, m.Top, m.Left + m.Width, m.Top + height};
    // The place is empty before the first Sync, so each window is positioned at least once and
    // afterwards only when its rectangle changes.
    if (!e.placed || !EqualRect(&*e.placed, &place)) {
      SetWindowPos(e.window, nullptr, m.Left, m.Top, m.Width, height, SWP_NOZORDER | SWP_NOACTIVATE);
      e.placed = place;
    }
    if (bool(IsWindowEnabled(e.window)) != m.Enabled) EnableWindow(e.window, m.Enabled);
    bool redraw = e.enabled != m.Enabled;
    e.enabled = m.Enabled;
    switch (e.kind) {
      case Kind::Button: {
        const auto& b = static_cast<const TSpeedButton&>(m);
        // An owner-drawn button does not know these states, so a change in one of them must cause
        // the repaint.
        redraw = redraw || e.down != b.Down() || e.glyph != b.GlyphVersion() || e.images != b.Images;
        e.down = b.Down();
        e.glyph = b.GlyphVersion();
        e.images = b.Images;
        break;
      }
      case Kind::Track: {
        const auto& t = static_cast<const TTrackBar&>(m);
        // Only a position that differs from the remembered one is sent. When the user drags to 7,
        // BarMessage has already stored 7, so nothing goes back unless the board settled on
        // another value.
        if (e.value != t.Position()) SendMessageW(e.window, TBM_SETPOS, TRUE, t.Position());
        e.value = t.Position();
        break;
      }
      case Kind::Combo: {
        const auto& c = static_cast<const TComboBox&>(m);
        if (e.value != c.ItemIndex()) SendMessageW(e.window, CB_SETCURSEL, c.ItemIndex(), 0);
        e.value = c.ItemIndex();
        break;
      }
      case Kind::Indicator: {
        const TColor32 color = static_cast<const TColorSelect&>(m).ColorValue;
        redraw = redraw || color != e.color;
        e.color = color;
        break;
      }
      case Kind::Palette:
      case Kind::Sign:
        break;
    }
    if (redraw) InvalidateRect(e.window, nullptr, TRUE);
    // The window's own style bit is read because IsWindowVisible also answers no when a parent is
    // hidden, which would repeat ShowWindow on each Sync.
    const bool shown = (GetWindowLongW(e.window, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != m.Visible) ShowWindow(e.window, m.Visible ? SW_SHOWNA : SW_HIDE);
  }
}

void Win32ToolBars::Click(TSpeedButton& button) {
  TfmPictavo& b = board_;
  // The group is tested before the single buttons. Both groups press the button down, but only
  // group 1 also tells the board of a tool change.
  if (button.GroupIndex == 1) {
    button.SetDown(true);
    b.DrawToolMouseClick(&button);
  } else if (button.GroupIndex == 2) {
    button.SetDown(true);
  } else if (&button == &b.sSBBold || &button == &b.sSBItalic || &button == &b.sSBUnderline) {
    // The button is flipped before the board is told, so the handler finds the new state.
    button.SetDown(!button.Down());
    b.TextAttrOnChange(&button);
  } else if (&button == &b.sSBPenColor || &button == &b.sSBBrushColor) {
    b.sSBPenColorClick(&button);
  } else if (&button == &b.sSBBrushStyle) {
    b.sSBBrushStyleClick(&button);
  } else if (&button == &b.sSBStampImage) {
    b.sSBStampImageClick(&button);
  } else if (&button == &b.sSBUndo) {
    b.sSBUndoClick(&button);
  } else if (&button == &b.sSBRedo) {
    b.sSBRedoClick(&button);
  } else if (&button == &b.sSBSave) {
    b.sSBSaveClick(&button);
  } else if (&button == &b.sSBCopy) {
    b.sSBCopyClick(&button);
  } else if (&button == &b.sSBClean) {
    b.sSBCleanClick(&button);
  }
}

// Returns true when the message is dealt with, and only then is result set; otherwise the caller
// goes on with its own handling.
bool Win32ToolBars::BarMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_PARENTNOTIFY:
      // A press on any control of the bar hides the hint until the mouse leaves it.
      if (LOWORD(wParam) == WM_LBUTTONDOWN || LOWORD(wParam) == WM_RBUTTONDOWN || LOWORD(wParam) == WM_MBUTTONDOWN) {
        hint_.Hide();
        // Marking the hovered control as pressed makes HoverTick keep the hint away; the message
        // itself still gets its default handling.
        pressed_ = hovered_;
      }
      return false;
    case WM_TIMER:
      if (wParam != kHoverTimer) return false;
      HoverTick();
      result = 0;
      return true;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      Entry* e = Find(item.hwndItem);
      if (e == nullptr || e->kind != Kind::Button) return false;
      DrawButton(item, static_cast<const TSpeedButton&>(*e->model));
      result = TRUE;
      return true;
    }
    case WM_COMMAND: {
      // Commands from menus and accelerators have a null lParam, which matches no entry.
      Entry* e = Find(reinterpret_cast<HWND>(lParam));
      if (e == nullptr) return false;
      // A second click soon after the first is a double click to an owner-drawn button:
      // it counts as a click of its own (undo twice undoes twice).
      if (e->kind == Kind::Button && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED)) {
        Click(static_cast<TSpeedButton&>(*e->model));
      } else if (e->kind == Kind::Combo && HIWORD(wParam) == CBN_SELCHANGE) {
        // CBN_SELCHANGE reports the user's choice and is not sent for CB_SETCURSEL, so Sync does
        // not come back through here. Storing the index first also keeps Sync from sending it
        // again.
        e->value = static_cast<std::int32_t>(SendMessageW(e->window, CB_GETCURSEL, 0, 0));
        board_.sCBFontName.SetItemIndex(*e->value);
        board_.TextAttrOnChange(&board_.sCBFontName);
        board_.SafeFocus(board_.iDrawArea);
      } else {
        return false;
      }
      result = 0;
      changed_();
      return true;
    }
    case WM_HSCROLL: {
      Entry* e = Find(reinterpret_cast<HWND>(lParam));
      if (e == nullptr || e->kind != Kind::Track) return false;
      // The position is asked of the control because wParam carries it only for some of the scroll
      // codes.
      e->value = static_cast<std::int32_t>(SendMessageW(e->window, TBM_GETPOS, 0, 0));
      static_cast<TTrackBar&>(*e->model).SetPosition(*e->value);
      // The focus moves only when the movement ends, not at each step of a drag.
      if (LOWORD(wParam) == TB_ENDTRACK) board_.SafeFocus(board_.iDrawArea);
      result = 0;
      changed_();
      return true;
    }
    default:
      return false;
  }
}

void Win32ToolBars::DrawButton(const DRAWITEMSTRUCT& item, const TSpeedButton& button) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  // A button looks pressed while it is latched down or held by the mouse, but only a latched one
  // gets the lighter face.
  const bool pressed = button.Down() || (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &r, GetSysColorBrush(pressed && button.Down() ? COLOR_3DLIGHT : COLOR_BTNFACE));
  if (pressed)
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  else if (!button.Flat)
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
  const TAlphaImageList* images = button.Images;
  const int shift = pressed ? 1 : 0;
  // The board's own glyph list is recognised by its address and drawn from the image list copy in
  // glyphs_. Other lists are drawn image by image from their bitmaps, with no separate look for a
  // disabled button.
  if (images == &board_.sAlphaImageList.List) {
    if (glyphs_ && button.ImageIndex >= 0) {
      // The glyph is centred and moves one pixel right and down when pressed: on a face 24 wide, a
      // glyph 16 wide starts at 4, or at 5 when pressed.
      const int x = (r.right - r.left - images->Width) / 2 + shift, y = (r.bottom - r.top - images->Height) / 2 + shift;
      ImageList_DrawEx(glyphs_.get(), button.ImageIndex, dc, x, y, 0, 0, CLR_NONE, GetSysColor(COLOR_BTNFACE),
                       button.Enabled ? ILD_TRANSPARENT : ILD_TRANSPARENT | ILD_BLEND50);
    }
  } else if (images != nullptr && button.ImageIndex >= 0 && button.ImageIndex < images->Count()) {
    const TBitmap32& image = images->Items[std::size_t(button.ImageIndex)];
    DrawImageOverFace(dc, image, (r.right - r.left - image.Width()) / 2 + shift,
                      (r.bottom - r.top - image.Height()) / 2 + shift);
  }
}

LRESULT Win32ToolBars::PanelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Entry* e = Find(window);
  // Messages sent during creation come before Add has stored the entry, so they get the default
  // handling; WM_NCCREATE needs that for the window to be made at all.
  if (e == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      // Each painter must call BeginPaint and EndPaint, which mark the area as drawn; without them
      // WM_PAINT would keep coming.
      if (e->kind == Kind::Palette)
        PaintPalette(window);
      else if (e->kind == Kind::Sign)
        PaintSign(window);
      else
        PaintIndicator(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const TMouseButton button = message == WM_RBUTTONDOWN   ? TMouseButton::mbRight
                                  : message == WM_MBUTTONDOWN ? TMouseButton::mbMiddle
                                                              : TMouseButton::mbLeft;
      const std::int32_t x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      if (e->kind == Kind::Palette) {
        board_.sColorsPanelMouseDown(button, {}, x, y);
        // Then the panel selects the cell under the mouse, which reports the change.
        board_.sColorsPanel.SetItemIndex(board_.sColorsPanel.CellAt(x, y));
      } else if (e->kind == Kind::Indicator) {
        board_.sCSInticatorMouseDown(button, {}, x, y);
      }
      changed_();
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void Win32ToolBars::PaintPalette(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  const TColorsPanel& panel = board_.sColorsPanel;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(panel.Colors.size()); ++i) {
    const TRect c = panel.CellRect(i);
    RECT r{c.Left, c.Top, c.Right, c.Bottom};
    // Each cell has a brush of its own, deleted right after use so that repeated painting does not
    // use up GDI objects.
    HBRUSH brush = CreateSolidBrush(ToColorRef(panel.Colors[std::size_t(i)]));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
  }
  EndPaint(window, &ps);
}

void Win32ToolBars::PaintIndicator(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  // BF_ADJUST shrinks r to the inside of the edge, so the colour below does not cover the border.
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  HBRUSH brush = CreateSolidBrush(ToColorRef(board_.sCSInticator.ColorValue));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  EndPaint(window, &ps);
}

// A red disc with a white exclamation mark.
void Win32ToolBars::PaintSign(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  HBRUSH red = CreateSolidBrush(RGB(0xD0, 0x30, 0x30));
  HGDIOBJ oldBrush = SelectObject(dc, red);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Ellipse(dc, r.left + 1, r.top + 1, r.right, r.bottom);
  const LONG cx = (r.left + r.right) / 2;
  // In a sign 20 by 20, cx is 10: the bar covers x 9 to 12 and y 4 to 11, the dot y 13 to 16,
  // which leaves a gap of two pixels.
  const RECT bar{cx - 1, r.top + 4, cx + 2, r.bottom - 9};
  const RECT dot{cx - 1, r.bottom - 7, cx + 2, r.bottom - 4};
  FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillRect(dc, &dot, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The old pen and brush go back first, as the red brush must not be deleted while it is
  // selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(red);
  EndPaint(window, &ps);
}

// Runs at each tick of the hover timer and decides whether a hint shows. hovered_ is the control
// under the mouse and hoverSince_ the time it was entered; pressed_ equals hovered_ once it has
// been pressed, which blocks the hint until the mouse moves to another control or away.
void Win32ToolBars::HoverTick() {
  POINT p;
  GetCursorPos(&p);
  Entry* e = nullptr;
  // The font list's own children count as the list.
  for (HWND w = WindowFromPoint(p); w != nullptr && e == nullptr; w = GetParent(w)) e = Find(w);
  // Leaving the controls, or reaching one that has no hint, forgets both the hover and the press,
  // so coming back starts the wait anew.
  if (e == nullptr || e->model->Hint.empty() || !IsWindowVisible(e->window)) {
    hint_.Hide();
    hovered_ = pressed_ = nullptr;
    return;
  }
  if (e->window != hovered_) {
    hint_.Hide();
    hovered_ = e->window;
    pressed_ = nullptr;
    hoverSince_ = GetTickCount();
    return;
  }
  // The sign bit of GetAsyncKeyState means the button is down now. Asking here also catches
  // presses of which the bar got no WM_PARENTNOTIFY.
  const bool held =
      GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0 || GetAsyncKeyState(VK_MBUTTON) < 0;
  if (held) pressed_ = hovered_;
  if (pressed_ == hovered_) {
    hint_.Hide();
    return;
  }
  // The 400 milliseconds stand if the system setting cannot be read.
  UINT hoverTime = 400;
  SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &hoverTime, 0);
  // The wait is checked only at ticks, so a hint due after 400 ms appears at the first tick from
  // then on. It is placed two thirds of the cursor height below the pointer: 21 pixels for a
  // cursor 32 high.
  if (!hint_.Shown() && GetTickCount() - hoverSince_ >= hoverTime)
    hint_.Show(e->model->Hint, {p.x, p.y + GetSystemMetrics(SM_CYCURSOR) * 2 / 3});
}
