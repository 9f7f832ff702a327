#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The byte layout of everything exchanged with the host: int32 little-endian; a string is
// an int32 count of UTF-16 code units followed by that many UTF-16LE units, without a
// terminator; fields follow one another without gaps.

// Reads fields one after another from a buffer the host gave. A read that would run past
// the end, or a negative count, fails: it returns nothing and leaves the cursor where it was.
class HostBufferReader {
 public:
  HostBufferReader() = default;
  explicit HostBufferReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}
  // The host's (pointer, size); a null pointer or a negative size reads as an empty buffer.
  HostBufferReader(const void* data, std::int32_t size);

  std::optional<std::int32_t> ReadInt32();
  std::optional<std::u16string> ReadString();
  bool SkipInt32() { return ReadInt32().has_value(); }
  bool SkipString();

  std::size_t Cursor() const { return cursor; }

 private:
  std::optional<std::uint32_t> PeekUInt32() const;

  std::span<const std::uint8_t> bytes;
  std::size_t cursor = 0;
};

// Builds a request: the writers' outputs concatenated in field order.
class HostBufferWriter {
 public:
  HostBufferWriter& WriteInt32(std::int32_t value);
  // Throws Exception for a text longer than an int32 count can name.
  HostBufferWriter& WriteString(std::u16string_view text);

  const std::vector<std::uint8_t>& Bytes() const { return bytes; }

 private:
  std::vector<std::uint8_t> bytes;
};

// Bytes the encoded string takes: 4 + 2 x units.
std::size_t EncodedStringSize(std::u16string_view text);
