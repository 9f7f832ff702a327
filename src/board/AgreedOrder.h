#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/PaintHistory.h"

// The order a channel board keeps: the order in which the server relays the channel's
// messages, the own posts where their echo shows they fell. The own operations are shown
// the moment they are made; until its echo confirms a post, the board keeps a checkpoint of
// its state before the first unconfirmed one and the posts' texts, so that a message of
// someone else that lands before them can be applied in its place and the own ones again
// after it. docs/AgreedOrder.md tells the whole story.
class TAgreedOrder {
 public:
  // Applies a whole message to the board, as a received one (not through the order again).
  using TApply = std::function<void(std::u16string_view text)>;
  // Own posts waiting for their echo at most; past that the board keeps what it shows.
  static constexpr std::size_t kMaxUnconfirmed = 32;

  // Before the board commits or undoes an own operation: the checkpoint, unless one is
  // kept already. True when it was taken now.
  bool BeforeOwnOperation(const TPaintHistory& history);
  // The text the board posted for that operation.
  void Posted(std::u16string text);
  // Someone else's message. True when it was applied here, in its place before the
  // unconfirmed own posts (the board changed anywhere); false when the caller applies it.
  bool Received(std::u16string_view text, TPaintHistory& history, const TApply& apply);
  // The echo of an own post. True when the board had to apply posts again (a post before
  // it was lost); an echo that matches no unconfirmed post changes nothing.
  bool Echoed(std::u16string_view text, TPaintHistory& history, const TApply& apply);

  std::size_t Unconfirmed() const { return unconfirmed_.size(); }
  // False once the board gave up waiting without ever seeing an echo: its host gives none.
  bool Tracking() const { return !off_; }

 private:
  // Back to the checkpoint; the confirmed posts and arriving (when not empty) applied and
  // kept as the new checkpoint; then the unconfirmed posts applied again.
  void Reapply(TPaintHistory& history, const TApply& apply, std::u16string_view arriving);
  void Forget();

  TPaintHistory::TState checkpoint_;
  bool hasCheckpoint_ = false;
  std::vector<std::u16string> confirmed_;  // own posts confirmed since the checkpoint
  std::deque<std::u16string> unconfirmed_;
  bool echoSeen_ = false;
  bool off_ = false;
};
