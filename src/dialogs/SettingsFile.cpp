#include "dialogs/SettingsFile.h"

#include <algorithm>
#include <optional>

namespace {

// Simple case folding for the scripts names here are written in: Latin (with Latin-1 and
// Latin Extended-A), Greek and Cyrillic.
char16_t FoldCase(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x178) return 0xFF;
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return oddUpper ? char16_t(c + (c & 1)) : char16_t(c | 1);
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return char16_t(c + 32);
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return char16_t(c + 37);
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return char16_t(c + 63);
  if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
  if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF)) return char16_t(c | 1);
  return c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

bool HasControlChar(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 32; });
}

bool HasOuterBlanks(std::u16string_view text) { return TrimBlanks(text).size() != text.size(); }

// Whether "[" + name + "]" reads back as the section `name`.
bool SectionNameWritable(std::u16string_view name) { return !HasControlChar(name) && !HasOuterBlanks(name); }

// Whether key + "=" + value reads back as that key with that value.
bool EntryWritable(std::u16string_view key, std::u16string_view value) {
  if (HasControlChar(key) || HasOuterBlanks(key) || key.find(u'=') != key.npos) return false;
  if (!key.empty() && (key.front() == u'[' || key.front() == u';')) return false;
  return value.find_first_of(u"\r\n") == value.npos && value.find(u'\0') == value.npos;
}

std::optional<std::int32_t> ParseInteger(std::u16string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  std::uint32_t magnitude = 0;
  if (text.starts_with(u"0x") || text.starts_with(u"0X") || text.starts_with(u"$")) {
    text.remove_prefix(text.front() == u'$' ? 1 : 2);
    if (text.empty() || text.size() > 8) return std::nullopt;
    for (char16_t c : text) {
      int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      magnitude = magnitude * 16 + std::uint32_t(digit);
    }
  } else {
    if (text.empty()) return std::nullopt;
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char16_t c : text) {
      if (c < u'0' || c > u'9') return std::nullopt;
      value = value * 10 + (c - u'0');
      if (value > limit) return std::nullopt;
    }
    magnitude = std::uint32_t(value);
  }
  return std::int32_t(negative ? 0u - magnitude : magnitude);
}

std::u16string DecodeUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    std::uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= bytes.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      out += char16_t(0xD800 + ((code - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += char16_t(code);
    }
    i += length;
  }
  return out;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
    out[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
  }
  return out;
}

std::string EncodeUtf16(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char high = char(c >> 8), low = char(c & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
  return out;
}

}  // namespace

std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && text.front() <= 32) text.remove_prefix(1);
  while (!text.empty() && text.back() <= 32) text.remove_suffix(1);
  return text;
}

namespace {
bool StartsWithByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xEF\xBB\xBF");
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
  if (!bytes) return;
  const std::string_view data = *bytes;
  if (data.starts_with("\xFF\xFE")) {
    encoding_ = Encoding::Utf16LE;
    Parse(DecodeUtf16(data.substr(2), false));
  } else if (data.starts_with("\xFE\xFF")) {
    encoding_ = Encoding::Utf16BE;
    Parse(DecodeUtf16(data.substr(2), true));
  } else if (data.starts_with("\xEF\xBB\xBF")) {
    Parse(DecodeUtf8(data.substr(3)));
  } else {
    Parse(ansi_.FromAnsi(data));
  }
}

void SettingsFile::Parse(std::u16string_view text) {
  std::vector<Line>* target = &preamble_;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of(u"\r\n"), text.size());
    const std::u16string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(end);
    if (text.starts_with(u"\r\n")) text.remove_prefix(2);
    else if (!text.empty()) text.remove_prefix(1);
    if (line.empty()) continue;

    if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
      target = &SectionFor(TrimBlanks(line.substr(1, line.size() - 2))).lines;
      continue;
    }
    const std::size_t equals = line.find(u'=');
    if (line.front() == u';' || equals == line.npos) {
      target->push_back({{}, std::u16string(line), false});
    } else {
      target->push_back({std::u16string(TrimBlanks(line.substr(0, equals))), std::u16string(TrimBlanks(line.substr(equals + 1)))});
    }
  }
}

std::u16string SettingsFile::Compose() const {
  std::u16string text;
  const auto writeLines = [&text](const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      if (!line.isKey) text += line.value + u"\r\n";
      else if (EntryWritable(line.key, line.value)) text += line.key + u"=" + line.value + u"\r\n";
    }
  };
  writeLines(preamble_);
  for (const Section& section : sections_) {
    if (!SectionNameWritable(section.name)) continue;
    if (!text.empty()) text += u"\r\n";
    text += u"[" + section.name + u"]\r\n";
    writeLines(section.lines);
  }
  return text;
}

void SettingsFile::UpdateFile() {
  const std::u16string text = Compose();
  Encoding encoding = encoding_;
  std::string bytes;
  if (encoding == Encoding::Ansi) {
    // ANSI text that happens to begin like a byte-order mark would be read back in another
    // encoding; such a file, like one with a character the code page lacks, goes UTF-16.
    std::optional<std::string> ansi = ansi_.ToAnsi(text);
    if (ansi && !StartsWithByteOrderMark(*ansi)) bytes = std::move(*ansi);
    else encoding = Encoding::Utf16LE;
  }
  if (encoding != Encoding::Ansi) bytes = EncodeUtf16(text, encoding == Encoding::Utf16BE);
  files_.WriteAllAtomic(path_, bytes);
  encoding_ = encoding;
}

const SettingsFile::Line* SettingsFile::FindKey(std::u16string_view section, std::u16string_view key) const {
  for (const Section& s : sections_) {
    if (!SameName(s.name, section)) continue;
    for (const Line& line : s.lines)
      if (line.isKey && SameName(line.key, key)) return &line;
    return nullptr;
  }
  return nullptr;
}

SettingsFile::Section& SettingsFile::SectionFor(std::u16string_view section) {
  for (Section& s : sections_)
    if (SameName(s.name, section)) return s;
  return sections_.emplace_back(Section{std::u16string(section), {}});
}

std::u16string SettingsFile::ReadString(std::u16string_view section, std::u16string_view key, std::u16string_view def) const {
  const Line* line = FindKey(section, key);
  return std::u16string(line ? std::u16string_view(line->value) : def);
}

std::int32_t SettingsFile::ReadInteger(std::u16string_view section, std::u16string_view key, std::int32_t def) const {
  const Line* line = FindKey(section, key);
  return line ? ParseInteger(line->value).value_or(def) : def;
}

bool SettingsFile::ReadBool(std::u16string_view section, std::u16string_view key, bool def) const {
  const Line* line = FindKey(section, key);
  if (!line) return def;
  if (const std::optional<std::int32_t> number = ParseInteger(line->value)) return *number != 0;
  const std::u16string_view word = TrimBlanks(line->value);
  if (SameName(word, u"true")) return true;
  if (SameName(word, u"false")) return false;
  return def;
}

void SettingsFile::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  Section& s = SectionFor(section);
  for (Line& line : s.lines) {
    if (line.isKey && SameName(line.key, key)) {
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
  return std::any_of(sections_.begin(), sections_.end(), [&](const Section& s) { return SameName(s.name, section); });
}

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
    if (!SameName(s.name, section)) continue;
    for (const Line& line : s.lines)
      if (line.isKey) keys.push_back(line.key);
    break;
  }
  return keys;
}

void SettingsFile::EraseSection(std::u16string_view section) {
  std::erase_if(sections_, [&](const Section& s) { return SameName(s.name, section); });
}

void SettingsFile::DeleteKey(std::u16string_view section, std::u16string_view key) {
  for (Section& s : sections_) {
    if (!SameName(s.name, section)) continue;
    const auto match = std::find_if(s.lines.begin(), s.lines.end(), [&](const Line& line) { return line.isKey && SameName(line.key, key); });
    if (match != s.lines.end()) s.lines.erase(match);
    return;
  }
}
