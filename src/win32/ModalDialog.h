#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Pieces shared by the plug-in's modal dialogs, which are built at run time in exact pixels.

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// A regular font of the given name and height in pixels (negative: the character height).
UniqueFont MakeFont(const std::u16string& name, int height);

// The thread's other windows are disabled while a dialog runs, as a modal form does.
class ThreadWindowsDisabled {
 public:
  ThreadWindowsDisabled();
  ~ThreadWindowsDisabled() { Restore(); }
  ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
  ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;
  // Enables them again; called before the dialog goes, so activation returns to them.
  void Restore();

 private:
  static BOOL CALLBACK Collect(HWND window, LPARAM list);
  std::vector<HWND> windows_;
};

// An in-memory dialog template without items: the controls are created in exact pixels on
// WM_INITDIALOG, which dialog units could not give. The style should hold DS_SETFONT.
std::vector<WORD> EmptyDialogTemplate(DWORD style, DWORD exStyle, const std::u16string& caption,
                                      const std::u16string& fontName);

// Sizes the dialog to the client size and centres it on the screen.
void CenterOnScreen(HWND dialog, int clientWidth, int clientHeight);

// A modal dialog run from an in-memory template. RunModal disables the thread's other
// windows, runs the dialog's modal loop and returns when the dialog has ended; one dialog
// procedure carries the dialog's messages to the object's two methods, and nothing it
// throws leaves that procedure.
class ModalDialog {
 public:
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

 protected:
  ModalDialog() = default;
  ~ModalDialog() = default;

  // Throws Exception with `failure` when the dialog cannot be created.
  void RunModal(const std::vector<WORD>& dialogTemplate, std::u16string_view failure);
  // WM_INITDIALOG: places the dialog, builds its controls and sets the focus.
  virtual void InitDialog(HWND dialog) = 0;
  // Every later message, answered as a dialog procedure answers it.
  virtual INT_PTR DialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;

  // True the first time only: a dialog closes once, whichever way asks first (a button,
  // then the WM_CLOSE that may follow it).
  bool FirstClose() { return !std::exchange(closed_, true); }
  // Enables the thread's windows again before the dialog goes, so activation returns to
  // them, and ends the modal loop with result.
  void EndModal(HWND dialog, INT_PTR result);

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  ThreadWindowsDisabled* disabled_ = nullptr;  // while RunModal runs
  bool closed_ = false;
};
