#include "board/AgreedOrder.h"

#include <algorithm>

#include "protocol/PaintMessage.h"

bool TAgreedOrder::BeforeOwnOperation(const TPaintHistory& history) {
  if (off_ || hasCheckpoint_) return false;
  history.SaveState(checkpoint_);
  hasCheckpoint_ = true;
  return true;
}

void TAgreedOrder::Posted(std::u16string text) {
  // Without a checkpoint the post could not be moved: it stays where it was drawn.
  if (off_ || !hasCheckpoint_) return;
  unconfirmed_.push_back(std::move(text));
  if (unconfirmed_.size() <= kMaxUnconfirmed) return;
  Forget();
  if (!echoSeen_) off_ = true;
}

bool TAgreedOrder::Received(std::u16string_view text, TPaintHistory& history, const TApply& apply) {
  if (unconfirmed_.empty()) {
    // A checkpoint of an operation that was never posted: nothing waits to be moved.
    Forget();
    return false;
  }
  if (!IsPaintMessage(text)) return false;
  Reapply(history, apply, text);
  return true;
}

bool TAgreedOrder::Echoed(std::u16string_view text, TPaintHistory& history, const TApply& apply) {
  echoSeen_ = true;
  const auto echoed = std::find(unconfirmed_.begin(), unconfirmed_.end(), text);
  if (echoed == unconfirmed_.end()) return false;
  // Posts before the echoed one never reached the server: nobody else has them.
  const bool lost = echoed != unconfirmed_.begin();
  confirmed_.push_back(std::move(*echoed));
  unconfirmed_.erase(unconfirmed_.begin(), echoed + 1);
  if (lost) Reapply(history, apply, {});
  if (unconfirmed_.empty()) Forget();
  return lost;
}

void TAgreedOrder::Reapply(TPaintHistory& history, const TApply& apply, std::u16string_view arriving) {
  history.RestoreState(checkpoint_);
  for (const std::u16string& post : confirmed_) apply(post);
  if (!arriving.empty()) apply(arriving);
  history.SaveState(checkpoint_);
  confirmed_.clear();
  for (const std::u16string& post : unconfirmed_) apply(post);
}

void TAgreedOrder::Forget() {
  hasCheckpoint_ = false;
  confirmed_.clear();
  unconfirmed_.clear();
}
