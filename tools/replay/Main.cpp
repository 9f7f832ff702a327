// pictavo-replay [--stats] INPUT OUTPUT
//   INPUT: a UTF-8 transcript, one chat message a line, or "-" for standard input.
//   OUTPUT: the shown picture, as a 32-bit BMP (.bmp) or a PNG (.png).
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "Replay.h"
#include "board/BmpFile.h"
#include "board/Pictavo.h"
#include "engine/CommonGraphics.h"
#include "engine/ErrorReport.h"
#include "engine/Exception.h"
#include "headless/FreeTypeFontRasterizer.h"

namespace {

// Returns 2 so that main can end with it directly: 2 means a wrong command line, while 1 means
// that reading, replaying or writing failed.
int Usage(const std::string& problem) {
  std::cerr << "pictavo-replay: " << problem << "\n"
            << "usage: pictavo-replay [--stats] INPUT OUTPUT\n"
            << "  INPUT   UTF-8 text, one chat message a line, or - for standard input\n"
            << "  OUTPUT  the shown picture: NAME.bmp (32-bit BMP) or NAME.png\n"
            << "  --stats UndoCount, redo entries and the time of each message on standard error\n";
  return 2;
}

// Only s is lower-cased, so end must be given in lower case: "A.PNG" matches ".png". The size
// check comes first because the unsigned subtraction in the loop would wrap for a shorter s.
bool EndsWith(const std::string& s, const std::string& end) {
  if (s.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - end.size() + i])) != end[i]) return false;
  return true;
}

// An empty input is a success with an empty text; false is kept for input that cannot be opened or
// read.
bool ReadAll(const std::string& input, std::string& text) {
  if (input == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    text = all.str();
    return !std::cin.bad();
  }
  // Binary mode leaves CR and LF as they are; TranscriptLines deals with both.
  std::ifstream file(input, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// Works per UTF-16 unit, so a character outside the basic plane, being a surrogate pair, comes out
// as two question marks.
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? char(c) : '?';
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bool stats = false;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The option may stand anywhere among the arguments. A lone "-" is no option: it falls through
    // to the paths and is read as standard input.
    if (arg == "--stats")
      stats = true;
    else if (arg.size() > 1 && arg[0] == '-' && arg != "-")
      return Usage("unknown option " + arg);
    else
      paths.push_back(arg);
  }
  if (paths.size() != 2) return Usage("expected INPUT and OUTPUT");
  const std::string& input = paths[0];
  const std::string& output = paths[1];
  // The output name is checked before any input is read, so a wrong ending costs no replay.
  const bool png = EndsWith(output, ".png");
  if (!png && !EndsWith(output, ".bmp")) return Usage("OUTPUT must end in .bmp or .png: " + output);

  std::string text;
  if (!ReadAll(input, text)) {
    std::cerr << "pictavo-replay: cannot read " << (input == "-" ? "standard input" : input) << "\n";
    return 1;
  }
  try {
    // Failures the board and the engine catch and report go to standard error.
    SetErrorSink([](const std::u16string& message, const std::u16string& where) {
      std::cerr << "Pictavo " << Narrow(where) << ": " << Narrow(message) << "\n";
    });
    // Declared before graphics and board, so it is destroyed after them even when an exception
    // leaves the block; graphics only gets the raw pointer.
    std::unique_ptr<FreeTypeFontRasterizer> fonts;
    // Fonts that cannot be set up do not end the run: fonts stays null and graphics is given that
    // null.
    try {
      fonts = std::make_unique<FreeTypeFontRasterizer>();
    } catch (const Exception& e) {
      std::cerr << "pictavo-replay: no text rendering: " << Narrow(e.Message()) << "\n";
    }
    TdmCommonGraphics graphics;
    graphics.SetFontRasterizer(fonts.get());
    auto board = std::make_unique<TfmPictavo>(graphics);
    // Lines that fail are reported on standard error but leave the exit code alone; the picture is
    // written from whatever state the board has reached.
    ReplayTranscript(*board, TranscriptLines(text), stats, std::cerr);
    const TBitmap32 shown = board->ComposedPicture();
    if (png)
      WritePng(shown, output);
    else
      WriteFileAtomically(output, BmpFile(shown));
    // The board was built on graphics, so it goes first, and only then is the rasterizer detached.
    board.reset();
    graphics.SetFontRasterizer(nullptr);
  } catch (const Exception& e) {
    std::cerr << "pictavo-replay: " << Narrow(e.Message()) << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "pictavo-replay: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
