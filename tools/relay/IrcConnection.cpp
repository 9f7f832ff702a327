/*
 * Carries IRC lines over one TCP socket. Outgoing lines gather in output_, from which Flush gives
 * the socket what it takes at once; incoming bytes pass through reader_, which hands back whole
 * lines. After Connect, the caller loops over Wait, Receive and Flush, and of these Wait is where
 * the time is spent.
 */
#include "IrcConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TIrcConnection::~TIrcConnection() {
  if (socket_ >= 0) close(socket_);
}

bool TIrcConnection::Connect(const std::string& host, int port, std::string& error) {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(std::uint16_t(port));
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    error = "not an IPv4 address: " + host;
    return false;
  }
  if (socket_ < 0 || connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    error = "cannot connect to " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void TIrcConnection::Send(const std::string& command, const std::vector<std::string>& params) {
  // A message BuildIrcLine refuses, such as one over 512 bytes, queues nothing; earlier output is
  // still flushed.
  if (auto line = chat::BuildIrcLine(command, params)) output_ += *line;
  Flush();
}

void TIrcConnection::Flush() {
  while (!output_.empty()) {
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which ends the
    // process by default.
    const ssize_t n = ::send(socket_, output_.data(), output_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n <= 0) return;
    output_.erase(0, std::size_t(n));
  }
}

bool TIrcConnection::Receive(const std::function<void(const std::string& line)>& onLine) {
  char buffer[65536];
  const ssize_t n = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n == 0) return false;
  // Nothing to read yet still counts as connected.
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  reader_.Feed(std::string_view(buffer, std::size_t(n)));
  while (auto line = reader_.Next()) onLine(*line);
  return true;
}

void TIrcConnection::Wait(int timeoutMs) {
  // POLLOUT is asked for only with output queued: an idle socket is usually writable, so poll
  // would return at once.
  pollfd p{socket_, short(POLLIN | (output_.empty() ? 0 : POLLOUT)), 0};
  poll(&p, 1, timeoutMs);
}
