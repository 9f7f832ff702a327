#pragma once
#include <optional>
#include <string>

#include "platform/HostWindows.h"

namespace platform {

// What a save dialog offers: the filter as "Description|pattern" pairs joined by '|'
// ("Bitmaps (*.bmp)|*.bmp"), and the extension (without the dot) a name typed without
// one gets.
struct SaveDialogOptions {
  std::u16string Filter;
  std::u16string DefaultExtension;
};

// The common file dialogs; tests answer them instead of blocking.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The file chosen in a modal save dialog owned by the window (0: none); nothing when it
  // is cancelled.
  virtual std::optional<std::u16string> ChooseSaveFile(WindowHandle owner, const SaveDialogOptions& options) = 0;
};

// The name with the default extension added when its last part has none, as the dialog
// does with a name typed without one.
inline std::u16string WithDefaultExtension(const std::u16string& path, const std::u16string& extension) {
  const std::size_t name = path.find_last_of(u"\\/:");
  const std::size_t dot = path.find_last_of(u'.');
  if (extension.empty() || (dot != std::u16string::npos && (name == std::u16string::npos || dot > name))) return path;
  return path + u"." + extension;
}

}  // namespace platform
