#include "RelayBot.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "CatchUp.h"
#include "chat/IrcLine.h"
#include "engine/Exception.h"
#include "engine/TextCodec.h"

TRelayBot::TRelayBot(TRelayOptions options, FontRasterizer* fonts, Io io)
    : o_(std::move(options)), io_(std::move(io)), tokens_(o_.burst), start_(io_.Now()), lastRefill_(start_) {
  graphics_.SetFontRasterizer(fonts);
  board_ = std::make_unique<TfmPictavo>(graphics_);
}

TRelayBot::~TRelayBot() {
  board_.reset();
  graphics_.SetFontRasterizer(nullptr);
}

double TRelayBot::MsSince(Clock::time_point t) const {
  return std::chrono::duration<double, std::milli>(io_.Now() - t).count();
}

void TRelayBot::Start() {
  Send("NICK", {o_.nick});
  Send("USER", {o_.nick, "0", "*", "Pictavo relay"});
}

void TRelayBot::Handle(const std::string& raw) {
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
    stop_ = true;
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
    Drop(from);
  } else if (m->Command == "PRIVMSG" && !self && chat::SameIrcName(m->Param(0), channel) &&
             !chat::CtcpOf(m->Param(1))) {
    reassembler_.Feed(from, channel, m->Param(1), std::uint64_t(MsSince(start_)));
  } else if (m->Command == "PRIVMSG" && !self && chat::SameIrcName(m->Param(0), nick_) &&
             m->Param(1) == Utf16ToUtf8(std::u16string(kResyncRequest))) {
    // A board out of step: the history again, from blank.
    CatchUp(from, true);
  }
}

void TRelayBot::Tick() {
  const auto now = std::uint64_t(MsSince(start_));
  reassembler_.Expire(now, 60000);
  reassembler_.Release(now, 20000);
  while (auto m = reassembler_.Next()) Received(*m);
  for (auto& note : reassembler_.TakeNotes()) Note(note);
  SendPaced();
}

// A whole message of the channel: the board draws it, the history keeps it.
void TRelayBot::Received(const chat::Reassembler::Message& m) {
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

void TRelayBot::Drop(const std::string& user) {
  std::erase_if(paced_, [&](const Line& l) { return chat::SameIrcName(l.target, user); });
  std::erase_if(pending_, [&](const auto& p) { return chat::SameIrcName(p.first, user); });
}

// The picture so far for user; fromBlank: its board is to start from blank first (our
// copies do, older ones draw the history over what they show).
void TRelayBot::CatchUp(const std::string& user, bool fromBlank) {
  if (history_.Empty() && !fromBlank) {
    Note(user + " joined; nothing drawn yet");
    return;
  }
  // One catch-up a user at a time: a new one holds everything the one still waiting
  // would bring, so asking again and again queues no more than asking once.
  Drop(user);
  const auto started = io_.Now();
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

double TRelayBot::NextLineDueMs() const {
  if (paced_.empty()) return -1;
  if (o_.intervalMs <= 0 || tokens_ >= 1) return 0;
  return std::max(0.0, o_.intervalMs - MsSince(lastRefill_));
}

void TRelayBot::SendPaced() {
  if (o_.intervalMs > 0) {
    while (tokens_ < o_.burst && MsSince(lastRefill_) >= o_.intervalMs) {
      tokens_ += 1;
      lastRefill_ += std::chrono::milliseconds(o_.intervalMs);
    }
    if (tokens_ >= o_.burst) lastRefill_ = io_.Now();
  }
  // Lines wait while the socket's buffer is full: the server reads at its own pace.
  while (!paced_.empty() && (o_.intervalMs <= 0 || tokens_ >= 1) && io_.Unsent() < 256 * 1024) {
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
