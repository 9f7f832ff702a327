/*
 * Parses and builds single IRC lines, unpacks CTCP texts, compares names, and cuts a byte stream
 * into lines. IrcLineReader takes bytes in pieces of any size and yields lines without their
 * ending, the form ParseIrcLine needs, as it refuses CR, LF and NUL. BuildIrcLine goes the other
 * way and adds the ending itself. Malformed input gives an empty optional.
 */
#include "chat/IrcLine.h"

namespace chat {

namespace {

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

// IRC's traditional case mapping, in which []\~ are the capitals of {}|^; so Bob[1] and bob{1} are
// the same name.
char FoldIrc(char c) {
  if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
  switch (c) {
    case '[':
      return '{';
    case ']':
      return '}';
    case '\\':
      return '|';
    case '~':
      return '^';
  }
  return c;
}

}  // namespace

// Without a '!', as in a server's prefix, find gives npos and the whole prefix is returned.
std::string IrcMessage::Nick() const {
  return Prefix.substr(0, Prefix.find('!'));
}

std::string IrcMessage::UserHost() const {
  const std::size_t bang = Prefix.find('!');
  return bang == std::string::npos ? std::string() : Prefix.substr(bang + 1);
}

// The static empty string lets a missing parameter be returned by reference, so callers need not
// check the count first.
const std::string& IrcMessage::Param(std::size_t i) const {
  static const std::string empty;
  return i < Params.size() ? Params[i] : empty;
}

// ":a!b@c privmsg #x :hi there" gives the prefix a!b@c, the command PRIVMSG and the parameters
// "#x" and "hi there".
std::optional<IrcMessage> ParseIrcLine(std::string_view line) {
  if (HasLineBreakOrNul(line)) return std::nullopt;
  // Takes the next word off the front of line and leaves the blank after it, which is why the
  // steps below skip blanks before looking at the first character.
  auto word = [&line]() {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    const std::size_t end = line.find(' ');
    std::string_view w = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return w;
  };
  IrcMessage m;
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  if (!line.empty() && line.front() == '@') word();  // message tags
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  if (!line.empty() && line.front() == ':') m.Prefix = std::string(word().substr(1));
  const std::string_view command = word();
  if (command.empty()) return std::nullopt;
  for (char c : command) m.Command += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  for (;;) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty()) break;
    // The last parameter runs to the end of the line with its blanks kept, and may be empty.
    if (line.front() == ':') {
      m.Params.emplace_back(line.substr(1));
      break;
    }
    m.Params.emplace_back(word());
  }
  return m;
}

std::optional<std::string> BuildIrcLine(std::string_view command, const std::vector<std::string>& params,
                                        std::string_view prefix) {
  if (command.empty() || command.find(' ') != std::string_view::npos || HasLineBreakOrNul(command) ||
      HasLineBreakOrNul(prefix) || prefix.find(' ') != std::string_view::npos)
    return std::nullopt;
  std::string line;
  if (!prefix.empty()) line += ":" + std::string(prefix) + " ";
  line += command;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const std::string& p = params[i];
    if (HasLineBreakOrNul(p)) return std::nullopt;
    // An empty parameter, one with a blank or one starting with ':' can only be written after "
    // :", which takes the rest of the line. So it is accepted in the last place only.
    const bool plain = !p.empty() && p.find(' ') == std::string::npos && p.front() != ':';
    if (i + 1 < params.size()) {
      if (!plain) return std::nullopt;
      line += " " + p;
    } else {
      line += plain ? " " + p : " :" + p;
    }
  }
  line += "\r\n";
  // The limit includes the closing CR LF. A line too long is refused, not cut.
  if (line.size() > kMaxIrcLine) return std::nullopt;
  return line;
}

// "\x01" followed by "ACTION waves" gives the command ACTION and the argument text waves; the
// closing \x01 may be absent.
std::optional<Ctcp> CtcpOf(std::string_view text) {
  if (text.size() < 2 || text.front() != '\x01') return std::nullopt;
  text.remove_prefix(1);
  if (!text.empty() && text.back() == '\x01') text.remove_suffix(1);
  const std::size_t blank = text.find(' ');
  Ctcp c;
  c.Command = std::string(text.substr(0, blank));
  if (c.Command.empty()) return std::nullopt;
  if (blank != std::string_view::npos) c.Args = std::string(text.substr(blank + 1));
  return c;
}

bool SameIrcName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldIrc(a[i]) != FoldIrc(b[i])) return false;
  return true;
}

// Bytes after the last LF wait in partial_ for the next call, so a line may arrive in any number
// of pieces.
void IrcLineReader::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, lf);
    if (!skipping_) {
      // Stores at most limit_ bytes of a line. Once full with no LF in sight, skipping_ discards
      // the rest up to the LF, and the shortened line is still delivered.
      partial_.append(piece.substr(0, limit_ > partial_.size() ? limit_ - partial_.size() : 0));
      if (partial_.size() >= limit_ && lf == std::string_view::npos) skipping_ = true;
    }
    if (lf == std::string_view::npos) return;
    // Done on the joined line, since CR and LF may arrive in different calls.
    if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
    ready_.push_back(std::move(partial_));
    partial_.clear();
    skipping_ = false;
    bytes.remove_prefix(lf + 1);
  }
}

// Lines are moved out by index, and ready_ is emptied only when a call finds nothing left, so
// callers should read until they get nothing.
std::optional<std::string> IrcLineReader::Next() {
  if (readyAt_ == ready_.size()) {
    ready_.clear();
    readyAt_ = 0;
    return std::nullopt;
  }
  return std::move(ready_[readyAt_++]);
}

}  // namespace chat
