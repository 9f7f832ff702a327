#pragma once
// The headless platform for the plug-in's tests; it exists in the native build only.
#ifndef PICTAVO_WIN32

#include "headless/HeadlessAboutDialogView.h"
#include "headless/HeadlessBoardWindows.h"
#include "headless/HeadlessMessageBoxes.h"
#include "headless/HeadlessSettings.h"
#include "headless/HeadlessThreadHooks.h"
#include "headless/HeadlessTimers.h"
#include "headless/HeadlessWindows.h"
#include "shell/PluginPlatform.h"

// Every part of the platform within the tests' reach.
struct HeadlessPlatform {
  HeadlessWindows windows;
  HeadlessMessageBoxes messages;
  HeadlessThreadHooks hooks;
  HeadlessFileStore files;
  HeadlessAnsiCodePage ansi;
  HeadlessOptionsDialogView optionsView;
  HeadlessAboutDialogView aboutView;
  HeadlessBoardWindows boardWindows{windows};
  HeadlessTimers timers;
  PluginPlatform platform{windows, messages, hooks, files, ansi, optionsView, aboutView, boardWindows, timers};
};

#endif
