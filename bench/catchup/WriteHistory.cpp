// pictavo-history: writes the seeded channel history of the catch-up benchmarks (the
// messages users send, clearings now and then) as UTF-8, one message a line, for the
// host stand-in's channel-msgs to feed the plug-in under Wine.
//   pictavo-history FILE [OPERATIONS]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/TextCodec.h"
#include "support/TranscriptGenerator.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pictavo-history FILE [OPERATIONS]\n");
    return 2;
  }
  const int operations = argc > 2 ? std::atoi(argv[2]) : 10000;
  std::ofstream out(argv[1], std::ios::binary);
  TTranscriptGenerator generator(2026);
  for (int i = 0; i < operations; ++i) {
    const std::string line = Utf16ToUtf8(generator.UserMessage());
    if (line.find_first_of("\r\n") != std::string::npos) return 1;  // one message a line
    out << line << '\n';
  }
  return out ? 0 : 1;
}
