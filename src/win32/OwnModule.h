#pragma once
#include <windows.h>

// The module this code is linked into: the plug-in's DLL (or a test program).
HMODULE OwnModule();
