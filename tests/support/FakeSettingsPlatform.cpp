/*
 * In-memory files whose failures a test switches on by flag, and a code page that maps units and
 * bytes one to one.
 */
#include "support/FakeSettingsPlatform.h"

#include "engine/Exception.h"

std::optional<std::string> MemoryFileStore::ReadAll(const std::u16string& path) {
  if (failReads) throw Exception(u"cannot read " + path);
  const auto file = files.find(path);
  if (file == files.end()) return std::nullopt;
  return file->second;
}

void MemoryFileStore::WriteAllAtomic(const std::u16string& path, std::string_view bytes) {
  // Thrown before files or writes is touched, so a failed write isn't counted.
  if (failWrites) throw Exception(u"disk full: " + path);
  files[path] = std::string(bytes);
  ++writes;
}

std::optional<std::string> Latin1CodePage::ToAnsi(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    // One unit above 0xFF fails the whole text.
    if (c > 0xFF) return std::nullopt;
    bytes += char(c);
  }
  return bytes;
}

std::u16string Latin1CodePage::FromAnsi(std::string_view bytes) {
  std::u16string text;
  // Without the unsigned step, a signed char 0xE9 would widen to 0xFFE9.
  for (char b : bytes) text += char16_t(static_cast<unsigned char>(b));
  return text;
}
