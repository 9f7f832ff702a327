#pragma once
#include <functional>
#include <string>
#include <vector>

#include "chat/IrcLine.h"

// A connection to an IRC server over a POSIX socket: lines out through a buffer that is
// flushed as the socket takes it, lines in as they complete. No name lookups: the server
// is an IPv4 address.
class TIrcConnection {
 public:
  TIrcConnection() = default;
  TIrcConnection(const TIrcConnection&) = delete;
  TIrcConnection& operator=(const TIrcConnection&) = delete;
  ~TIrcConnection();

  // False with the reason in error when the connection cannot be made.
  bool Connect(const std::string& host, int port, std::string& error);
  int Socket() const { return socket_; }
  // Queues one line and sends what the socket takes now.
  void Send(const std::string& command, const std::vector<std::string>& params);
  void Flush();
  std::size_t Unsent() const { return output_.size(); }
  // Reads what has arrived and hands each whole line to onLine; false when the server
  // closed the connection.
  bool Receive(const std::function<void(const std::string& line)>& onLine);
  // Waits up to timeoutMs for something to read (or for room to send what is queued).
  void Wait(int timeoutMs);

 private:
  int socket_ = -1;
  std::string output_;
  chat::IrcLineReader reader_;
};
