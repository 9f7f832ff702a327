#pragma once
#include "dialogs/OptionsDialogView.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

// Files through CreateFileW; the atomic write goes through a unique temporary file in the
// target's folder, FlushFileBuffers and MoveFileExW(MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH).
platform::FileStore& Win32FileStore();
// CP_ACP through WideCharToMultiByte with WC_NO_BEST_FIT_CHARS; a text that does not
// convert back unchanged does not fit.
platform::AnsiCodePage& Win32AnsiCodePage();
// A real modal dialog (DialogBoxIndirectParamW, class "#32770", no owner) with the control
// ids of OptionsDialogIds (dialogs/Options.h). While it runs, the thread's other top-level
// windows are disabled, as for any modal form, so the host cannot stop the plug-in under it.
OptionsDialogView& Win32OptionsDialogView();
