/*
 * Holds an INI file as an ordered list of sections with their lines, read once in the constructor
 * and written back whole by UpdateFile. Parse turns decoded text into lines and Compose turns them
 * back into text, leaving out names and entries that would upset the format. Lookups of a value go
 * through FindKey and additions through SectionFor, which keeps section names unique under
 * SameSettingsName. The typed readers and writers are thin layers over the stored text.
 */
#include "dialogs/SettingsFile.h"

#include <algorithm>
#include <optional>

#include "dialogs/SettingsText.h"
#include "engine/TextCodec.h"

namespace {

bool HasControlChar(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 32; });
}

bool HasOuterBlanks(std::u16string_view text) {
  return TrimBlanks(text).size() != text.size();
}

// Whether "[" + name + "]" reads back as the section `name`.
bool SectionNameWritable(std::u16string_view name) {
  // An empty name passes: it is written as "[]", which Parse reads back as the section with the
  // empty name.
  return !HasControlChar(name) && !HasOuterBlanks(name);
}

// Whether key + "=" + value reads back as that key with that value.
bool EntryWritable(std::u16string_view key, std::u16string_view value) {
  // Parse splits at the first '=', so key "a=b" with value "c" would come back as key "a" with
  // value "b=c".
  if (HasControlChar(key) || HasOuterBlanks(key) || key.find(u'=') != key.npos) return false;
  // Key "[a" with value "b]" would give the line "[a=b]", which opens a section; a leading ';'
  // would turn the entry into a comment.
  if (!key.empty() && (key.front() == u'[' || key.front() == u';')) return false;
  return value.find_first_of(u"\r\n") == value.npos && value.find(u'\0') == value.npos;
}

}  // namespace

std::u16string SettingsPathFor(std::u16string_view folder) {
  std::u16string path(folder);
  if (!path.ends_with(u'\\')) path += u'\\';
  return path + u"Pictavo.ini";
}

SettingsFile::SettingsFile(std::u16string path, platform::FileStore& files, platform::AnsiCodePage& ansi)
    : path_(std::move(path)), files_(files), ansi_(ansi) {
  const std::optional<std::string> bytes = files_.ReadAll(path_);
  // Without bytes the store starts empty and encoding_ keeps its ANSI default.
  if (!bytes) return;
  const std::optional<MarkedText> marked = DecodeMarkedText(*bytes, Utf8Errors::EachByte);
  if (!marked) {
    Parse(ansi_.FromAnsi(*bytes));
    return;
  }
  if (marked->Mark == ByteOrderMark::Utf16LE) encoding_ = Encoding::Utf16LE;
  if (marked->Mark == ByteOrderMark::Utf16BE) encoding_ = Encoding::Utf16BE;
  Parse(marked->Text);
}

void SettingsFile::Parse(std::u16string_view text) {
  // Points into sections_ after the first section line. SectionFor may grow that vector and move
  // its elements, so target is set anew from each call's result and never used across one.
  std::vector<Line>* target = &preamble_;
  while (!text.empty()) {
    // The last line may have no line break; npos is then cut down to the rest of the text.
    const std::size_t end = std::min(text.find_first_of(u"\r\n"), text.size());
    const std::u16string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(end);
    // A CR LF pair must go as one break; a lone CR or LF ends a line too.
    if (text.starts_with(u"\r\n"))
      text.remove_prefix(2);
    else if (!text.empty())
      text.remove_prefix(1);
    if (line.empty()) continue;

    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      target = &SectionFor(TrimBlanks(line.substr(1, line.size() - 2))).lines;
      continue;
    }
    const std::size_t equals = line.find(u'=');
    if (line.front() == u';' || equals == line.npos) {
      // With isKey false, FindKey cannot match this line when an empty key is looked up.
      target->push_back({{}, std::u16string(line), false});
    } else {
      target->push_back(
          {std::u16string(TrimBlanks(line.substr(0, equals))), std::u16string(TrimBlanks(line.substr(equals + 1)))});
    }
  }
}

std::u16string SettingsFile::Compose() const {
  std::u16string text;
  const auto writeLines = [&text](const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      if (!line.isKey)
        text += line.value + u"\r\n";
      else if (EntryWritable(line.key, line.value))
        text += line.key + u"=" + line.value + u"\r\n";
    }
  };
  writeLines(preamble_);
  for (const Section& section : sections_) {
    // The whole section is left out, since its lines without their header would be read as part of
    // whatever stands before.
    if (!SectionNameWritable(section.name)) continue;
    if (!text.empty()) text += u"\r\n";
    text += u"[" + section.name + u"]\r\n";
    writeLines(section.lines);
  }
  return text;
}

void SettingsFile::UpdateFile() {
  const std::u16string text = Compose();
  // Works on a copy: encoding_ changes only once WriteAllAtomic has returned, so a throw leaves it
  // as it was.
  Encoding encoding = encoding_;
  std::string bytes;
  if (encoding == Encoding::Ansi) {
    // ANSI text that happens to begin like a byte-order mark would be read back in another
    // encoding; such a file, like one with a character the code page lacks, goes UTF-16.
    std::optional<std::string> ansi = ansi_.ToAnsi(text);
    if (ansi && ByteOrderMarkOf(*ansi) == ByteOrderMark::None)
      bytes = std::move(*ansi);
    else
      encoding = Encoding::Utf16LE;
  }
  if (encoding != Encoding::Ansi) {
    const ByteOrderMark mark = encoding == Encoding::Utf16BE ? ByteOrderMark::Utf16BE : ByteOrderMark::Utf16LE;
    bytes = std::string(ByteOrderMarkBytes(mark)) + Utf16ToBytes(text, mark == ByteOrderMark::Utf16BE);
  }
  files_.WriteAllAtomic(path_, bytes);
  encoding_ = encoding;
}

// The search ends at the first section of that name, as there can be no second. A file that
// repeats a key keeps both lines, and the first one answers reads and takes writes.
const SettingsFile::Line* SettingsFile::FindKey(std::u16string_view section, std::u16string_view key) const {
  for (const Section& s : sections_) {
    if (!SameSettingsName(s.name, section)) continue;
    for (const Line& line : s.lines)
      if (line.isKey && SameSettingsName(line.key, key)) return &line;
    return nullptr;
  }
  return nullptr;
}

// The reference holds only until a section is added or erased, as either may move the elements of
// sections_.
SettingsFile::Section& SettingsFile::SectionFor(std::u16string_view section) {
  for (Section& s : sections_)
    if (SameSettingsName(s.name, section)) return s;
  return sections_.emplace_back(Section{std::u16string(section), {}});
}

std::u16string SettingsFile::ReadString(std::u16string_view section, std::u16string_view key,
                                        std::u16string_view def) const {
  const Line* line = FindKey(section, key);
  return std::u16string(line ? std::u16string_view(line->value) : def);
}

std::int32_t SettingsFile::ReadInteger(std::u16string_view section, std::u16string_view key, std::int32_t def) const {
  const Line* line = FindKey(section, key);
  return line ? ParseSettingsInteger(line->value).value_or(def) : def;
}

bool SettingsFile::ReadBool(std::u16string_view section, std::u16string_view key, bool def) const {
  const Line* line = FindKey(section, key);
  if (!line) return def;
  // The number is tried first, so "2" and "0x1" are true and "0" is false before the words are
  // compared.
  if (const std::optional<std::int32_t> number = ParseSettingsInteger(line->value)) return *number != 0;
  const std::u16string_view word = TrimBlanks(line->value);
  if (SameSettingsName(word, u"true")) return true;
  if (SameSettingsName(word, u"false")) return false;
  return def;
}

void SettingsFile::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  Section& s = SectionFor(section);
  for (Line& line : s.lines) {
    if (line.isKey && SameSettingsName(line.key, key)) {
      // The line keeps its place and the spelling of its key; only the value changes.
      line.value = value;
      return;
    }
  }
  s.lines.push_back({std::u16string(key), std::u16string(value)});
}

void SettingsFile::WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value) {
  const std::string digits = std::to_string(value);
  WriteString(section, key, std::u16string(digits.begin(), digits.end()));
}

void SettingsFile::WriteBool(std::u16string_view section, std::u16string_view key, bool value) {
  WriteString(section, key, value ? u"1" : u"0");
}

bool SettingsFile::SectionExists(std::u16string_view section) const {
  return std::any_of(sections_.begin(), sections_.end(),
                     [&](const Section& s) { return SameSettingsName(s.name, section); });
}

// A key with an empty value counts as existing.
bool SettingsFile::ValueExists(std::u16string_view section, std::u16string_view key) const {
  return FindKey(section, key) != nullptr;
}

std::vector<std::u16string> SettingsFile::Sections() const {
  std::vector<std::u16string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::u16string> SettingsFile::Keys(std::u16string_view section) const {
  std::vector<std::u16string> keys;
  for (const Section& s : sections_) {
    if (!SameSettingsName(s.name, section)) continue;
    for (const Line& line : s.lines)
      if (line.isKey) keys.push_back(line.key);
    break;
  }
  return keys;
}

void SettingsFile::EraseSection(std::u16string_view section) {
  std::erase_if(sections_, [&](const Section& s) { return SameSettingsName(s.name, section); });
}

// The section stays even with no lines left, and SectionExists still reports it.
void SettingsFile::DeleteKey(std::u16string_view section, std::u16string_view key) {
  for (Section& s : sections_) {
    if (!SameSettingsName(s.name, section)) continue;
    const auto match = std::find_if(s.lines.begin(), s.lines.end(),
                                    [&](const Line& line) { return line.isKey && SameSettingsName(line.key, key); });
    if (match != s.lines.end()) s.lines.erase(match);
    return;
  }
}
