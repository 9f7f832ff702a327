#pragma once
#include <windows.h>

// While one exists, windows and dialogs created on this thread get common controls 6
// (visual styles), through an activation context made from the plug-in's own manifest
// resource; the host's windows and its process-wide context stay as they are.
class VisualStylesScope {
 public:
  VisualStylesScope();
  ~VisualStylesScope();
  VisualStylesScope(const VisualStylesScope&) = delete;
  VisualStylesScope& operator=(const VisualStylesScope&) = delete;

  bool Active() const { return active_; }

 private:
  ULONG_PTR cookie_ = 0;
  bool active_ = false;
};
