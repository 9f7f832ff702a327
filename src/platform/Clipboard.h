#pragma once
#include "engine/Bitmap32.h"
#include "platform/HostWindows.h"

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's contents with a copy of the picture as a 32-bit bitmap in the
  // standard bitmap format (no palette), the window (0: none) holding the clipboard while
  // it does. Throws Exception when the clipboard cannot be had (another program holds it).
  virtual void SetBitmap(WindowHandle owner, const TBitmap32& picture) = 0;
};

}  // namespace platform
