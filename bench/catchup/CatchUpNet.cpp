// pictavo-catchup-net: the relay bot's catch-up measured over a real server. A feeder
// posts a seeded channel history of N operations into the paint channel (where the bot
// listens); then a late participant joins and draws what the bot sends it on a board of
// its own, until that board equals the board of the whole history. Prints what arrived
// and how long it took. bench/relay-catchup.sh starts the server and the bot around it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "board/Pictavo.h"
#include "chat/Framing.h"
#include "engine/CommonGraphics.h"
#include "engine/TextCodec.h"
#include "headless/FreeTypeFontRasterizer.h"
#include "relay/CatchUp.h"
#include "relay/IrcConnection.h"
#include "support/TranscriptGenerator.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Runs the connection until done() or timeoutMs; answers PING. False on a timeout or a
// closed connection.
template <class OnLine, class Done>
bool Pump(TIrcConnection& irc, OnLine onLine, Done done, double timeoutMs) {
  const auto start = Clock::now();
  while (!done()) {
    if (MsSince(start) > timeoutMs) return false;
    irc.Wait(50);
    const bool open = irc.Receive([&](const std::string& raw) {
      const auto m = chat::ParseIrcLine(raw);
      if (!m) return;
      if (m->Command == "PING") irc.Send("PONG", {m->Param(0)});
      onLine(*m);
    });
    if (!open) return false;
    irc.Flush();
  }
  return true;
}

bool SignIn(TIrcConnection& irc, const std::string& host, int port, const std::string& nick) {
  std::string error;
  if (!irc.Connect(host, port, error)) {
    std::cerr << "pictavo-catchup-net: " << error << "\n";
    return false;
  }
  irc.Send("NICK", {nick});
  irc.Send("USER", {nick, "0", "*", "catch-up measurement"});
  bool welcomed = false, joined = false;
  if (!Pump(
          irc, [&](const chat::IrcMessage& m) { welcomed |= m.Command == "001"; }, [&] { return welcomed; }, 10000))
    return false;
  irc.Send("JOIN", {"#pictavo"});
  return Pump(
      irc, [&](const chat::IrcMessage& m) { joined |= m.Command == "JOIN" && m.Nick() == nick; },
      [&] { return joined; }, 10000);
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 0, operations = 10000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i], value = argv[i + 1];
    if (arg == "--server") {
      host = value.substr(0, value.find(':'));
      port = std::atoi(value.c_str() + value.find(':') + 1);
    } else if (arg == "--operations") {
      operations = std::atoi(value.c_str());
    }
  }
  if (!port) {
    std::cerr << "usage: pictavo-catchup-net --server HOST:PORT [--operations N]\n";
    return 2;
  }
  FreeTypeFontRasterizer fonts;
  TdmCommonGraphics graphics;
  graphics.SetFontRasterizer(&fonts);
  {
    // The server takes about 11 KB a second from one connection, so the history comes from
    // several feeders at once; a watcher in the channel draws it in the order the server
    // relays it, the order the bot gets it too: its board is what everyone who saw it all has.
    TfmPictavo reference(graphics);
    TIrcConnection watcher;
    if (!SignIn(watcher, host, port, "watcher")) return 1;
    constexpr int kFeeders = 12;
    std::vector<std::unique_ptr<TIrcConnection>> feeders;
    for (int f = 0; f < kFeeders; ++f) {
      feeders.push_back(std::make_unique<TIrcConnection>());
      if (!SignIn(*feeders.back(), host, port, "feeder" + std::to_string(f))) return 1;
    }
    TTranscriptGenerator history(2026);
    std::size_t historyBytes = 0, historyLines = 0;
    const auto feedStarted = Clock::now();
    unsigned id = 1;
    for (int i = 0; i < operations; ++i) {
      TIrcConnection& feeder = *feeders[std::size_t(i % kFeeders)];
      const std::string utf8 = Utf16ToUtf8(history.UserMessage());
      historyBytes += utf8.size();
      for (const std::string& part : chat::FrameMessage(
               utf8, id++, chat::PrivmsgTextBudget("feeder" + std::to_string(i % kFeeders), "#pictavo"))) {
        feeder.Send("PRIVMSG", {"#pictavo", part});
        ++historyLines;
      }
    }
    chat::Reassembler watched;
    int drawn = 0;
    auto watch = [&](const chat::IrcMessage& m) {
      if (m.Command != "PRIVMSG") return;
      watched.Feed(m.Nick(), m.Param(0), m.Param(1), 0);
      while (auto whole = watched.Next()) {
        reference.ApplyPaintMessage(Utf8ToUtf16(whole->Text, Utf8Errors::EachSequence));
        ++drawn;
      }
    };
    while (drawn < operations && MsSince(feedStarted) < 600000) {
      for (auto& f : feeders) {
        f->Flush();
        f->Receive([&](const std::string& raw) {
          if (auto m = chat::ParseIrcLine(raw); m && m->Command == "PING") f->Send("PONG", {m->Param(0)});
        });
      }
      watcher.Wait(5);
      watcher.Receive([&](const std::string& raw) {
        const auto m = chat::ParseIrcLine(raw);
        if (!m) return;
        if (m->Command == "PING") watcher.Send("PONG", {m->Param(0)});
        watch(*m);
      });
    }
    if (drawn < operations) {
      std::cerr << "pictavo-catchup-net: the server relayed " << drawn << " of " << operations << " messages\n";
      return 1;
    }
    std::printf("history: %d operations, %zu bytes, %zu lines, relayed in %.0f ms\n", operations, historyBytes,
                historyLines, MsSince(feedStarted));

    // The late participant: everything the relay bot sends it goes to a board of its own.
    TfmPictavo late(graphics);
    TIrcConnection carol;
    const auto joinStarted = Clock::now();
    if (!SignIn(carol, host, port, "carol")) return 1;
    const double joinedMs = MsSince(joinStarted);
    chat::Reassembler reassembler;
    std::size_t lines = 0, bytes = 0, messages = 0;
    double firstLineMs = -1, identicalMs = -1;
    const bool done = Pump(
        carol,
        [&](const chat::IrcMessage& m) {
          if (m.Command != "PRIVMSG" || m.Param(0) != "carol") return;
          if (firstLineMs < 0) firstLineMs = MsSince(joinStarted);
          ++lines;
          bytes += m.Param(1).size();
          reassembler.Feed(m.Nick(), "carol", m.Param(1), 0);
          while (auto whole = reassembler.Next()) {
            ++messages;
            late.ApplyPaintMessage(Utf8ToUtf16(whole->Text, Utf8Errors::EachSequence));
            if (BoardDifference(late, reference).empty()) identicalMs = MsSince(joinStarted);
          }
        },
        [&] { return identicalMs >= 0; }, 600000);
    if (!done) {
      std::printf("the late board never became identical: %s\n", BoardDifference(late, reference).c_str());
      return 1;
    }
    std::printf(
        "catch-up: %zu messages, %zu lines, %zu bytes (%.1f%% of the history); joined in %.1f ms, first line after "
        "%.1f ms, board identical (picture, layers, redo entries, UndoCount %d) after %.1f ms\n",
        messages, lines, bytes, 100.0 * double(bytes) / double(historyBytes), joinedMs, firstLineMs,
        int(late.UndoCount()), identicalMs);
  }
  graphics.SetFontRasterizer(nullptr);
  return 0;
}
