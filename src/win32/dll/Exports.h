/*
 * Declares the entry points a host calls, with C linkage and export set here, so the source
 * defining them must include this header to get both.
 */
#pragma once
#include <cstdint>

#include "shell/HostCalls.h"

// The library's boundary: six stdcall functions over plain data, exported undecorated
// (-Wl,--kill-at) from "Pictavo.dll.plplug".
#define PICTAVO_EXPORT extern "C" __declspec(dllexport)

PICTAVO_EXPORT std::int32_t __stdcall PluginStart(std::int32_t pluginId, HostProcessFn hostProcess,
                                                  HostGetDataFn hostGetData);
PICTAVO_EXPORT void __stdcall PluginStop();
PICTAVO_EXPORT void __stdcall PluginProcess(std::int32_t code, const void* buffer, std::int32_t size);
// The ignored numbers must stay: a stdcall function pops its own arguments, so caller and callee
// have to agree on their size.
PICTAVO_EXPORT std::int32_t __stdcall PluginGetData(std::int32_t code, std::int32_t ignored1, std::int32_t ignored2,
                                                    void* buffer, std::int32_t size);
PICTAVO_EXPORT void __stdcall PluginShowOptions();
PICTAVO_EXPORT void __stdcall PluginShowAbout();
