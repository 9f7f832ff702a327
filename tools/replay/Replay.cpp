/*
 * Decodes a transcript into UTF-16 lines, applies them to a board one after another and writes
 * pictures to disk. A line that throws is counted and reported and the next one still runs,
 * whereas a failed write is thrown to the caller. A PNG is encoded completely in memory and then
 * takes the same way to the disk as other bytes, through a temporary file and a rename.
 */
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
#include "engine/TextCodec.h"

namespace {

std::runtime_error WriteError(const std::string& path, const std::string& why) {
  return std::runtime_error("cannot write " + path + ": " + why);
}

}  // namespace

// Empty lines in the middle are kept, so the line numbers reported later match the input:
// "a\r\n\nb" gives "a", "" and "b".
std::vector<std::u16string> TranscriptLines(std::string_view utf8) {
  if (ByteOrderMarkOf(utf8) == ByteOrderMark::Utf8) utf8.remove_prefix(ByteOrderMarkBytes(ByteOrderMark::Utf8).size());
  std::vector<std::u16string> lines;
  for (;;) {
    // A broken sequence never reaches past a line feed: LF is no continuation byte.
    const std::size_t lf = utf8.find('\n');
    std::u16string line = Utf8ToUtf16(utf8.substr(0, lf), Utf8Errors::EachSequence);
    // The piece after the last LF counts only if it holds something, so "a\n" is one line. A CR at
    // its end stays, since no LF follows it.
    if (lf == std::string_view::npos) {
      if (!line.empty()) lines.push_back(std::move(line));
      return lines;
    }
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    utf8.remove_prefix(lf + 1);
  }
}

TReplayResult ReplayTranscript(TfmPictavo& board, const std::vector<std::u16string>& lines, bool stats,
                               std::ostream& errors) {
  using Clock = std::chrono::steady_clock;
  TReplayResult result;
  const Clock::time_point start = Clock::now();
  for (const std::u16string& line : lines) {
    // Counted before the line is applied, so in the messages below Lines is the number of the
    // current line, from 1.
    ++result.Lines;
    const Clock::time_point before = Clock::now();
    try {
      board.ApplyPaintMessage(line);
    } catch (const Exception& e) {
      ++result.Failed;
      errors << "line " << result.Lines << ": " << Utf16ToUtf8(e.Message()) << "\n";
    } catch (const std::exception& e) {
      ++result.Failed;
      errors << "line " << result.Lines << ": " << e.what() << "\n";
    }
    // The time of a failed line includes writing its error message, because the clock is read
    // after the handlers.
    if (stats) {
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
      char text[128];
      std::snprintf(text, sizeof text, "line %zu: %.1f us, UndoCount %d, redo entries %zu\n", result.Lines, us,
                    int(board.UndoCount()), board.lRedo().size());
      errors << text;
    }
  }
  if (stats) {
    // This total also covers writing the reports of the single lines.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    char text[160];
    std::snprintf(text, sizeof text, "%zu messages in %.3f ms (%.1f us each), UndoCount %d, redo entries %zu\n",
                  result.Lines, ms, result.Lines ? ms * 1000 / double(result.Lines) : 0.0, int(board.UndoCount()),
                  board.lRedo().size());
    errors << text;
  }
  return result;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) throw WriteError(path, std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Saved at once because fclose may overwrite errno.
  const int savedErrno = errno;
  // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close. The
  // file is closed even after a failed write.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    // Has to be read before std::remove, which may change errno as well.
    const std::string why = std::strerror(written ? errno : savedErrno);
    std::remove(temporary.c_str());
    throw WriteError(path, why);
  }
}

void WritePng(const TBitmap32& picture, const std::string& path) {
  png_image image;
  // libpng's simplified interface expects a zeroed structure with its version set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.Width());
  image.height = png_uint_32(picture.Height());
  image.format = PNG_FORMAT_RGB;
  // Rows follow each other without padding, three bytes a pixel and alpha dropped, which is the
  // layout the row stride of 0 below stands for. A picture of 2 by 2 takes 12 bytes.
  std::vector<png_byte> rgb;
  rgb.reserve(std::size_t(picture.Width()) * picture.Height() * 3);
  for (std::int32_t y = 0; y < picture.Height(); ++y)
    for (const TColor32 c : picture.Row(y))
      rgb.push_back(RedComponent(c)), rgb.push_back(GreenComponent(c)), rgb.push_back(BlueComponent(c));
  // The first call has no buffer and only reports the size needed; the second one fills the
  // buffer.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
    throw WriteError(path, image.message);
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr))
    throw WriteError(path, image.message);
  bytes.resize(size);
  WriteFileAtomically(path, bytes);
}
