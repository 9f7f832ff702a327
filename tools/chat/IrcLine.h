#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// IRC lines (RFC 1459 with the IRCv3 additions clients meet): parsing and building one
// line, and cutting a byte stream into lines. Bytes in, bytes out: text is UTF-8 on the
// wire and stays so here. No sockets, no operating system: the host stand-in and the relay
// bot share this code.
namespace chat {

// A line carries at most this many bytes, CR LF included.
constexpr std::size_t kMaxIrcLine = 512;

struct IrcMessage {
  std::string Prefix;               // without the leading ':'; empty when the line has none
  std::string Command;              // upper-cased when letters ("PRIVMSG"), or three digits ("001")
  std::vector<std::string> Params;  // the trailing one included, without its ':'

  // The parts of a prefix "nick!user@host": the nick (or the whole prefix of a server),
  // and "user@host" (empty when the prefix has none).
  std::string Nick() const;
  std::string UserHost() const;
  const std::string& Param(std::size_t i) const;  // empty past the end
};

// One line without its CR LF. Message tags ("@a=b;c ") are read past. Nothing when the line
// has no command, or holds NUL, CR or LF.
std::optional<IrcMessage> ParseIrcLine(std::string_view line);

// The line of a message, CR LF included: the last parameter is written trailing (after
// " :") when it is empty, holds a blank or starts with ':'. Nothing when a parameter holds
// NUL, CR or LF, a middle parameter is empty, holds a blank or starts with ':', or the line
// would be longer than kMaxIrcLine.
std::optional<std::string> BuildIrcLine(std::string_view command, const std::vector<std::string>& params,
                                        std::string_view prefix = {});

// A CTCP request or reply inside a PRIVMSG or NOTICE text: "\x01COMMAND args\x01" (the
// closing \x01 may be missing). Nothing for plain chat text.
struct Ctcp {
  std::string Command;  // "ACTION", "VERSION", ...
  std::string Args;
};
std::optional<Ctcp> CtcpOf(std::string_view text);

// IRC compares nicks and channel names without regard to the letter case of A to Z
// (and, in the rfc1459 mapping, of "[]\~" against "{}|^").
bool SameIrcName(std::string_view a, std::string_view b);

// Cuts received bytes into lines: LF ends a line, a CR before it is dropped. A line longer
// than the limit is cut to it, and the rest up to its LF is dropped.
class IrcLineReader {
 public:
  explicit IrcLineReader(std::size_t limit = 16 * 1024) : limit_(limit) {}
  void Feed(std::string_view bytes);
  std::optional<std::string> Next();

 private:
  std::size_t limit_;
  std::string partial_;
  bool skipping_ = false;
  std::vector<std::string> ready_;
  std::size_t readyAt_ = 0;
};

}  // namespace chat
