// Any settings file reads; what it writes reads back to the same text when written again.
// The input's first line is a name from the network (ISO 8859-1), the rest the file. The
// name's boards, a channel's and a private conversation's, save their preferences: each
// reads back from the file written, as long as its section name can be written at all;
// and no other section of the file changes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "dialogs/SettingsFile.h"
#include "dialogs/SettingsText.h"
#include "protocol/PaintMessage.h"
#include "shell/SettingsFileBoardSettings.h"
#include "support/FakeSettingsPlatform.h"

namespace {

// A few of a board's preferences, integers and booleans as the board writes them.
void SavePreferences(BoardSettings& settings, std::u16string_view section, std::int32_t seed) {
  settings.WriteInteger(section, u"ChatWindowHeight", seed);
  settings.WriteInteger(section, u"PenTextureColor", -seed * 65537);
  settings.WriteBool(section, u"FontBold", seed % 2 != 0);
  settings.UpdateFile();
}

bool Restored(BoardSettings& settings, std::u16string_view section, std::int32_t seed) {
  return settings.ReadInteger(section, u"ChatWindowHeight", 0) == seed &&
         settings.ReadInteger(section, u"PenTextureColor", 0) == -seed * 65537 &&
         settings.ReadBool(section, u"FontBold", seed % 2 == 0) == (seed % 2 != 0);
}

bool Writable(std::u16string_view name) {
  for (const char16_t c : name)
    if (c < 32) return false;
  return TrimBlanks(name).size() == name.size();
}

// Whether a key line of the file is written back: the store drops names and values that
// would not read back as themselves.
bool Kept(const std::u16string& section, const std::u16string& key, const std::u16string& value) {
  if (!Writable(section) || !Writable(key) || key.find(u'=') != key.npos) return false;
  if (!key.empty() && (key.front() == u'[' || key.front() == u';')) return false;
  return value.find_first_of(std::u16string_view(u"\r\n\0", 3)) == value.npos;
}

using Values = std::map<std::pair<std::u16string, std::u16string>, std::u16string>;

// Every value of the store, by section and key; the first of duplicates, as reads find it.
Values AllValues(const SettingsFile& settings, std::u16string_view skip1, std::u16string_view skip2) {
  Values values;
  for (const std::u16string& section : settings.Sections()) {
    if (SameSettingsName(section, skip1) || SameSettingsName(section, skip2)) continue;
    for (const std::u16string& key : settings.Keys(section))
      values.emplace(std::make_pair(section, key), settings.ReadString(section, key, u""));
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = std::min(input.find('\n'), input.size());
  MemoryFileStore files;
  Latin1CodePage ansi;
  const std::u16string path = u"C:\\p\\Pictavo.ini";
  files.files[path] = input.substr(std::min(newline + 1, input.size()));
  const std::u16string name = ansi.FromAnsi(input.substr(0, newline));
  const std::u16string channel = ChannelBoardKey(name), conversation = PrivateBoardKey(name);

  std::string first;
  Values before;
  {
    SettingsFile settings(path, files, ansi);
    before = AllValues(settings, channel, conversation);
    settings.WriteString(u"GeneralSettings", u"PaintChannel", u"pictavo");
    SettingsFileBoardSettings boards(settings);
    SavePreferences(boards, channel, 17);
    SavePreferences(boards, conversation, 42);
    first = files.files[path];
  }
  SettingsFile again(path, files, ansi);
  SettingsFileBoardSettings boards(again);
  if (channel == conversation) std::abort();
  if (Writable(channel) && !Restored(boards, channel, 17)) std::abort();
  if (Writable(conversation) && !Restored(boards, conversation, 42)) std::abort();
  // Every other value the file held reads back as it was.
  for (const auto& [where, value] : before) {
    if (!Kept(where.first, where.second, value)) continue;
    if (SameSettingsName(where.first, u"GeneralSettings") && SameSettingsName(where.second, u"PaintChannel")) continue;
    if (!again.ValueExists(where.first, where.second) || again.ReadString(where.first, where.second, u"") != value)
      std::abort();
  }
  again.UpdateFile();
  if (files.files[path] != first) std::abort();
  return 0;
}
