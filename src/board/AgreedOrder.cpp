#include "board/AgreedOrder.h"

#include <algorithm>

#include "protocol/PaintMessage.h"

namespace {

constexpr char16_t kCheckCode = u'K';
constexpr std::size_t kHexDigits = 8;

std::u16string Hex(std::uint32_t value) {
  std::u16string s(kHexDigits, u'0');
  for (std::size_t i = kHexDigits; i-- > 0; value >>= 4) s[i] = u"0123456789ABCDEF"[value & 15];
  return s;
}

std::optional<std::uint32_t> ReadHex(std::u16string_view s) {
  std::uint32_t value = 0;
  for (const char16_t c : s) {
    std::uint32_t digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return std::nullopt;
    value = value << 4 | digit;
  }
  return value;
}

}  // namespace

std::u16string TStateCheck::Element() const {
  return kCheckCode + Hex(Count) + (Hash ? Hex(*Hash) : u"");
}

std::optional<TStateCheck> TStateCheck::Of(std::u16string_view text) {
  const std::optional<std::u16string_view> payload = PaintPayload(text);
  if (!payload) return std::nullopt;
  const std::size_t tab = payload->rfind(u'\t');
  if (tab == std::u16string_view::npos) return std::nullopt;
  const std::u16string_view e = payload->substr(tab + 1);
  if (e.empty() || e[0] != kCheckCode || (e.size() != 1 + kHexDigits && e.size() != 1 + 2 * kHexDigits))
    return std::nullopt;
  const std::optional<std::uint32_t> count = ReadHex(e.substr(1, kHexDigits));
  if (!count) return std::nullopt;
  TStateCheck check{*count, std::nullopt};
  if (e.size() > 1 + kHexDigits) {
    check.Hash = ReadHex(e.substr(1 + kHexDigits));
    if (!check.Hash) return std::nullopt;
  }
  return check;
}

// The board calls this when nothing received waits.
bool TAgreedOrder::BeforeOwnOperation() {
  if (off_ || hasCheckpoint_) return false;
  link_.History().SaveState(checkpoint_);
  checkpointPosition_ = position_;
  if (known_ && !position_.Text) checkpointPosition_.Hash = link_.Hash();
  hasCheckpoint_ = true;
  return true;
}

std::optional<TStateCheck> TAgreedOrder::CheckForPost(bool queued) const {
  if (off_ || !unconfirmed_.empty() || !known_) return std::nullopt;
  // Queued: everything handed to the board so far comes before the operation, so the
  // count is known; the picture it will be drawn over is not yet.
  if (queued) return TStateCheck{position_.Count, std::nullopt};
  if (!hasCheckpoint_) return std::nullopt;
  TStateCheck check{checkpointPosition_.Count, std::nullopt};
  if (!checkpointPosition_.Text) check.Hash = checkpointPosition_.Hash;
  return check;
}

void TAgreedOrder::Posted(std::u16string text, std::optional<std::uint64_t> own) {
  const TPosition before = position_;
  // The own operation is drawn already or waits in the queue; a re-order counts it again
  // where it falls.
  Count(position_, text);
  if (off_) return;
  if (own && unconfirmed_.empty()) {
    // It waits behind received work: its checkpoint comes when it is applied. One kept
    // from an operation never posted has nothing left to move.
    hasCheckpoint_ = false;
    confirmed_.clear();
    start_ = before;
  }
  // Without a checkpoint a post made at once could not be moved: it stays where it was drawn.
  if (!own && !hasCheckpoint_) return;
  unconfirmed_.push_back({std::move(text), own});
  if (unconfirmed_.size() <= kMaxUnconfirmed) return;
  Forget();
  if (!echoSeen_) off_ = true;
}

bool TAgreedOrder::OwnReached(std::uint64_t own) {
  if (off_ || hasCheckpoint_ || unconfirmed_.empty() || unconfirmed_.front().Own != own) return false;
  // Everything before the operation is applied now, nothing after it.
  link_.History().SaveState(checkpoint_);
  checkpointPosition_ = start_;
  hasCheckpoint_ = true;
  return true;
}

bool TAgreedOrder::Received(std::u16string_view text) {
  if (unconfirmed_.empty()) {
    // A checkpoint of an operation that was never posted: nothing waits to be moved.
    Forget();
    // While earlier work is still being applied in slices the picture is not yet where the
    // message stands: its hash is not compared (the next message's is).
    Check(position_, text, !link_.Pending());
    Apply(text);
    return false;
  }
  if (!IsPaintMessage(text)) return false;
  if (!hasCheckpoint_) {
    InsertBefore(text);
    return false;
  }
  Rebuild(text);
  link_.Continue();
  return true;
}

bool TAgreedOrder::Echoed(std::u16string_view text) {
  echoSeen_ = true;
  const auto echoed =
      std::find_if(unconfirmed_.begin(), unconfirmed_.end(), [&](const TPost& p) { return p.Text == text; });
  if (echoed == unconfirmed_.end()) return false;
  // Posts before the echoed one never reached the server: nobody else has them. Those
  // that still wait in the queue leave it unapplied.
  bool lostApplied = false;
  for (auto p = unconfirmed_.begin(); p != echoed; ++p) {
    if (!p->Own || !link_.Waits(*p->Own)) lostApplied = true;
    if (p->Own) link_.Drop(*p->Own);
  }
  if (!hasCheckpoint_) {
    // All of them still waited in the queue: the echoed one stays where it waits, confirmed.
    Count(start_, echoed->Text);
    unconfirmed_.erase(unconfirmed_.begin(), echoed + 1);
    Recount();
    if (unconfirmed_.empty()) Forget();
    return false;
  }
  const bool echoedWaits = echoed->Own && link_.Waits(*echoed->Own);
  TPost confirmed = std::move(*echoed);
  unconfirmed_.erase(unconfirmed_.begin(), echoed + 1);
  if (echoedWaits) {
    // Everything applied since the checkpoint is confirmed or lost, and the rest waits.
    if (lostApplied) Rebuild({});
    start_ = hasCheckpoint_ ? AfterConfirmed() : start_;
    hasCheckpoint_ = false;
    confirmed_.clear();
    Count(start_, confirmed.Text);
    Recount();
  } else {
    confirmed_.push_back(std::move(confirmed));
    if (lostApplied) {
      Rebuild({});
    } else if (!unconfirmed_.empty() && FirstWaiting() == unconfirmed_.begin()) {
      // Every unconfirmed post waits: arrivals go in before them, nothing applied moves.
      start_ = AfterConfirmed();
      hasCheckpoint_ = false;
      confirmed_.clear();
    }
  }
  if (unconfirmed_.empty()) Forget();
  if (lostApplied) link_.Continue();
  return lostApplied;
}

void TAgreedOrder::Reset() {
  Forget();
  position_ = {};
  known_ = true;
  outOfStep_ = resyncAsked_ = false;
}

std::deque<TAgreedOrder::TPost>::iterator TAgreedOrder::FirstWaiting() {
  return std::find_if(unconfirmed_.begin(), unconfirmed_.end(),
                      [&](const TPost& p) { return p.Own && link_.Waits(*p.Own); });
}

TAgreedOrder::TPosition TAgreedOrder::AfterConfirmed() {
  TPosition at = checkpointPosition_;
  for (const TPost& post : confirmed_) Count(at, post.Text);
  return at;
}

void TAgreedOrder::Rebuild(std::u16string_view arriving) {
  // The posts applied since the checkpoint come before those still waiting. One whose
  // commands are being applied leaves the queue: it is queued again from its start.
  // The person keeps seeing the picture with the own operations while the board goes back
  // and applies everything again in slices; it changes once, when all of it is in.
  link_.Freeze();
  const auto waiting = FirstWaiting();
  for (const TPost& post : confirmed_)
    if (post.Own) link_.Drop(*post.Own);
  for (auto p = unconfirmed_.begin(); p != waiting; ++p)
    if (p->Own) link_.Drop(*p->Own);
  link_.Restore(checkpoint_);
  std::vector<TReplay> replay;
  TPosition at = checkpointPosition_;
  for (TPost& post : confirmed_) {
    Count(at, post.Text);
    replay.push_back({std::move(post.Text), 0});
  }
  if (!arriving.empty()) {
    Check(at, arriving, replay.empty());
    Count(at, arriving);
    replay.push_back({std::u16string(arriving), 0});
  }
  for (auto p = unconfirmed_.begin(); p != waiting; ++p) {
    p->Own = link_.NewOwn();
    replay.push_back({p->Text, *p->Own});
  }
  hasCheckpoint_ = false;
  confirmed_.clear();
  start_ = at;
  Recount();
  link_.Replay(std::move(replay));
}

void TAgreedOrder::InsertBefore(std::u16string_view arriving) {
  Check(start_, arriving, false);
  // Counted first: the queue may reach the first own post within this call and take the
  // checkpoint at start_.
  Count(start_, arriving);
  Recount();
  link_.ApplyBefore(arriving, *unconfirmed_.front().Own);
}

void TAgreedOrder::Recount() {
  position_ = start_;
  for (const TPost& post : unconfirmed_) Count(position_, post.Text);
}

void TAgreedOrder::Check(const TPosition& at, std::u16string_view text, bool hashable) {
  // Just after a clearing a message may have been sent before it: its count, of the
  // messages before that clearing, says nothing here.
  if (!known_ || (at.Cleared && at.Count < kAfterClearing)) return;
  const std::optional<TStateCheck> check = TStateCheck::Of(text);
  if (!check) return;
  // A smaller count: the sender had not yet seen what came before its message here. A
  // larger one: messages this board never got.
  if (check->Count > at.Count)
    outOfStep_ = true;
  else if (check->Count == at.Count && check->Hash && !at.Text && hashable && link_.Hash() != *check->Hash)
    outOfStep_ = true;
}

void TAgreedOrder::Apply(std::u16string_view text) {
  link_.Apply(text);
  Count(position_, text);
}

void TAgreedOrder::Count(TPosition& position, std::u16string_view text) {
  const std::optional<std::u16string_view> payload = PaintPayload(text);
  if (!payload) return;
  bool cleared = false;
  for (const std::u16string_view e : SplitCommands(*payload)) {
    if (e == u"CLBRD") {
      cleared = true;
      position.Text = false;
    } else if (e.size() >= 5 && e[0] == u'T') {
      position.Text = true;
    }
  }
  position.Count = cleared ? 0 : position.Count + 1;
  // A clearing is a beginning every board shares.
  if (cleared) known_ = position.Cleared = true;
}

void TAgreedOrder::Forget() {
  hasCheckpoint_ = false;
  confirmed_.clear();
  unconfirmed_.clear();
}
