/*
 * Assembles the Windows implementations into one PluginPlatform, made on the first call and shared
 * by later ones.
 */
#include "win32/Win32Platform.h"

#include <memory>

#include "win32/AboutDialog.h"
#include "win32/GdiFontRasterizer.h"
#include "win32/Win32BoardTimers.h"
#include "win32/Win32BoardWindow.h"
#include "win32/Win32HostWindows.h"
#include "win32/Win32MessageBoxes.h"
#include "win32/Win32Settings.h"
#include "win32/Win32ThreadHooks.h"

namespace {
// Without a memory DC there is no text, and the boards draw everything else.
FontRasterizer* GdiText() {
  // The result of the first try is kept, even a failure: after an exception this returns null from
  // then on and does not try again.
  static std::unique_ptr<GdiFontRasterizer> fonts = [] {
    try {
      return std::make_unique<GdiFontRasterizer>();
    } catch (...) {
      return std::unique_ptr<GdiFontRasterizer>();
    }
  }();
  return fonts.get();
}
}  // namespace

PluginPlatform& Win32Platform() {
  // These stand before platform because it is built from them; statics are destroyed in reverse
  // order, so they also outlast it.
  static Win32HostWindows windows;
  static Win32MessageBoxes messages;
  static Win32ThreadHooks hooks;
  static Win32BoardWindows boardWindows;
  static Win32BoardTimers timers;
  static PluginPlatform platform{windows,
                                 messages,
                                 hooks,
                                 Win32FileStore(),
                                 Win32AnsiCodePage(),
                                 Win32OptionsDialogView(),
                                 Win32AboutDialogView(),
                                 boardWindows,
                                 timers,
                                 GdiText()};
  return platform;
}
