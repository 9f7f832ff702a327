#pragma once
#include <cstdint>

namespace platform {

using HookHandle = std::uintptr_t;  // 0 is no hook

// The two message hooks on the calling thread, with the plug-in's own module as the hook
// module. The hook procedures themselves belong to the platform layer.
class ThreadHooks {
 public:
  enum class Kind { CallWndProc, GetMessage };

  virtual ~ThreadHooks() = default;
  // The new hook, or 0 when the system refused it.
  virtual HookHandle Install(Kind kind) = 0;
  // Whether the hook is gone.
  virtual bool Remove(HookHandle hook) = 0;
};

}  // namespace platform
