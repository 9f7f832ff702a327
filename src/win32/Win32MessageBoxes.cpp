#include "win32/Win32MessageBoxes.h"

#include <windows.h>

#include "win32/WideText.h"

void Win32MessageBoxes::ShowMessage(const std::u16string& text) {
  // No owner: the plug-in may have none yet; MB_TASKMODAL disables the thread's windows.
  MessageBoxW(nullptr, Wide(text), L"Pictavo", MB_OK | MB_TASKMODAL);
}
