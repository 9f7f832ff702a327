#pragma once
#include "platform/Clipboard.h"

// CF_BITMAP holding a 32-bit top-down DIB section, as the picture's rows lie; no palette.
class Win32Clipboard : public platform::Clipboard {
 public:
  void SetBitmap(platform::WindowHandle owner, const TBitmap32& picture) override;
};
