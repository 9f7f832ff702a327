#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Bitmap32.h"

class TfmPictavo;

// pictavo-replay: a transcript of chat messages, one a line, played into a channel board;
// the shown picture written as BMP or PNG.

// The lines of a UTF-8 text as UTF-16: LF ends a line, a CR right before it is dropped,
// every other character (TAB included) stays. A byte-order mark at the start is skipped;
// a broken UTF-8 sequence (a lead byte with the continuation bytes after it) becomes one
// U+FFFD. A last line without LF counts; an empty text has no lines.
std::vector<std::u16string> TranscriptLines(std::string_view utf8);

// Plays every line into the board's ApplyPaintMessage in order. A line whose application
// fails is reported on errors and the run goes on. With stats, each line's time, the
// board's UndoCount and the number of redo entries are written to errors as well.
struct TReplayResult {
  std::size_t Lines = 0;
  std::size_t Failed = 0;
};
TReplayResult ReplayTranscript(TfmPictavo& board, const std::vector<std::u16string>& lines, bool stats,
                               std::ostream& errors);

// Writes the picture as an 8-bit RGB PNG to path; throws std::runtime_error on failure.
void WritePng(const TBitmap32& picture, const std::string& path);
// Writes bytes to path through a temporary file beside it, so a failed write leaves no
// half-written picture; throws std::runtime_error on failure.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
