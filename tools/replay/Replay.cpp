#include "Replay.h"

#include <png.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "board/Pictavo.h"
#include "engine/Exception.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Appends the UTF-16 form of the UTF-8 sequence at text[i], advancing i past it.
void DecodeOne(std::string_view text, std::size_t& i, std::u16string& out) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t c = 0, min = 0;
  if (lead < 0x80) {
    out.push_back(lead);
    ++i;
    return;
  }
  if ((lead & 0xE0) == 0xC0)
    length = 2, c = lead & 0x1F, min = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    length = 3, c = lead & 0x0F, min = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    length = 4, c = lead & 0x07, min = 0x10000;
  std::size_t k = 1;
  for (; length != 0 && k < length && i + k < text.size() && (byte(i + k) & 0xC0) == 0x80; ++k)
    c = (c << 6) | (byte(i + k) & 0x3F);
  if (length == 0 || k < length || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    out.push_back(kReplacement);
    i += std::max<std::size_t>(k, 1);
    return;
  }
  i += length;
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else {
      // Surrogates pass through as they are: this is only for messages on the console.
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void PutLE(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

std::runtime_error WriteError(const std::string& path, const std::string& why) {
  return std::runtime_error("cannot write " + path + ": " + why);
}

}  // namespace

std::vector<std::u16string> TranscriptLines(std::string_view utf8) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  std::vector<std::u16string> lines;
  std::u16string line;
  for (std::size_t i = 0; i < utf8.size();) {
    if (utf8[i] == '\n') {
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
      ++i;
      continue;
    }
    DecodeOne(utf8, i, line);
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

TReplayResult ReplayTranscript(TfmPictavo& board, const std::vector<std::u16string>& lines, bool stats,
                               std::ostream& errors) {
  using Clock = std::chrono::steady_clock;
  TReplayResult result;
  const Clock::time_point start = Clock::now();
  for (const std::u16string& line : lines) {
    ++result.Lines;
    const Clock::time_point before = Clock::now();
    try {
      board.ApplyPaintMessage(line);
    } catch (const Exception& e) {
      ++result.Failed;
      errors << "line " << result.Lines << ": " << Utf8(e.Message()) << "\n";
    } catch (const std::exception& e) {
      ++result.Failed;
      errors << "line " << result.Lines << ": " << e.what() << "\n";
    }
    if (stats) {
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
      char text[128];
      std::snprintf(text, sizeof text, "line %zu: %.1f us, UndoCount %d, redo entries %zu\n", result.Lines, us,
                    int(board.UndoCount()), board.lRedo().size());
      errors << text;
    }
  }
  if (stats) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    char text[160];
    std::snprintf(text, sizeof text, "%zu messages in %.3f ms (%.1f us each), UndoCount %d, redo entries %zu\n",
                  result.Lines, ms, result.Lines ? ms * 1000 / double(result.Lines) : 0.0, int(board.UndoCount()),
                  board.lRedo().size());
    errors << text;
  }
  return result;
}

std::string BmpFile(const TBitmap32& picture) {
  const std::uint32_t w = std::uint32_t(picture.Width()), h = std::uint32_t(picture.Height());
  const std::uint32_t imageSize = w * h * 4, offset = 14 + 40;
  std::string out;
  out.reserve(offset + imageSize);
  out += "BM";
  PutLE(out, offset + imageSize, 4);
  PutLE(out, 0, 4);  // reserved
  PutLE(out, offset, 4);
  PutLE(out, 40, 4);  // BITMAPINFOHEADER
  PutLE(out, w, 4);
  PutLE(out, h, 4);  // positive: bottom-up
  PutLE(out, 1, 2);  // planes
  PutLE(out, 32, 2);
  PutLE(out, 0, 4);  // BI_RGB
  PutLE(out, imageSize, 4);
  PutLE(out, 0, 4), PutLE(out, 0, 4);  // resolution
  PutLE(out, 0, 4), PutLE(out, 0, 4);  // colours used, important
  for (std::int32_t y = picture.Height() - 1; y >= 0; --y)
    for (const TColor32 c : picture.Row(y)) PutLE(out, c, 4);  // B, G, R, A in memory order
  return out;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) throw WriteError(path, std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int savedErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(written ? errno : savedErrno);
    std::remove(temporary.c_str());
    throw WriteError(path, why);
  }
}

void WritePng(const TBitmap32& picture, const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.Width());
  image.height = png_uint_32(picture.Height());
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb;
  rgb.reserve(std::size_t(picture.Width()) * picture.Height() * 3);
  for (std::int32_t y = 0; y < picture.Height(); ++y)
    for (const TColor32 c : picture.Row(y))
      rgb.push_back(RedComponent(c)), rgb.push_back(GreenComponent(c)), rgb.push_back(BlueComponent(c));
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
    throw WriteError(path, image.message);
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr))
    throw WriteError(path, image.message);
  bytes.resize(size);
  WriteFileAtomically(path, bytes);
}
