// pictavo-relay: the relay bot. Joins the paint channel, keeps its drawing history on a
// board of its own, and brings every participant who joins the picture drawn so far, in
// private messages that the participants' plug-ins draw on the paint channel's board.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "IrcConnection.h"
#include "RelayBot.h"
#include "engine/ErrorReport.h"
#include "engine/Exception.h"
#include "engine/TextCodec.h"
#include "headless/FreeTypeFontRasterizer.h"

namespace {

// The handler does no more than set this flag, since little else may be done inside a signal
// handler. Run reads it once a round, so a stop takes effect after the current round ends.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
  stopRequested = 1;
}

using Options = TRelayOptions;

// The return value is the exit status for main to pass on: 2 for bad arguments, where Run gives 1
// for a failed or lost connection.
int Usage(const std::string& problem) {
  std::cerr << "pictavo-relay: " << problem << "\n"
            << "usage: pictavo-relay --server HOST:PORT [--nick NAME] [--channel NAME] [--burst N]\n"
            << "                     [--interval-ms MS] [--max-message BYTES] [--ready-file PATH]\n"
            << "  --server HOST:PORT  the IRC server (an IPv4 address: nothing is looked up)\n"
            << "  --nick NAME         the relay account (default VozevAzu)\n"
            << "  --channel NAME      the paint channel without '#' (default pictavo)\n"
            << "  --burst N, --interval-ms MS  pacing of the catch-up: N lines at once, then one\n"
            << "                      line every MS milliseconds (default 5 and 600; 0: no pacing)\n"
            << "  --max-message BYTES the longest catch-up message, UTF-8 (default 1048576)\n"
            << "  --ready-file PATH   written once the bot is in the channel\n";
  return 2;
}

void Note(const std::string& line) {
  std::cerr << "pictavo-relay: " << line << std::endl;
}

// The bot on a socket: what arrives handed to it, what it sends flushed as the socket takes it.
int Run(const Options& o) {
  // Declared before the bot and so destroyed after it: the bot's graphics use this rasterizer
  // until its destructor detaches it.
  std::unique_ptr<FreeTypeFontRasterizer> fonts;
  try {
    fonts = std::make_unique<FreeTypeFontRasterizer>();
  } catch (const Exception&) {
    Note("no text rendering: texts compare as drawn without glyphs");
  }
  TIrcConnection irc;
  // The callbacks hold irc by reference, so irc must outlive the bot. Unsent lets the bot hold
  // back paced lines while output_ is large.
  TRelayBot bot(o, fonts.get(),
                {[&](const std::string& command, const std::vector<std::string>& params) { irc.Send(command, params); },
                 Note, [] { return TRelayBot::Clock::now(); }, [&] { return irc.Unsent(); }});
  std::string error;
  if (!irc.Connect(o.host, o.port, error)) {
    Note(error);
    return 1;
  }
  Note("connected to " + o.host + ":" + std::to_string(o.port));
  bot.Start();
  while (!stopRequested && !bot.StopRequested()) {
    const double due = bot.NextLineDueMs();
    // With no paced line waiting, the loop still wakes each second so that Tick can expire and
    // release partial messages. Otherwise it sleeps until the line is due, at least 1 ms: 599.7
    // gives 599, and 0.4 gives 1 where a plain cast would give 0 and spin.
    irc.Wait(due < 0 ? 1000 : std::max(1, int(due)));
    if (!irc.Receive([&](const std::string& line) { bot.Handle(line); })) {
      Note("the server closed the connection");
      return 1;
    }
    // Runs after Receive, so a message completed by the lines just handled can be drawn in the
    // same round.
    bot.Tick();
    irc.Flush();
  }
  irc.Send("QUIT", {"relay stopped"});
  irc.Flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each option takes a value, so a last argument standing alone is refused before its name is
    // looked at.
    if (i + 1 >= argc) return Usage("missing value of " + arg);
    const std::string value = argv[++i];
    if (arg == "--server" && value.find(':') != std::string::npos) {
      o.host = value.substr(0, value.find(':'));
      o.port = std::atoi(value.c_str() + value.find(':') + 1);
    } else if (arg == "--nick") {
      o.nick = value;
    } else if (arg == "--channel") {
      o.channel = value;
    } else if (arg == "--burst") {
      // At least 1, because the bot's tokens never rise above the burst and a paced line needs a
      // whole token; with 0 nothing would be sent. Text that is no number reads as 0 and becomes
      // 1.
      o.burst = std::max(1, std::atoi(value.c_str()));
    } else if (arg == "--interval-ms") {
      o.intervalMs = std::max(0, std::atoi(value.c_str()));
    } else if (arg == "--max-message") {
      // The floor is applied before the cast, so a negative value becomes 64 and not a huge
      // unsigned size.
      o.maxMessage = std::size_t(std::max(64, std::atoi(value.c_str())));
    } else if (arg == "--ready-file") {
      o.readyFile = value;
    } else {
      return Usage("unknown option " + arg);
    }
  }
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  SetErrorSink([](const std::u16string& message, const std::u16string& where) {
    std::cerr << "pictavo-relay: Pictavo " << Utf16ToUtf8(where) << ": " << Utf16ToUtf8(message) << "\n";
  });
  return Run(o);
}
