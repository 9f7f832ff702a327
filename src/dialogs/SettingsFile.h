#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Files.h"

// The in-memory INI store over "Pictavo.ini". The whole file is read when the store is
// created; every read and write works on the memory copy; UpdateFile writes it all back.
//
// Format: "[Section]" lines open sections, "Key=Value" lines follow; blanks (codes <= 32)
// around names, keys and values are not part of them; blank lines are dropped; comments
// and other lines are kept where they stood. Sections and keys are matched without regard
// to letter case (Latin, Greek, Cyrillic) and keep the file's order; new ones are appended.
// A section that appears twice is merged into the first.
//
// Encoding: a file with a UTF-16 byte-order mark (LE or BE) is written back in it; every
// other file, and a new one, in the ANSI code page (a UTF-8 mark is honoured on reading
// only). When the store holds a character the ANSI code page cannot hold, the file is
// written as UTF-16 LE with a mark from then on, instead of losing the text.
//
// Names that would break the format: board sections are named after channels and users,
// which come from the network. A section name, key or value whose line would not read back
// as itself (a line break or another control character; for keys also '=', a leading '['
// or ';'; blanks at either end of a name or key) is kept in memory, so reads during this
// run see it, but is never written to the file: it can neither add keys nor open sections.
// Brackets inside a section name are harmless (a section line runs to its last ']').
class SettingsFile {
 public:
  enum class Encoding { Ansi, Utf16LE, Utf16BE };

  SettingsFile(std::u16string path, platform::FileStore& files, platform::AnsiCodePage& ansi);

  std::u16string ReadString(std::u16string_view section, std::u16string_view key, std::u16string_view def) const;
  // Decimal with an optional sign, or hexadecimal after "0x" or "$" (up to 8 digits, taken
  // as the 32 bits of the value). Anything else, or a decimal out of range, gives `def`.
  std::int32_t ReadInteger(std::u16string_view section, std::u16string_view key, std::int32_t def) const;
  // An integer (non-zero is true), or "true"/"false" in any case; anything else gives `def`.
  bool ReadBool(std::u16string_view section, std::u16string_view key, bool def) const;

  void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  void WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value);
  void WriteBool(std::u16string_view section, std::u16string_view key, bool value);  // "1" / "0"

  bool SectionExists(std::u16string_view section) const;
  bool ValueExists(std::u16string_view section, std::u16string_view key) const;
  std::vector<std::u16string> Sections() const;
  std::vector<std::u16string> Keys(std::u16string_view section) const;
  void EraseSection(std::u16string_view section);
  void DeleteKey(std::u16string_view section, std::u16string_view key);

  // Writes the whole store to the file, atomically. Throws Exception on failure; the file
  // on disk is then the one written last.
  void UpdateFile();

  const std::u16string& FileName() const { return path_; }
  Encoding FileEncoding() const { return encoding_; }

 private:
  struct Line {
    std::u16string key;    // empty for a kept comment or other line
    std::u16string value;  // the value, or the whole kept line
    bool isKey = true;
  };
  struct Section {
    std::u16string name;
    std::vector<Line> lines;
  };

  void Parse(std::u16string_view text);
  std::u16string Compose() const;
  const Line* FindKey(std::u16string_view section, std::u16string_view key) const;
  Section& SectionFor(std::u16string_view section);

  std::u16string path_;
  platform::FileStore& files_;
  platform::AnsiCodePage& ansi_;
  Encoding encoding_ = Encoding::Ansi;
  std::vector<Line> preamble_;  // lines before the first section
  std::vector<Section> sections_;
};

// folder + "\" (unless it already ends with "\") + "Pictavo.ini"; an empty folder gives
// "\Pictavo.ini", the root of the current drive.
std::u16string SettingsPathFor(std::u16string_view folder);
