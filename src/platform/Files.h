#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whole-file access for the settings store. Paths are Windows paths (backslashes).
class FileStore {
 public:
  virtual ~FileStore() = default;
  // The file's bytes; nothing when the file (or its folder) does not exist. A file that
  // exists but cannot be read throws Exception: starting empty would overwrite it later.
  virtual std::optional<std::string> ReadAll(const std::u16string& path) = 0;
  // Replaces the file with `bytes` so that it holds either the old or the new content,
  // never a part: a temporary file in the same folder, flushed, then moved over the old one.
  // Throws Exception on failure; the old file is then unchanged.
  virtual void WriteAllAtomic(const std::u16string& path, std::string_view bytes) = 0;
};

}  // namespace platform
