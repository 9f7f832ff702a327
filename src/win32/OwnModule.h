#pragma once
#include <windows.h>

// The module this code is linked into: the plug-in's DLL (or a test program).
HMODULE OwnModule();

// Registers a window class of this module, after taking away one an earlier load of the
// library left behind (it would point into code that is gone). background: a system
// colour index, or -1 for none.
void RegisterOwnClass(const wchar_t* name, WNDPROC proc, UINT style = 0, LPCWSTR cursor = IDC_ARROW,
                      int background = COLOR_BTNFACE);
