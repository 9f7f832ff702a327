/*
 * Converts script text between UTF-8 and UTF-16, turns bytes and numbers into text and back, and
 * moves whole files in and out of strings. The functions share no state. Parsing and file
 * functions report failure through a false result, so the caller decides how to raise it.
 */
#include "Text.h"

#include <windows.h>

#include <cstdio>
#include <optional>

#include "engine/TextCodec.h"

namespace {

// Copies unit by unit: wchar_t is 16 bits on Windows, so surrogate pairs survive.
std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace

std::wstring FromUtf8(const std::string& text) {
  return Wide(Utf8ToUtf16(text, Utf8Errors::EachSequence));
}

std::string ToUtf8(const std::wstring& text) {
  return Utf16ToUtf8(std::u16string(text.begin(), text.end()));
}

std::string Quote(const std::wstring& text) {
  std::wstring escaped;
  for (wchar_t c : text) {
    if (c == L'"') {
      escaped += L'\\';
      escaped += c;
    } else if (c == L'\n') {
      escaped += L"\\n";
    } else if (c == L'\r') {
      escaped += L"\\r";
    } else if (c < 32) {
      wchar_t buf[8];
      swprintf(buf, 8, L"\\x%02X", unsigned(c));
      escaped += buf;
    } else {
      escaped += c;
    }
  }
  return "\"" + ToUtf8(escaped) + "\"";
}

std::wstring WindowsPath(const std::wstring& path) {
  // Relative and drive paths pass through unchanged, forward slashes included.
  if (path.empty() || path[0] != L'/') return path;
  std::wstring out = L"Z:" + path;
  for (auto& c : out)
    if (c == L'/') c = L'\\';
  return out;
}

std::string Hex(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHex(const std::string& text, std::vector<uint8_t>& bytes) {
  std::string digits;
  // Separators are dropped before pairing, so "0A:ff" and "0_Aff" both give 10, 255.
  for (char c : text)
    if (c != ' ' && c != '_' && c != ':') digits += c;
  if (digits.size() % 2) return false;
  bytes.clear();
  for (size_t i = 0; i < digits.size(); i += 2) {
    int hi = HexDigit(digits[i]), lo = HexDigit(digits[i + 1]);
    // On a bad digit, bytes keeps the pairs parsed so far.
    if (hi < 0 || lo < 0) return false;
    bytes.push_back(uint8_t(hi * 16 + lo));
  }
  return true;
}

bool ParseInt(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Base 0 also takes 0x hex and leading-zero octal.
  long long v = strtoll(text.c_str(), &end, 0);
  if (*end || v < INT32_MIN || v > UINT32_MAX) return false;
  // The range spans signed and unsigned 32-bit values, the upper half wrapping: 0xFFFFFFFF becomes
  // -1.
  value = int32_t(uint32_t(v));
  return true;
}

bool ReadBinaryFile(const std::wstring& path, std::string& bytes) {
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return false;
  bytes.clear();
  char buf[65536];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  fclose(f);
  return true;
}

bool ReadTextFile(const std::wstring& path, std::wstring& text) {
  std::string bytes;
  if (!ReadBinaryFile(path, bytes)) return false;
  if (const std::optional<MarkedText> marked = DecodeMarkedText(bytes, Utf8Errors::EachSequence)) {
    text = Wide(marked->Text);
  } else {
    text.clear();
    // MultiByteToWideChar rejects a zero length, so an empty file stays empty text. The first call
    // only measures; with an explicit length no terminator is counted.
    if (!bytes.empty()) {
      int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
      text.resize(n);
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), text.data(), n);
    }
  }
  return true;
}

bool WriteBinaryFile(const std::wstring& path, const std::string& bytes) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the file is closed even after a short write; it also reports buffered
  // data that failed to flush.
  return fclose(f) == 0 && ok;
}
