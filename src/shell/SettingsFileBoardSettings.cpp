/*
 * Passes the boards' preference reads and writes straight to the settings file object, and lets
 * its UpdateFile through only until writes are held.
 */
#include "shell/SettingsFileBoardSettings.h"

#include "dialogs/SettingsFile.h"

std::int32_t SettingsFileBoardSettings::ReadInteger(std::u16string_view section, std::u16string_view key,
                                                    std::int32_t def) {
  return file_.ReadInteger(section, key, def);
}

bool SettingsFileBoardSettings::ReadBool(std::u16string_view section, std::u16string_view key, bool def) {
  return file_.ReadBool(section, key, def);
}

void SettingsFileBoardSettings::WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value) {
  file_.WriteInteger(section, key, value);
}

void SettingsFileBoardSettings::WriteBool(std::u16string_view section, std::u16string_view key, bool value) {
  file_.WriteBool(section, key, value);
}

void SettingsFileBoardSettings::UpdateFile() {
  // While held, earlier WriteInteger and WriteBool values have already reached file_; nothing here
  // lifts the hold.
  if (!holdWrites_) file_.UpdateFile();
}
