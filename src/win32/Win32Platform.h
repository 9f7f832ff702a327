#pragma once
#include "platform/Platform.h"

// The real platform: host windows, message boxes, thread hooks, files, the ANSI code page
// and the options dialog of Windows.
platform::Platform& Win32Platform();
