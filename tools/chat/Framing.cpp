/*
 * Splits a chat message into numbered parts that fit IRC lines, and joins such parts again on the
 * receiving side. Feed appends an entry to queue_ for each plain text or first part, and later
 * parts grow that entry through open_. Next takes whole messages from the queue, while Release,
 * Expire and Forget change what may hold them back. Entries leave queue_ only at the front, with
 * serial_ counting them, so the serials kept in open_ stay valid. Feed, Release and Expire have to
 * be given times from the same clock.
 */
#include "chat/Framing.h"

#include <algorithm>

#include "chat/IrcLine.h"

namespace chat {

namespace {

constexpr std::string_view kMark = "\x0FPV ";

// Takes one to four digits, so the value is at most 9999 and cannot overflow; signs and blanks are
// refused, leading zeros are not.
bool Digits(std::string_view s, int& value) {
  if (s.empty() || s.size() > 4) return false;
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

struct Header {
  int Id = 0, Part = 0, Count = 0;
  // Points into the text given to ReadHeader and is valid only as long as that text.
  std::string_view Chunk;
};

// "\x0FPV ID K/N CHUNK"; nothing for any other text.
std::optional<Header> ReadHeader(std::string_view text) {
  if (text.substr(0, kMark.size()) != kMark) return std::nullopt;
  text.remove_prefix(kMark.size());
  const std::size_t blank1 = text.find(' ');
  if (blank1 == std::string_view::npos) return std::nullopt;
  const std::size_t slash = text.find('/', blank1);
  if (slash == std::string_view::npos) return std::nullopt;
  std::size_t blank2 = text.find(' ', slash);
  Header h;
  if (!Digits(text.substr(0, blank1), h.Id) || !Digits(text.substr(blank1 + 1, slash - blank1 - 1), h.Part) ||
      !Digits(text.substr(slash + 1, blank2 == std::string_view::npos ? std::string_view::npos : blank2 - slash - 1),
              h.Count))
    return std::nullopt;
  // Also refuses a count of 0, as no part can then lie in range.
  if (h.Part < 1 || h.Part > h.Count) return std::nullopt;
  // A header with no blank after the count is a part with an empty chunk.
  h.Chunk = blank2 == std::string_view::npos ? std::string_view() : text.substr(blank2 + 1);
  return h;
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// For the nick alice and the target #room the overhead is 1 + 5 + 1 + 10 + 1 + 64 + 9 + 5 + 2 + 2
// = 100 bytes. The comparison before subtracting keeps the unsigned result from wrapping when the
// names are too long.
std::size_t PrivmsgTextBudget(std::string_view nick, std::string_view target) {
  // ":" nick "!" ident(10) "@" host(64) " PRIVMSG " target " :" text "\r\n"
  const std::size_t overhead = 1 + nick.size() + 1 + 10 + 1 + 64 + 9 + target.size() + 2 + 2;
  return overhead < kMaxIrcLine ? kMaxIrcLine - overhead : 0;
}

std::vector<std::string> FrameMessage(std::string_view message, unsigned id, std::size_t lineBudget) {
  if (message.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos ||
      message.size() > kMaxFramedMessage)
    return {};
  // A short text that itself begins with the mark is framed too, or the receiver would take it for
  // a part. An empty message also goes framed, as part 1/1 with no chunk.
  if (message.size() <= lineBudget && message.substr(0, kMark.size()) != kMark && !message.empty())
    return {std::string(message)};
  // Room for the longest header: mark, 4 + 1 + 4 + 1 + 4 digits and separators.
  const std::size_t header = kMark.size() + 4 + 1 + 4 + 1 + 4 + 1;
  // Four bytes are the longest UTF-8 character, so after stepping back to a character boundary a
  // chunk of valid UTF-8 still holds at least one character.
  if (lineBudget < header + 4) return {};
  const std::size_t room = lineBudget - header;
  std::vector<std::string_view> chunks;
  // The second condition lets an empty message through once, so that it gets its one empty chunk.
  for (std::string_view rest = message; !rest.empty() || chunks.empty();) {
    // If the byte after the cut continues a character, the cut moves back to where that character
    // starts. With room 5 and three 2-byte characters, n goes from 5 to 4.
    std::size_t n = std::min(room, rest.size());
    while (n < rest.size() && n > 0 && IsContinuation(rest[n])) --n;
    chunks.push_back(rest.substr(0, n));
    rest.remove_prefix(n);
    if (rest.empty()) break;
  }
  if (chunks.size() > std::size_t(kMaxParts)) return {};
  // Keeps the number within the four digits that Digits accepts; 10003 is sent as 3.
  const std::string number = std::to_string(id % 10000);
  const std::string count = std::to_string(chunks.size());
  std::vector<std::string> parts;
  parts.reserve(chunks.size());
  for (std::size_t k = 0; k < chunks.size(); ++k)
    parts.push_back(std::string(kMark) + number + " " + std::to_string(k + 1) + "/" + count + " " +
                    std::string(chunks[k]));
  return parts;
}

// Only marks the entry and leaves it in queue_, so callers may loop over the queue while dropping,
// and the serials of later entries keep their meaning. Next discards it at the front.
void Reassembler::Drop(Entry& e, const std::string& why) {
  e.Dropped = true;
  e.Text.clear();
  open_.erase({e.From, e.To});
  notes_.push_back("dropped message " + std::to_string(e.Id) + " from " + e.From + " to " + e.To + ": " + why);
}

void Reassembler::Feed(const std::string& from, const std::string& to, std::string_view text, std::uint64_t nowMs) {
  const Key key{from, to};
  const std::optional<Header> h = ReadHeader(text);
  // A serial less serial_ is the index in queue_: with serial_ 40, serial 42 is queue_[2].
  auto openEntry = [&]() -> Entry* {
    auto it = open_.find(key);
    return it == open_.end() ? nullptr : &queue_[std::size_t(it->second - serial_)];
  };
  if (!h) {
    if (Entry* e = openEntry()) Drop(*e, "a plain message came before its last part");
    queue_.push_back({from, to, std::string(text), true});
    return;
  }
  Entry* e = openEntry();
  if (e && e->Id == h->Id) {
    // Next is the part expected now, so a lower number has already been taken in.
    if (h->Part < e->Next) return;  // a repeated part
    if (h->Part != e->Next || h->Count != e->Count) {
      Drop(*e, "part " + std::to_string(e->Next) + " is missing");
      return;
    }
  } else {
    if (e) Drop(*e, "its last part is missing");
    auto last = lastId_.find(key);
    // A later part of the last number seen belongs to a message already finished or dropped and is
    // passed over silently, so one drop does not leave a note for every part that follows.
    if (h->Part != 1) {
      if (last == lastId_.end() || last->second != h->Id)
        notes_.push_back("ignored part " + std::to_string(h->Part) + " of message " + std::to_string(h->Id) + " from " +
                         from + ": its first part is missing");
      return;
    }
    if (last != lastId_.end() && last->second == h->Id) return;  // a repeated first part
    lastId_[key] = h->Id;
    // Next starts at 1 because the first part is appended and counted by the same code below as
    // the others.
    queue_.push_back({from, to, std::string(), false, false, h->Id, 1, h->Count, nowMs, nowMs});
    open_[key] = serial_ + queue_.size() - 1;
    e = &queue_.back();
  }
  if (e->Text.size() + h->Chunk.size() > kMaxFramedMessage) {
    Drop(*e, "longer than " + std::to_string(kMaxFramedMessage) + " bytes");
    return;
  }
  e->Text.append(h->Chunk);
  e->LastPart = nowMs;
  // With a count of 3, Next becomes 4 after the third part and the message is whole.
  if (++e->Next > e->Count) {
    e->Complete = true;
    open_.erase(key);
  }
}

// First clears finished entries from the front, returning the first that is whole and not yet
// handed out. Then it looks past released ones and stops at the first incomplete entry that still
// holds the rest back.
std::optional<Reassembler::Message> Reassembler::Next() {
  while (!queue_.empty() && (queue_.front().Complete || queue_.front().Dropped)) {
    Entry e = std::move(queue_.front());
    queue_.pop_front();
    ++serial_;
    if (e.Complete && !e.Dropped && !e.Delivered) return Message{std::move(e.From), std::move(e.To), std::move(e.Text)};
  }
  // Behind incomplete messages that were released: the first whole one goes on.
  for (Entry& e : queue_) {
    if (e.Dropped || e.Delivered) continue;
    if (e.Complete) {
      // Erasing from the middle would shift the indexes that open_ relies on, so the entry stays,
      // emptied and marked, until it reaches the front.
      e.Delivered = true;
      return Message{e.From, e.To, std::exchange(e.Text, {})};
    }
    if (!e.Released) break;
  }
  return std::nullopt;
}

// Age counts from the first part here but from the last part in Expire, so a slow sender that
// keeps sending stops blocking others without losing its message. The difference is unsigned, so
// nowMs must not be earlier than the stored times.
void Reassembler::Release(std::uint64_t nowMs, std::uint64_t holdMs) {
  for (Entry& e : queue_)
    if (!e.Complete && !e.Dropped && nowMs - e.FirstPart > holdMs) e.Released = true;
}

void Reassembler::Forget(const std::string& from) {
  for (Entry& e : queue_)
    if (e.From == from && !e.Complete && !e.Dropped) Drop(e, "the sender left");
  // Without this, a sender that comes back and starts again at its last number would have that
  // message ignored as a repeat. Its whole messages stay queued.
  for (auto it = lastId_.begin(); it != lastId_.end();) it = it->first.first == from ? lastId_.erase(it) : ++it;
}

void Reassembler::Expire(std::uint64_t nowMs, std::uint64_t idleMs) {
  for (Entry& e : queue_)
    if (!e.Complete && !e.Dropped && nowMs - e.LastPart > idleMs) Drop(e, "no part for too long");
}

std::vector<std::string> Reassembler::TakeNotes() {
  return std::exchange(notes_, {});
}

}  // namespace chat
