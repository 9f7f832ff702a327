#pragma once
// The relay bot's behaviour apart from its socket: what it answers to each line the server
// sends, and when its paced lines may go. The clock is the caller's, so tests run it.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RelayHistory.h"
#include "board/Pictavo.h"
#include "chat/Framing.h"
#include "engine/CommonGraphics.h"

struct TRelayOptions {
  std::string host = "127.0.0.1";
  int port = 6667;
  std::string nick = "VozevAzu";
  std::string channel = "pictavo";
  int burst = 5;         // lines sent at once before pacing starts
  int intervalMs = 600;  // then one line each interval; 0: no pacing
  std::size_t maxMessage = chat::kMaxFramedMessage;
  std::string readyFile;
};

class TRelayBot {
 public:
  using Clock = std::chrono::steady_clock;
  // Send: one IRC line out (command and parameters); Note: a log line; Now: the clock;
  // Unsent: bytes still in the socket's buffer (paced lines wait while it is full).
  struct Io {
    std::function<void(const std::string& command, const std::vector<std::string>& params)> Send;
    std::function<void(const std::string& line)> Note;
    std::function<Clock::time_point()> Now = [] { return Clock::now(); };
    std::function<std::size_t()> Unsent = [] { return std::size_t(0); };
  };
  TRelayBot(TRelayOptions options, class FontRasterizer* fonts, Io io);
  ~TRelayBot();
  TRelayBot(const TRelayBot&) = delete;
  TRelayBot& operator=(const TRelayBot&) = delete;

  // Registers with the server.
  void Start();
  // One line from the server.
  void Handle(const std::string& raw);
  // Whole channel messages drawn and kept, then the paced lines that may go now.
  void Tick();
  // Milliseconds until the next paced line may go; -1 when none waits.
  double NextLineDueMs() const;
  bool StopRequested() const { return stop_; }

 private:
  void Note(const std::string& line) { io_.Note(line); }
  void Send(const std::string& command, const std::vector<std::string>& params) { io_.Send(command, params); }
  double MsSince(Clock::time_point t) const;
  void Received(const chat::Reassembler::Message& m);
  void CatchUp(const std::string& user, bool fromBlank = false);
  void Drop(const std::string& user);
  void SendPaced();

  struct Line {
    std::string target, text;
  };
  struct Pending {
    Clock::time_point started;
    std::size_t lines = 0;
  };

  TRelayOptions o_;
  Io io_;
  TdmCommonGraphics graphics_;
  std::unique_ptr<TfmPictavo> board_;
  TRelayHistory history_;
  std::string nick_;
  chat::Reassembler reassembler_;
  std::deque<Line> paced_;
  std::map<std::string, Pending> pending_;
  double tokens_ = 0;
  Clock::time_point start_;
  Clock::time_point lastRefill_;
  unsigned nextId_ = 1;
  bool stop_ = false;
};
