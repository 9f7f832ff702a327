// The plug-in's exported entry points. Nothing may leave them into the host: the plug-in
// catches its own failures, and whatever else escapes ends here.
#include "win32/dll/Exports.h"

#include "win32/FloatControl.h"
#include "win32/PluginInstance.h"

// The scope object stands outside the try, so it lasts through the call and the catch until the
// function returns. The host gets 0 when an exception ends the start.
std::int32_t __stdcall PluginStart(std::int32_t pluginId, HostProcessFn hostProcess, HostGetDataFn hostGetData) {
  FloatControlScope floatControl;
  try {
    return ThePlugin().PluginStart(pluginId, hostProcess, hostGetData);
  } catch (...) {
    return 0;
  }
}

void __stdcall PluginStop() {
  FloatControlScope floatControl;
  try {
    ThePlugin().PluginStop();
  } catch (...) {
  }
}

// With no return value there is nothing to tell the host: an exception drops the rest of this
// message's handling.
void __stdcall PluginProcess(std::int32_t code, const void* buffer, std::int32_t size) {
  FloatControlScope floatControl;
  try {
    ThePlugin().PluginProcess(code, buffer, size);
  } catch (...) {
  }
}

// Asked of the class and not of ThePlugin(), so this call itself needs no instance. An exception
// answers 0.
std::int32_t __stdcall PluginGetData(std::int32_t code, std::int32_t, std::int32_t, void* buffer, std::int32_t size) {
  FloatControlScope floatControl;
  try {
    return Plugin::PluginGetData(code, buffer, size);
  } catch (...) {
    return 0;
  }
}

void __stdcall PluginShowOptions() {
  FloatControlScope floatControl;
  try {
    ThePlugin().PluginShowOptions();
  } catch (...) {
  }
}

void __stdcall PluginShowAbout() {
  FloatControlScope floatControl;
  try {
    ThePlugin().PluginShowAbout();
  } catch (...) {
  }
}
