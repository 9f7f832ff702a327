#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The byte layout the host and the plug-in exchange: int32 little-endian; a string is an
// int32 count of UTF-16 units followed by the units, no terminator, no padding.
class BufferWriter {
 public:
  BufferWriter& Int(int32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    return *this;
  }
  BufferWriter& Str(const std::wstring& text) {
    Int(int32_t(text.size()));
    for (wchar_t c : text) {
      bytes_.push_back(uint8_t(c & 0xFF));
      bytes_.push_back(uint8_t(c >> 8));
    }
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads a buffer the plug-in hands over; every read fails instead of leaving the buffer.
class BufferReader {
 public:
  BufferReader(const void* data, int32_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(data && size > 0 ? size_t(size) : 0) {}
  bool Int(int32_t& value) {
    if (size_ - pos_ < 4) return false;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(data_[pos_ + i]) << (8 * i);
    value = int32_t(v);
    pos_ += 4;
    return true;
  }
  bool Str(std::wstring& text) {
    int32_t count;
    size_t start = pos_;
    if (!Int(count)) return false;
    if (count < 0 || (size_ - pos_) / 2 < size_t(count)) {
      pos_ = start;
      return false;
    }
    text.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i, pos_ += 2) text[i] = wchar_t(data_[pos_] | data_[pos_ + 1] << 8);
    return true;
  }
  bool AtEnd() const { return pos_ == size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};
