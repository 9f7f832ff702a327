#include "win32/Win32Platform.h"

#include "win32/Win32HostWindows.h"
#include "win32/Win32MessageBoxes.h"
#include "win32/Win32Settings.h"
#include "win32/Win32ThreadHooks.h"

platform::Platform& Win32Platform() {
  static Win32HostWindows windows;
  static Win32MessageBoxes messages;
  static Win32ThreadHooks hooks;
  static platform::Platform platform{windows,          messages,           hooks, Win32FileStore(),
                                     Win32AnsiCodePage(), Win32OptionsDialogView()};
  return platform;
}
