#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Chat messages longer than one IRC line, carried whole and in order over several
// PRIVMSG lines. A message that fits one line and does not look like a part goes as it
// is, so short messages read the same in any client. A longer one goes as parts:
//
//     "\x0F" "PV " ID " " K "/" N " " CHUNK
//
// ID is the sender's message number (decimal, 0..9999, counting on), K the part (1..N),
// N the number of parts (at most 9999), CHUNK the next bytes of the message's UTF-8, cut
// between characters, never inside one. "\x0F" (reset formatting) keeps the header plain
// in clients that show formatting; a legacy client shows each part as a line of its own.
namespace chat {

constexpr std::size_t kMaxFramedMessage = 1 << 20;  // bytes of UTF-8 a receiver reassembles
constexpr int kMaxParts = 9999;

// The PRIVMSG texts of one message, in order. Nothing when the message holds NUL, CR or
// LF (a chat line cannot carry them), is longer than kMaxFramedMessage, or lineBudget is
// too small for a header and one character.
std::vector<std::string> FrameMessage(std::string_view message, unsigned id, std::size_t lineBudget);

// The bytes left for the text of a PRIVMSG once the server has put the sender's prefix
// before it (nick!user@host at their longest) and the target after the command.
std::size_t PrivmsgTextBudget(std::string_view nick, std::string_view target);

// Reassembles parts per sender and target and hands out whole messages in the order
// their first lines arrived: a message still incomplete holds back the messages that
// arrived after its first part, so the order is the server's, whatever the length. It
// holds them back for a while only (Release): a sender that never finishes, or finishes
// very slowly, cannot stop everyone else's messages.
//
// A part that repeats the last one received is ignored; a part that skips one drops the
// message (a drawing with a hole in it cannot be drawn), as does a first part of a new
// message before the old one is whole, a sender that leaves, or a message idle for longer
// than Expire's limit. Parts of an unknown or dropped message are ignored.
class Reassembler {
 public:
  struct Message {
    std::string From, To, Text;
  };

  void Feed(const std::string& from, const std::string& to, std::string_view text, std::uint64_t nowMs);
  std::optional<Message> Next();
  // Drops the incomplete messages of a sender that left.
  void Forget(const std::string& from);
  // Drops incomplete messages that got no part for idleMs.
  void Expire(std::uint64_t nowMs, std::uint64_t idleMs);
  // Messages behind an incomplete one whose first part came more than holdMs ago go on
  // without waiting for it; it follows them when it is whole.
  void Release(std::uint64_t nowMs, std::uint64_t holdMs);
  // Why messages were dropped, one note each, since the last call.
  std::vector<std::string> TakeNotes();
  std::size_t Pending() const { return queue_.size(); }

 private:
  struct Entry {
    std::string From, To, Text;
    bool Complete = false;
    bool Dropped = false;
    int Id = -1, Next = 1, Count = 0;
    std::uint64_t LastPart = 0;
    std::uint64_t FirstPart = 0;
    bool Released = false;   // no longer holds back the messages after it
    bool Delivered = false;  // handed out from behind a released one; gone when at the front
  };
  using Key = std::pair<std::string, std::string>;
  void Drop(Entry& e, const std::string& why);

  std::deque<Entry> queue_;
  std::uint64_t serial_ = 0;           // of queue_.front()
  std::map<Key, std::uint64_t> open_;  // serial of each key's incomplete message
  std::map<Key, int> lastId_;          // each key's last message number seen
  std::vector<std::string> notes_;
};

}  // namespace chat
