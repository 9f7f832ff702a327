#pragma once
#include "board/BoardServices.h"

class SettingsFile;

// The board preferences kept in the plug-in's settings file.
class SettingsFileBoardSettings : public BoardSettings {
 public:
  explicit SettingsFileBoardSettings(SettingsFile& file) : file_(file) {}

  std::int32_t ReadInteger(std::u16string_view section, std::u16string_view key, std::int32_t def) override;
  bool ReadBool(std::u16string_view section, std::u16string_view key, bool def) override;
  void WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value) override;
  void WriteBool(std::u16string_view section, std::u16string_view key, bool value) override;
  void UpdateFile() override;
  // From now on the boards' saves stay in memory: whoever holds them writes the file once
  // (at stop, after freeing every board), so a file that cannot be written is one failure.
  void HoldWrites() { holdWrites_ = true; }

 private:
  SettingsFile& file_;
  bool holdWrites_ = false;
};
