#pragma once
#include "shell/Plugin.h"

// The plug-in of this library over the real platform, created on first use (the library's
// load touches nothing) and living as long as the library.
Plugin& ThePlugin();
