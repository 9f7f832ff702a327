#include "win32/Win32MessageBoxes.h"

#include <windows.h>

#include "win32/WideText.h"

void Win32MessageBoxes::ShowMessage(const std::u16string& text) {
  // No owner: the plug-in may have none yet; MB_TASKMODAL disables the thread's windows.
  MessageBoxW(nullptr, Wide(text), L"Pictavo", MB_OK | MB_TASKMODAL);
}

bool Win32MessageBoxes::Confirm(platform::WindowHandle owner, const std::u16string& text,
                                const std::u16string& caption) {
  const UINT style = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | (owner == 0 ? MB_TASKMODAL : 0);
  return MessageBoxW(reinterpret_cast<HWND>(owner), Wide(text), Wide(caption), style) == IDYES;
}
