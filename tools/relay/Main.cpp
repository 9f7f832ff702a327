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

#include "CatchUp.h"
#include "IrcConnection.h"
#include "RelayHistory.h"
#include "board/Pictavo.h"
#include "chat/Framing.h"
#include "chat/IrcLine.h"
#include "engine/CommonGraphics.h"
#include "engine/ErrorReport.h"
#include "engine/Exception.h"
#include "engine/TextCodec.h"
#include "headless/FreeTypeFontRasterizer.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
  stopRequested = 1;
}

struct Options {
  std::string host = "127.0.0.1";
  int port = 6667;
  std::string nick = "VozevAzu";
  std::string channel = "pictavo";
  int burst = 5;         // lines sent at once before pacing starts
  int intervalMs = 600;  // then one line each interval; 0: no pacing
  std::size_t maxMessage = chat::kMaxFramedMessage;
  std::string readyFile;
};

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

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class RelayBot {
 public:
  explicit RelayBot(Options options) : o_(std::move(options)), tokens_(o_.burst) {
    try {
      fonts_ = std::make_unique<FreeTypeFontRasterizer>();
    } catch (const Exception&) {
      Note("no text rendering: texts compare as drawn without glyphs");
    }
    graphics_.SetFontRasterizer(fonts_.get());
    board_ = std::make_unique<TfmPictavo>(graphics_);
  }
  ~RelayBot() {
    board_.reset();
    graphics_.SetFontRasterizer(nullptr);
  }

  int Run() {
    std::string error;
    if (!irc_.Connect(o_.host, o_.port, error)) {
      Note(error);
      return 1;
    }
    Note("connected to " + o_.host + ":" + std::to_string(o_.port));
    Send("NICK", {o_.nick});
    Send("USER", {o_.nick, "0", "*", "Pictavo relay"});
    while (!stopRequested) {
      irc_.Wait(paced_.empty() ? 1000 : std::max(1, int(NextLineDueMs())));
      if (!irc_.Receive([this](const std::string& line) { Handle(line); })) {
        Note("the server closed the connection");
        return 1;
      }
      const auto now = std::uint64_t(MsSince(start_));
      reassembler_.Expire(now, 60000);
      reassembler_.Release(now, 20000);
      while (auto m = reassembler_.Next()) Received(*m);
      for (auto& note : reassembler_.TakeNotes()) Note(note);
      SendPaced();
      irc_.Flush();
    }
    Send("QUIT", {"relay stopped"});
    return 0;
  }

 private:
  void Note(const std::string& line) { std::cerr << "pictavo-relay: " << line << std::endl; }
  void Send(const std::string& command, const std::vector<std::string>& params) { irc_.Send(command, params); }

  void Handle(const std::string& raw) {
    const auto m = chat::ParseIrcLine(raw);
    if (!m) return;
    const std::string from = m->Nick();
    const bool self = chat::SameIrcName(from, nick_);
    const std::string channel = "#" + o_.channel;
    if (m->Command == "PING") {
      Send("PONG", {m->Param(0)});
    } else if (m->Command == "001") {
      nick_ = m->Param(0);
      Send("JOIN", {channel});
    } else if (m->Command == "433") {
      Note("the nick " + o_.nick + " is taken");
      stopRequested = 1;
    } else if (m->Command == "JOIN" && chat::SameIrcName(m->Param(0), channel)) {
      if (self) {
        Note("joined " + channel + " as " + nick_);
        if (!o_.readyFile.empty()) std::ofstream(o_.readyFile) << nick_ << "\n";
      } else {
        CatchUp(from);
      }
    } else if ((m->Command == "PART" && chat::SameIrcName(m->Param(0), channel)) || m->Command == "QUIT") {
      reassembler_.Forget(from);
      // A catch-up for someone who left is of no use.
      std::erase_if(paced_, [&](const Line& l) { return chat::SameIrcName(l.target, from); });
    } else if (m->Command == "PRIVMSG" && !self && chat::SameIrcName(m->Param(0), channel) &&
               !chat::CtcpOf(m->Param(1))) {
      reassembler_.Feed(from, channel, m->Param(1), std::uint64_t(MsSince(start_)));
    } else if (m->Command == "PRIVMSG" && !self && chat::SameIrcName(m->Param(0), nick_) &&
               m->Param(1) == Utf16ToUtf8(std::u16string(kResyncRequest))) {
      // A board out of step: the history again, from blank.
      CatchUp(from, true);
    }
  }

  // A whole message of the channel: the board draws it, the history keeps it.
  void Received(const chat::Reassembler::Message& m) {
    const std::u16string text = Utf8ToUtf16(m.Text, Utf8Errors::EachSequence);
    if (!IsPaintMessage(text)) return;
    try {
      board_->ApplyPaintMessage(text);
    } catch (const Exception& e) {
      Note("a message failed on the board: " + Utf16ToUtf8(e.Message()));
    }
    history_.AddMessage(text);
    // A long-lived bot keeps only what a newcomer needs.
    if (history_.EventCount() > 50000) history_.Compact();
  }

  // The picture so far for user; fromBlank: its board is to start from blank first (our
  // copies do, older ones draw the history over what they show).
  void CatchUp(const std::string& user, bool fromBlank = false) {
    if (history_.Empty() && !fromBlank) {
      Note(user + " joined; nothing drawn yet");
      return;
    }
    const auto started = Clock::now();
    const std::size_t budget = chat::PrivmsgTextBudget(nick_, user);
    TCatchUp c = history_.Empty() ? TCatchUp{} : BuildCatchUp(history_, *board_, graphics_, o_.maxMessage);
    if (!c.Problem.empty()) Note(c.Problem + "; sending it " + c.Way);
    if (fromBlank) {
      const std::u16string first = std::u16string(kResyncElement);
      if (c.Messages.empty())
        c.Messages.push_back(WrapPaintCommand(first));
      else
        c.Messages.front().insert(std::u16string(u"[url=").size(), first + u"\t");
      Note("re-sync for " + user);
    }
    std::size_t lines = 0, bytes = 0;
    for (const std::u16string& message : c.Messages) {
      const auto parts = chat::FrameMessage(Utf16ToUtf8(message), nextId_++, budget);
      for (const auto& part : parts) {
        paced_.push_back({user, part});
        bytes += part.size();
      }
      lines += parts.size();
    }
    char text[320];
    std::snprintf(text, sizeof text,
                  "catch-up for %s: %zu of %zu events kept (%zu pads), %zu messages, %zu lines, %zu bytes, "
                  "built in %.1f ms",
                  user.c_str(), c.Stats.KeptEvents, c.Stats.Events, c.Stats.Pads, c.Messages.size(), lines, bytes,
                  MsSince(started));
    Note(text);
    pending_[user] = {started, lines};
  }

  // Milliseconds until the next paced line may go.
  double NextLineDueMs() const {
    if (o_.intervalMs <= 0 || tokens_ >= 1) return 0;
    return std::max(0.0, o_.intervalMs - MsSince(lastRefill_));
  }

  void SendPaced() {
    if (o_.intervalMs > 0) {
      while (tokens_ < o_.burst && MsSince(lastRefill_) >= o_.intervalMs) {
        tokens_ += 1;
        lastRefill_ += std::chrono::milliseconds(o_.intervalMs);
      }
      if (tokens_ >= o_.burst) lastRefill_ = Clock::now();
    }
    // Lines wait while the socket's buffer is full: the server reads at its own pace.
    while (!paced_.empty() && (o_.intervalMs <= 0 || tokens_ >= 1) && irc_.Unsent() < 256 * 1024) {
      Line line = std::move(paced_.front());
      paced_.pop_front();
      Send("PRIVMSG", {line.target, line.text});
      if (o_.intervalMs > 0) tokens_ -= 1;
      auto it = pending_.find(line.target);
      if (it != pending_.end() && --it->second.lines == 0) {
        char text[160];
        std::snprintf(text, sizeof text, "catch-up for %s sent in %.1f ms", line.target.c_str(),
                      MsSince(it->second.started));
        Note(text);
        pending_.erase(it);
      }
    }
  }

  struct Line {
    std::string target, text;
  };
  struct Pending {
    Clock::time_point started;
    std::size_t lines = 0;
  };

  Options o_;
  std::unique_ptr<FreeTypeFontRasterizer> fonts_;
  TdmCommonGraphics graphics_;
  std::unique_ptr<TfmPictavo> board_;
  TRelayHistory history_;
  TIrcConnection irc_;
  std::string nick_;
  chat::Reassembler reassembler_;
  std::deque<Line> paced_;
  std::map<std::string, Pending> pending_;
  double tokens_ = 0;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastRefill_ = Clock::now();
  unsigned nextId_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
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
      o.burst = std::max(1, std::atoi(value.c_str()));
    } else if (arg == "--interval-ms") {
      o.intervalMs = std::max(0, std::atoi(value.c_str()));
    } else if (arg == "--max-message") {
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
  RelayBot bot(o);
  return bot.Run();
}
