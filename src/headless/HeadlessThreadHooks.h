#pragma once
#include <set>

#include "platform/ThreadHooks.h"

// Hooks as handles only; tests may make installing fail, or removing a given hook.
class HeadlessThreadHooks : public platform::ThreadHooks {
 public:
  platform::HookHandle Install(Kind kind) override {
    if (refuseInstall) return 0;
    const platform::HookHandle hook = next++;
    installed.insert(hook);
    return hook;
  }
  bool Remove(platform::HookHandle hook) override {
    if (stuck.contains(hook)) return false;
    return installed.erase(hook) == 1;
  }

  bool refuseInstall = false;
  std::set<platform::HookHandle> stuck;  // their removal fails
  std::set<platform::HookHandle> installed;

 private:
  platform::HookHandle next = 0x7000;
};
