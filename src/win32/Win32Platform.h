#pragma once
#include "shell/PluginPlatform.h"

// The real platform: host windows, message boxes, thread hooks, files, the ANSI code page
// and the options dialog of Windows.
PluginPlatform& Win32Platform();
