#pragma once
#include "board/BoardWindows.h"
#include "dialogs/OptionsDialogView.h"
#include "engine/FontRasterizer.h"
#include "platform/AboutDialogView.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/HostWindows.h"
#include "platform/MessageBoxes.h"
#include "platform/ThreadHooks.h"
#include "platform/Timers.h"

// Everything the plug-in's lifecycle needs of the outside world: the Win32 layer gives the
// real one, tests a headless one.
struct PluginPlatform {
  platform::HostWindows& windows;
  platform::MessageBoxes& messages;
  platform::ThreadHooks& hooks;
  platform::FileStore& files;
  platform::AnsiCodePage& ansi;
  OptionsDialogView& optionsView;
  platform::AboutDialogView& aboutView;
  // The boards' windows and timers.
  BoardWindows& boardWindows;
  platform::Timers& timers;
  // Text for the drawing engine; none: the engine draws no text.
  FontRasterizer* fonts = nullptr;
};
