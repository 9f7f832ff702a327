#pragma once
#include <map>
#include <string>

#include "platform/CodePage.h"
#include "platform/Files.h"

// Files in memory. A failing write throws and leaves the file as it was, as the real
// atomic write promises.
class MemoryFileStore : public platform::FileStore {
 public:
  std::optional<std::string> ReadAll(const std::u16string& path) override;
  void WriteAllAtomic(const std::u16string& path, std::string_view bytes) override;

  std::map<std::u16string, std::string> files;
  bool failReads = false;
  bool failWrites = false;
  int writes = 0;
};

// ISO 8859-1 as the ANSI code page: every unit below 256 fits, as one byte.
class Latin1CodePage : public platform::AnsiCodePage {
 public:
  std::optional<std::string> ToAnsi(std::u16string_view text) override;
  std::u16string FromAnsi(std::string_view bytes) override;
};
