#pragma once
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/HostWindows.h"
#include "platform/MessageBoxes.h"
#include "platform/OptionsDialogView.h"
#include "platform/ThreadHooks.h"

namespace platform {

// Everything the plug-in's lifecycle needs of the outside world: the Win32 layer gives the
// real one, tests a headless one.
struct Platform {
  HostWindows& windows;
  MessageBoxes& messages;
  ThreadHooks& hooks;
  FileStore& files;
  AnsiCodePage& ansi;
  OptionsDialogView& optionsView;
};

}  // namespace platform
