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
    Check(position_, text);
    Apply(text);
    return false;
  }
  if (!IsPaintMessage(text)) return false;
  if (!hasCheckpoint_) {
    InsertBefore(text);
    return false;
  }
  Reapply(text);
  return true;
}

bool TAgreedOrder::Echoed(std::u16string_view text) {
  echoSeen_ = true;
  const auto echoed =
      std::find_if(unconfirmed_.begin(), unconfirmed_.end(), [&](const TPost& p) { return p.Text == text; });
  if (echoed == unconfirmed_.end()) return false;
  // Posts before the echoed one never reached the server: nobody else has them.
  const bool lost = echoed != unconfirmed_.begin();
  if (!hasCheckpoint_) {
    // All of them still wait in the queue: the lost ones leave it, the echoed one stays
    // where it waits, confirmed.
    for (auto p = unconfirmed_.begin(); p != echoed; ++p)
      if (p->Own) link_.Drop(*p->Own);
    Count(start_, echoed->Text);
    unconfirmed_.erase(unconfirmed_.begin(), echoed + 1);
    if (lost) Recount();
    if (unconfirmed_.empty()) Forget();
    return false;
  }
  confirmed_.push_back(std::move(echoed->Text));
  unconfirmed_.erase(unconfirmed_.begin(), echoed + 1);
  if (lost) Reapply({});
  if (unconfirmed_.empty()) Forget();
  return lost;
}

void TAgreedOrder::Reset() {
  Forget();
  position_ = {};
  known_ = true;
  outOfStep_ = resyncAsked_ = false;
}

void TAgreedOrder::Reapply(std::u16string_view arriving) {
  // Within this one call: the picture a person sees never shows a state in between.
  link_.Finish();
  link_.Restore(checkpoint_);
  position_ = checkpointPosition_;
  for (const std::u16string& post : confirmed_) Apply(post);
  if (!arriving.empty()) {
    Check(position_, arriving);
    Apply(arriving);
  }
  link_.Finish();
  link_.History().SaveState(checkpoint_);
  checkpointPosition_ = position_;
  confirmed_.clear();
  for (const TPost& post : unconfirmed_) Apply(post.Text);
  link_.Finish();
}

void TAgreedOrder::InsertBefore(std::u16string_view arriving) {
  Check(start_, arriving);
  link_.ApplyBefore(arriving, *unconfirmed_.front().Own);
  Count(start_, arriving);
  Recount();
}

void TAgreedOrder::Recount() {
  position_ = start_;
  for (const TPost& post : unconfirmed_) Count(position_, post.Text);
}

void TAgreedOrder::Check(const TPosition& at, std::u16string_view text) {
  // Just after a clearing a message may have been sent before it: its count, of the
  // messages before that clearing, says nothing here.
  if (!known_ || (at.Cleared && at.Count < kAfterClearing)) return;
  const std::optional<TStateCheck> check = TStateCheck::Of(text);
  if (!check) return;
  // A smaller count: the sender had not yet seen what came before its message here. A
  // larger one: messages this board never got.
  if (check->Count > at.Count) outOfStep_ = true;
  // While earlier work is still being applied in slices the picture is not yet where the
  // message stands: its hash is not compared (the next message's is).
  else if (check->Count == at.Count && check->Hash && !at.Text && !link_.Pending() && link_.Hash() != *check->Hash)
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
