// Any settings file reads; what it writes reads back to the same text when written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialogs/SettingsFile.h"
#include "support/FakeSettingsPlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryFileStore files;
  Latin1CodePage ansi;
  const std::u16string path = u"C:\\p\\Pictavo.ini";
  files.files[path] = std::string(reinterpret_cast<const char*>(data), size);
  std::string first;
  {
    SettingsFile settings(path, files, ansi);
    settings.WriteString(u"GeneralSettings", u"PaintChannel", u"pictavo");
    settings.UpdateFile();
    first = files.files[path];
  }
  SettingsFile again(path, files, ansi);
  again.UpdateFile();
  if (files.files[path] != first) std::abort();
  return 0;
}
