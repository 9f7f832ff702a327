#include "win32/PluginInstance.h"

#include "win32/Win32Platform.h"

Plugin& ThePlugin() {
  static Plugin plugin(Win32Platform());
  return plugin;
}
