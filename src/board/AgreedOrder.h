#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/PaintHistory.h"

// What a drawing message says of the sender's board just before its operation: how many
// drawing messages it had applied since the last clearing, and a hash of what it showed
// (none once a text lies on the board, text depending on the machine's fonts). It travels
// as an element of a code older copies ignore: "K", the count and the hash in 8
// upper-case hexadecimal digits each, or the count alone.
struct TStateCheck {
  std::uint32_t Count = 0;
  std::optional<std::uint32_t> Hash;

  std::u16string Element() const;
  // The check element of a message (its last element), if it has one that reads.
  static std::optional<TStateCheck> Of(std::u16string_view text);
};

// The order a channel board keeps: the order in which the server relays the channel's
// messages, the own posts where their echo shows they fell. The own operations are shown
// the moment they are made; until its echo confirms a post, the board keeps a checkpoint of
// its state before the first unconfirmed one and the posts' texts, so that a message of
// someone else that lands before them can be applied in its place and the own ones again
// after it. Messages that carry a check are compared with the board's own state where
// they land. docs/AgreedOrder.md tells the whole story.
class TAgreedOrder {
 public:
  // A message applied again after a re-order: someone else's (Own 0) or an own post,
  // which the board queues as own operation Own.
  struct TReplay {
    std::u16string Text;
    std::uint64_t Own = 0;
  };
  struct TBoardLink {
    // Applies a whole message to the board as a received one; large ones may be left
    // waiting, to be applied in slices later.
    std::function<void(std::u16string_view text)> Apply;
    // Something applied is still waiting.
    std::function<bool()> Pending;
    // The board's picture as shown without the preview, UndoCount and redo entries.
    std::function<std::uint32_t()> Hash;
    std::function<TPaintHistory&()> History;
    // Puts the board back to a checkpoint.
    std::function<void(const TPaintHistory::TState&)> Restore;
    // Applies a message as a received one, but before the own operation `own`, which
    // still waits behind received work.
    std::function<void(std::u16string_view text, std::uint64_t own)> ApplyBefore;
    // Drops the own operation `own` while it waits or is being applied: it is applied
    // nowhere.
    std::function<void(std::uint64_t own)> Drop;
    // The own operation `own` waits in the board's queue, none of it applied yet.
    std::function<bool(std::uint64_t own)> Waits;
    // A new id for an own operation.
    std::function<std::uint64_t()> NewOwn;
    // The board keeps showing what it shows now until the replayed work is applied.
    std::function<void()> Freeze;
    // Queues the messages to apply again in front of everything that waits; nothing is
    // applied before Continue.
    std::function<void(std::vector<TReplay> replay)> Replay;
    // Works on what waits for one slice (without timers: all of it).
    std::function<void()> Continue;
  };
  // Own posts waiting for their echo at most; past that the board keeps what it shows.
  static constexpr std::size_t kMaxUnconfirmed = 32;
  // Messages after a clearing that are not checked: one sent before the clearing may
  // still land among them.
  static constexpr std::uint32_t kAfterClearing = 16;

  explicit TAgreedOrder(TBoardLink link) : link_(std::move(link)) {}

  // Before the board commits or undoes an own operation at once: the checkpoint, unless
  // one is kept already. True when it was taken now.
  bool BeforeOwnOperation();
  // The check to send with the next own post, when the board knows where it stands: its
  // state before the operation is the confirmed one. An operation that waits behind
  // received work (queued) is sent before that state exists: its check has the count only.
  std::optional<TStateCheck> CheckForPost(bool queued = false) const;
  // The text the board posted for that operation; `own` names the operation when it waits
  // behind received work (the board's queue), to be applied when its turn comes.
  void Posted(std::u16string text, std::optional<std::uint64_t> own = std::nullopt);
  // The board's queue reached own operation `own` and applies it now: the checkpoint is
  // taken here when it is the first unconfirmed one. True when it was taken now.
  bool OwnReached(std::uint64_t own);
  // Someone else's message, applied in its place: before the unconfirmed own posts, which
  // are applied again after it. True when that happened (the board changed anywhere).
  bool Received(std::u16string_view text);
  // The echo of an own post. True when the board had to apply posts again (a post before
  // it was lost); an echo that matches no unconfirmed post changes nothing.
  bool Echoed(std::u16string_view text);
  // The board was drawn from outside the channel's order (a catch-up): until the next
  // clearing it cannot say where it stands.
  void LosePosition() { known_ = false; }
  // The board starts again from blank, at the beginning of the channel's order.
  void Reset();

  std::size_t Unconfirmed() const { return unconfirmed_.size(); }
  // False once the board gave up waiting without ever seeing an echo: its host gives none.
  bool Tracking() const { return !off_; }
  // A message landed where the board's state differs from its sender's.
  bool OutOfStep() const { return outOfStep_; }
  // True once for each time the board fell out of step: the time to ask for the history.
  bool TakeResyncRequest() {
    if (!outOfStep_ || resyncAsked_) return false;
    return resyncAsked_ = true;
  }

 private:
  // Where the board stands in the order: saved and restored with the checkpoint.
  struct TPosition {
    std::uint32_t Count = 0;  // drawing messages since the last clearing
    bool Text = false;        // a text drawn since the last clearing
    bool Cleared = false;     // the count began at a clearing (else when the board began)
    std::uint32_t Hash = 0;   // what the board showed (at the checkpoint)
  };
  struct TPost {
    std::u16string Text;
    // The operation, when it was queued behind received work (posted while work waited,
    // or queued again by a re-order).
    std::optional<std::uint64_t> Own;
  };
  // Back to the checkpoint; the confirmed posts and arriving (when not empty) queued to be
  // applied again, then the unconfirmed posts applied since the checkpoint, in front of
  // what waits: afterwards every unconfirmed post waits in the queue (no checkpoint). The
  // caller continues the queue once its own state is settled: the queue reaching an own
  // post takes the checkpoint (OwnReached).
  void Rebuild(std::u16string_view arriving);
  // The first unconfirmed post that still waits in the queue, or the end.
  std::deque<TPost>::iterator FirstWaiting();
  // The position after the checkpoint and the confirmed posts.
  TPosition AfterConfirmed();
  // Without a checkpoint every unconfirmed post still waits in the queue: arriving goes in
  // before them, and nothing applied moves.
  void InsertBefore(std::u16string_view arriving);
  // The position after start_ and the unconfirmed posts.
  void Recount();
  // Compares a message of someone else with the board's state just before it, at `at`;
  // its hash too when `hashable` (the board's state is the one just before it).
  void Check(const TPosition& at, std::u16string_view text, bool hashable);
  void Apply(std::u16string_view text);
  // Counts a drawing message into a position.
  void Count(TPosition& position, std::u16string_view text);
  void Forget();

  TBoardLink link_;
  TPaintHistory::TState checkpoint_;
  TPosition checkpointPosition_;
  bool hasCheckpoint_ = false;
  std::vector<TPost> confirmed_;  // own posts applied since the checkpoint and confirmed
  std::deque<TPost> unconfirmed_;
  TPosition position_;
  // Without a checkpoint: the position just before the first unconfirmed post.
  TPosition start_;
  bool known_ = true;
  bool echoSeen_ = false;
  bool off_ = false;
  bool outOfStep_ = false;
  bool resyncAsked_ = false;
};

// The relay bot's re-sent history begins with this element: the board starts from blank.
inline constexpr std::u16string_view kResyncElement = u"KBLANK";
// What a board that fell out of step sends the relay bot privately to get the history again.
inline constexpr std::u16string_view kResyncRequest = u"PICTAVO RESEND";
