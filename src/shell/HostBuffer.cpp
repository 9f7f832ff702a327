/*
 * Decodes and encodes the host's byte layout one field at a time. Reads go through a cursor that
 * moves only when the whole field is there, and ReadString relies on SkipString for its bounds
 * check before it copies units. Writes append to a growing byte vector and return the writer, so
 * that calls chain in field order.
 */
#include "shell/HostBuffer.h"

#include <limits>

#include "engine/Exception.h"

HostBufferReader::HostBufferReader(const void* data, std::int32_t size) {
  if (data != nullptr && size > 0) bytes = {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)};
}

std::optional<std::uint32_t> HostBufferReader::PeekUInt32() const {
  // The cursor never passes the end, so this unsigned subtraction cannot wrap.
  if (bytes.size() - cursor < 4) return std::nullopt;
  const std::uint8_t* p = bytes.data() + cursor;
  // Assembled byte by byte, so neither alignment nor the machine's byte order matters: 01 02 00 00
  // gives 513.
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::optional<std::int32_t> HostBufferReader::ReadInt32() {
  auto value = PeekUInt32();
  if (!value) return std::nullopt;
  cursor += 4;
  return static_cast<std::int32_t>(*value);
}

bool HostBufferReader::SkipString() {
  // Same checks as ReadString, without building the text.
  HostBufferReader probe = *this;
  // Reading the count moves only the copy; a failure below leaves this reader's cursor before the
  // count.
  auto count = probe.ReadInt32();
  if (!count || *count < 0) return false;
  // 64-bit arithmetic: on 32-bit targets 2 x count can overflow size_t.
  if (std::uint64_t{bytes.size() - probe.cursor} < 2 * std::uint64_t(*count)) return false;
  cursor = probe.cursor + 2 * static_cast<std::size_t>(*count);
  return true;
}

std::optional<std::u16string> HostBufferReader::ReadString() {
  const std::size_t start = cursor;
  if (!SkipString()) return std::nullopt;
  // The cursor moved by 4 + 2 x units: an advance of 10 bytes means 3 units.
  std::u16string text((cursor - start - 4) / 2, u'\0');
  const std::uint8_t* p = bytes.data() + start + 4;
  for (char16_t& unit : text) {
    unit = static_cast<char16_t>(p[0] | p[1] << 8);
    p += 2;
  }
  return text;
}

HostBufferWriter& HostBufferWriter::WriteInt32(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  return *this;
}

HostBufferWriter& HostBufferWriter::WriteString(std::u16string_view text) {
  // Keeps the encoded size within int32 too: the longest text allowed, 1073741821 units, takes
  // 2147483646 bytes.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2 - 2))
    throw Exception(u"Text too long for the host");
  bytes.reserve(bytes.size() + EncodedStringSize(text));
  WriteInt32(static_cast<std::int32_t>(text.size()));
  for (char16_t unit : text) {
    bytes.push_back(static_cast<std::uint8_t>(unit));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return *this;
}

std::size_t EncodedStringSize(std::u16string_view text) {
  return 4 + 2 * text.size();
}
