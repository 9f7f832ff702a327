#pragma once
#include "platform/FileDialogs.h"

// The common save dialog (GetSaveFileNameW, Explorer style), modal to the owner's
// top-level window.
class Win32FileDialogs : public platform::FileDialogs {
 public:
  std::optional<std::u16string> ChooseSaveFile(platform::WindowHandle owner,
                                               const platform::SaveDialogOptions& options) override;
};
