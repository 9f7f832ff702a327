#pragma once
#include <windows.h>

#include <string>

#include "platform/AboutDialogView.h"

// "1.0.0 (Build 1)" from the fixed file version of the module's version resource; empty
// when the module has none or it cannot be read.
std::u16string ModuleVersionText(HMODULE module);
// The version text of the plug-in's own module.
std::u16string GetVersionText();

// The about dialog as a modal "#32770" dialog, shown by a thread timer after the call.
platform::AboutDialogView& Win32AboutDialogView();
