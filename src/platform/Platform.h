#pragma once
#include "board/BoardServices.h"
#include "platform/AboutDialogView.h"
#include "platform/BoardWindows.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/FontRasterizer.h"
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
  AboutDialogView& aboutView;
  // The boards' windows and timers.
  BoardWindows& boardWindows;
  BoardTimers& timers;
  // Text for the drawing engine; none: the engine draws no text.
  FontRasterizer* fonts = nullptr;
};

}  // namespace platform
