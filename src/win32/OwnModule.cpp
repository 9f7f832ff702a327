/*
 * Finds the module by the address of one of its own functions, so the answer is right in a DLL as
 * well as in a program.
 */
#include "win32/OwnModule.h"

HMODULE OwnModule() {
  HMODULE module = nullptr;
  // The reference count stays unchanged, so callers have nothing to free.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

void RegisterOwnClass(const wchar_t* name, WNDPROC proc, UINT style, LPCWSTR cursor, int background) {
  WNDCLASSW wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = OwnModule();
  wc.hCursor = ::LoadCursorW(nullptr, cursor);
  wc.hbrBackground = background < 0 ? nullptr : GetSysColorBrush(background);
  wc.lpszClassName = name;
  UnregisterClassW(name, OwnModule());
  RegisterClassW(&wc);
}
