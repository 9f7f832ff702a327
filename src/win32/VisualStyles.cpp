#include "win32/VisualStyles.h"

#include "win32/OwnModule.h"

namespace {

// The manifest's resource id: not 1 or 2, which the loader would apply by itself.
constexpr WORD kManifestId = 3;

// Made on first use, released when the library unloads.
class PluginContext {
 public:
  HANDLE Get() {
    if (!tried_) {
      tried_ = true;
      ACTCTXW context{};
      context.cbSize = sizeof context;
      context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
      context.hModule = OwnModule();
      context.lpResourceName = MAKEINTRESOURCEW(kManifestId);
      handle_ = CreateActCtxW(&context);
    }
    return handle_;
  }
  ~PluginContext() {
    if (handle_ != INVALID_HANDLE_VALUE) ReleaseActCtx(handle_);
  }

 private:
  bool tried_ = false;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

PluginContext pluginContext;

}  // namespace

VisualStylesScope::VisualStylesScope() {
  HANDLE context = pluginContext.Get();
  if (context != INVALID_HANDLE_VALUE) active_ = ActivateActCtx(context, &cookie_) != FALSE;
}

VisualStylesScope::~VisualStylesScope() {
  if (active_) DeactivateActCtx(0, cookie_);
}
