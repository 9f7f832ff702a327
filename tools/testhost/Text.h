#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Text and path helpers of the host stand-in. Scripts are UTF-8; the host speaks UTF-16.
std::wstring FromUtf8(const std::string& text);
std::string ToUtf8(const std::wstring& text);

// Quoted for the log: "..." with backslash escapes for quotes and control characters
// (backslashes stay as they are, so Windows paths read as paths).
std::string Quote(const std::wstring& text);

// Tests pass Unix paths; under Wine "/a/b" is the drive Z: path "Z:\a\b".
std::wstring WindowsPath(const std::wstring& path);

std::string Hex(const uint8_t* bytes, size_t count);
bool ParseHex(const std::string& text, std::vector<uint8_t>& bytes);
bool ParseInt(const std::string& text, int32_t& value);

// Reads a text file whatever its encoding: UTF-16 LE or BE with BOM, UTF-8 with BOM,
// otherwise the ANSI code page. False when the file cannot be read.
bool ReadTextFile(const std::wstring& path, std::wstring& text);
bool ReadBinaryFile(const std::wstring& path, std::string& bytes);
bool WriteBinaryFile(const std::wstring& path, const std::string& bytes);
