#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>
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
