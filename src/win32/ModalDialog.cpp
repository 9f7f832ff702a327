/*
 * Runs a dialog from a template built in memory while the thread's other windows are disabled.
 * RunModal passes the object through the dialog's creation parameter, and DialogProc stores it in
 * the window and hands it each later message. EndModal enables the windows and ends the loop,
 * after which RunModal returns.
 */
#include "win32/ModalDialog.h"

#include "engine/Exception.h"
#include "win32/FloatControl.h"
#include "win32/OwnModule.h"
#include "win32/VisualStyles.h"
#include "win32/WideText.h"

UniqueFont MakeFont(const std::u16string& name, int height) {
  return UniqueFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(name)));
}

// Must run before the dialog exists, or the dialog could be disabled along with the rest.
ThreadWindowsDisabled::ThreadWindowsDisabled() {
  EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(&windows_));
}

// Emptying the list makes a second call do nothing: EndModal restores first, the destructor again.
// A window may have been destroyed meanwhile, hence the check.
void ThreadWindowsDisabled::Restore() {
  for (HWND window : windows_)
    if (IsWindow(window)) EnableWindow(window, TRUE);
  windows_.clear();
}

BOOL CALLBACK ThreadWindowsDisabled::Collect(HWND window, LPARAM list) {
  FloatControlScope floatControl;
  try {
    // A window that was already disabled is not recorded, so Restore leaves it disabled.
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
      // Recorded before it is disabled: if push_back throws, no window stays disabled without
      // being listed.
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
      EnableWindow(window, FALSE);
    }
    return TRUE;
  } catch (...) {
    return FALSE;  // nothing may unwind into user32
  }
}

// Lays out a DLGTEMPLATE as 16-bit words: the fixed header, then menu, class, caption and font.
// The font fields are written whatever the style, and Windows reads them only with DS_SETFONT.
std::vector<WORD> EmptyDialogTemplate(DWORD style, DWORD exStyle, const std::u16string& caption,
                                      const std::u16string& fontName) {
  std::vector<WORD> t;
  const auto dword = [&t](DWORD value) {
    t.push_back(LOWORD(value));
    t.push_back(HIWORD(value));
  };
  const auto text = [&t](const std::u16string& s) {
    for (char16_t c : s) t.push_back(c);
    t.push_back(0);
  };
  dword(style);
  dword(exStyle);
  for (WORD word : {0, 0, 0, 100, 50}) t.push_back(word);  // no items; x, y, cx, cy set later
  t.push_back(0);                                          // no menu
  t.push_back(0);                                          // the standard class
  text(caption);
  t.push_back(8);  // points, replaced by the form's font in pixels
  text(fontName);
  return t;
}

void CenterOnScreen(HWND dialog, int clientWidth, int clientHeight) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE));
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ModalDialog::RunModal(const std::vector<WORD>& dialogTemplate, std::u16string_view failure) {
  ThreadWindowsDisabled disabled;
  disabled_ = &disabled;
  // Reset so that the same object can be run again.
  closed_ = false;
  const VisualStylesScope styles;
  const INT_PTR result = DialogBoxIndirectParamW(OwnModule(), reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                                                 nullptr, &DialogProc, reinterpret_cast<LPARAM>(this));
  disabled_ = nullptr;
  if (result == -1) throw Exception(std::u16string(failure));
}

void ModalDialog::EndModal(HWND dialog, INT_PTR result) {
  if (disabled_) disabled_->Restore();
  EndDialog(dialog, result);
}

INT_PTR CALLBACK ModalDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  FloatControlScope floatControl;
  try {
    if (message == WM_INITDIALOG) {
      auto* self = reinterpret_cast<ModalDialog*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      self->InitDialog(dialog);
      return FALSE;  // the focus is set by InitDialog
    }
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is stored yet; they
    // get the default handling.
    auto* self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self ? self->DialogMessage(dialog, message, wParam, lParam) : FALSE;
  } catch (...) {
    return FALSE;
  }
}
