/*
 * Turns bitmaps into PNG files and back, and holds a rendering against the stored picture of its
 * name. Writing goes from rows with filter bytes through stored deflate blocks into checksummed
 * chunks; reading undoes these steps in reverse and stops with an error text at the first thing
 * outside that narrow form. MatchesGolden uses both directions: an environment variable decides
 * whether it writes the picture or reads and compares it.
 */
#include "support/GoldenImage.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/ImageCompare.h"

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
// A stored block keeps its length in 16 bits, so longer data must be split.
constexpr std::size_t kStoredBlockMax = 65535;

// The CRC-32 that PNG chunks carry, taken a byte at a time through a table built on the first
// call. The register starts as all ones and is inverted at the end; both are part of the standard,
// so other viewers accept the result.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes) c = table[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::string_view bytes) {
  std::uint32_t a = 1, b = 0;
  for (char c : bytes) {
    // Reducing after every byte keeps both sums below 65521, so neither can overflow and each fits
    // its 16-bit half. The single byte 0x61 gives a = 98 and b = 98, hence 0x00620062.
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

// Reads four bytes without a range check: callers must first make sure that at + 4 is within
// bytes.
std::uint32_t BigEndianAt(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::size_t LittleEndian16At(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | std::size_t(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

void AppendChunk(std::string& png, std::string_view type, std::string_view data) {
  AppendBigEndian(png, std::uint32_t(data.size()));
  // The CRC covers the type and the data but not the length, so it starts here.
  const std::size_t typeAt = png.size();
  png += type;
  png += data;
  AppendBigEndian(png, Crc32(std::string_view(png).substr(typeAt)));
}

// The rows with their filter byte (0: none), each pixel red, green, blue, alpha.
std::string Scanlines(const TBitmap32& bitmap) {
  std::string raw;
  raw.reserve(std::size_t(bitmap.Height()) * (1 + 4 * std::size_t(bitmap.Width())));
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    raw += '\0';
    for (TColor32 c : bitmap.Row(y)) {
      raw += char(RedComponent(c));
      raw += char(GreenComponent(c));
      raw += char(BlueComponent(c));
      raw += char(AlphaComponent(c));
    }
  }
  return raw;
}

// A zlib stream of stored deflate blocks, each block's header in a byte of its own.
std::string ZlibStored(std::string_view raw) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  // The body runs at least once, so empty data still gets the final block the format requires.
  // 70000 bytes become a block of 65535 with header 0 and one of 4465 with header 1.
  do {
    const std::size_t n = std::min(raw.size() - at, kStoredBlockMax);
    out += char(at + n == raw.size() ? 1 : 0);
    out += char(n & 0xFF);
    out += char(n >> 8);
    // The length again with its bits inverted, which the reader checks against the first copy.
    out += char(~n & 0xFF);
    out += char((~n >> 8) & 0xFF);
    out += raw.substr(at, n);
    at += n;
  } while (at < raw.size());
  AppendBigEndian(out, Adler32(raw));
  return out;
}

// The data of a zlib stream of stored blocks as ZlibStored writes them.
std::optional<std::string> UnzlibStored(std::string_view z, std::string& error) {
  // Two header bytes and four of checksum are the least a stream can have. The header read as a
  // big-endian number must divide by 31: 0x7801 is 30721, or 31 * 991.
  if (z.size() < 6 || (static_cast<unsigned char>(z[0]) * 256 + static_cast<unsigned char>(z[1])) % 31 != 0) {
    error = "not a zlib stream";
    return std::nullopt;
  }
  std::string raw;
  std::size_t at = 2;
  for (bool last = false; !last;) {
    if (at + 5 > z.size()) {
      error = "the deflate data ends early";
      return std::nullopt;
    }
    const unsigned header = static_cast<unsigned char>(z[at]);
    // Bit 0 marks the last block and the two bits above it the block type, 0 for stored. The
    // remaining bits are padding, which must be zero here too.
    if ((header >> 1) != 0) {
      error = "compressed deflate blocks (only stored ones are read; write the image again)";
      return std::nullopt;
    }
    last = (header & 1) != 0;
    const std::size_t n = LittleEndian16At(z, at + 1), check = LittleEndian16At(z, at + 3);
    if ((n ^ check) != 0xFFFF || at + 5 + n > z.size()) {
      error = "a damaged stored block";
      return std::nullopt;
    }
    raw += z.substr(at + 5, n);
    at += 5 + n;
  }
  if (at + 4 > z.size() || BigEndianAt(z, at) != Adler32(raw)) {
    error = "the zlib checksum does not match";
    return std::nullopt;
  }
  return raw;
}

// Unset, empty and "0" all mean compare; any other value means write.
bool WriteGoldenRequested() {
  const char* value = std::getenv("PICTAVO_WRITE_GOLDEN");
  return value && *value && std::strcmp(value, "0") != 0;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed even after a short write. It also flushes the
  // buffer, so a full disk may show only in its result.
  return std::fclose(f) == 0 && written;
}

}  // namespace

std::string EncodePng(const TBitmap32& bitmap) {
  std::string header;
  AppendBigEndian(header, std::uint32_t(bitmap.Width()));
  AppendBigEndian(header, std::uint32_t(bitmap.Height()));
  // The length is given because the zero bytes would otherwise end the literal early.
  header += std::string_view("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace
  std::string png(kSignature);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", ZlibStored(Scanlines(bitmap)));
  AppendChunk(png, "IEND", "");
  return png;
}

std::optional<TBitmap32> DecodePng(std::string_view file, std::string& error) {
  if (!file.starts_with(kSignature)) {
    error = "not a PNG file";
    return std::nullopt;
  }
  std::int32_t width = 0, height = 0;
  std::string z;
  for (std::size_t at = kSignature.size();;) {
    // Length, type and CRC take four bytes each, so even an empty chunk needs 12.
    if (at + 12 > file.size()) {
      error = "the file ends before IEND";
      return std::nullopt;
    }
    const std::uint32_t length = BigEndianAt(file, at);
    // Compared by subtraction, which the check above keeps from going below zero; adding a huge
    // length to at could wrap where size_t has 32 bits.
    if (length > file.size() - at - 12) {
      error = "a chunk runs past the end of the file";
      return std::nullopt;
    }
    const std::string_view type = file.substr(at + 4, 4), data = file.substr(at + 8, length);
    if (BigEndianAt(file, at + 8 + length) != Crc32(file.substr(at + 4, 4 + length))) {
      error = "a damaged " + std::string(type) + " chunk";
      return std::nullopt;
    }
    at += 12 + length;
    if (type == "IHDR") {
      if (length != 13 || data.substr(8) != std::string_view("\x08\x06\x00\x00\x00", 5)) {
        error = "not an 8-bit RGBA image without interlacing";
        return std::nullopt;
      }
      width = std::int32_t(BigEndianAt(data, 0));
      height = std::int32_t(BigEndianAt(data, 4));
    } else if (type == "IDAT") {
      // Image data may be spread over several chunks that form one zlib stream, so it is joined
      // before unpacking. Chunks of other types are skipped once their CRC has matched.
      z += data;
    } else if (type == "IEND") {
      break;
    }
  }
  const std::optional<std::string> raw = UnzlibStored(z, error);
  if (!raw) return std::nullopt;
  const std::size_t stride = 1 + 4 * std::size_t(width);
  // Catches a missing IHDR, which leaves both sizes 0, and sizes that turned negative in the cast,
  // before a bitmap is made. A 2 x 3 picture has a stride of 9 and needs exactly 27 bytes.
  if (width <= 0 || height <= 0 || raw->size() != stride * std::size_t(height)) {
    error = "the image data does not fit its size";
    return std::nullopt;
  }
  TBitmap32 bitmap(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    const char* row = raw->data() + stride * std::size_t(y);
    if (row[0] != 0) {
      error = "a row with a filter (only unfiltered rows are read)";
      return std::nullopt;
    }
    for (std::int32_t x = 0; x < width; ++x) {
      const auto byte = [&](int k) { return static_cast<std::uint8_t>(row[1 + 4 * x + k]); };
      bitmap.Pixel(x, y) = Color32(byte(0), byte(1), byte(2), byte(3));
    }
  }
  return bitmap;
}

std::string GoldenPath(std::string_view name) {
  // ctest names the source folder; run by hand, the folder this file was compiled from.
  const char* source = std::getenv("PICTAVO_SOURCE_DIR");
  std::string folder = source ? std::string(source) + "/tests" : std::string(__FILE__);
  // Cuts the file name and then its folder: ".../tests/support/GoldenImage.cpp" becomes
  // ".../tests".
  if (!source) folder.erase(folder.find_last_of("/\\", folder.find_last_of("/\\") - 1));
  return folder + "/golden/" + std::string(name) + ".png";
}

::testing::AssertionResult MatchesGolden(const TBitmap32& actual, std::string_view name) {
  const std::string path = GoldenPath(name);
  if (WriteGoldenRequested()) {
    if (!WriteFile(path, EncodePng(actual))) return ::testing::AssertionFailure() << "cannot write " << path;
    std::printf("golden image written: %s\n", path.c_str());
    return ::testing::AssertionSuccess();
  }
  const std::optional<std::string> file = ReadFile(path);
  // A missing picture fails the test instead of being created, so a mistyped name can't pass
  // unnoticed.
  if (!file)
    return ::testing::AssertionFailure() << "no golden image " << path << " (PICTAVO_WRITE_GOLDEN=1 writes it)";
  std::string error;
  const std::optional<TBitmap32> expected = DecodePng(*file, error);
  if (!expected) return ::testing::AssertionFailure() << path << ": " << error;
  const ::testing::AssertionResult same = SameImage(actual, *expected);
  if (!same) return ::testing::AssertionFailure() << "golden image " << name << ": " << same.message();
  return same;
}
