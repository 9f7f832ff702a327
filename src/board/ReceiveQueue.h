#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Timers.h"

class TCommandApplier;

// How long one call into the board may work on received drawings. Work is cut between
// the commands of a message and between the segments of a stroke, so a call runs about
// SliceMs plus the one step in hand when the time ran out.
struct TSliceLimits {
  double SliceMs = 20;
  // Messages that wait are kept as their text. Should peers send faster than the board
  // applies, beyond this many characters a delivery applies everything first: the host
  // then waits, as it did for every message before slicing, but its memory stays bounded.
  std::size_t MaxWaitingChars = 8 << 20;
};

// The time left to one slice of work; a step that finds it expired is put off to the next
// slice. A slice always makes progress: its first step runs whatever the clock says.
class TSlice {
 public:
  // Without end: everything is done in this call.
  TSlice() = default;
  TSlice(const TSliceLimits& limits, bool endless);

  bool Expired() const;
  bool Endless() const { return endless_; }

 private:
  bool endless_ = true;
  std::chrono::steady_clock::time_point end_{};
};

// Received messages in arrival order, applied in slices from a board timer so that no
// message keeps the host's UI thread busy for long. A message that arrives while others
// wait goes behind them. A board's own operation made while work waits goes behind it too
// (Defer), as one step, so it lands after everything received before it, as when each
// message was applied at once, and the call that made it returns at once.
// Without timers every message is applied whole when it arrives.
class TReceiveQueue {
 public:
  // One piece of waiting work: a message applied in slices (Text), or an own operation
  // applied as one step (Step alone). An own message that is applied again carries both:
  // Step runs when its turn comes, before any of its commands.
  struct TWork {
    std::u16string Text;
    std::function<void()> Step;
    std::uint64_t Own = 0;
  };

  TReceiveQueue(TCommandApplier& applier, platform::Timers* timers, TSliceLimits limits = {});
  ~TReceiveQueue();
  TReceiveQueue(const TReceiveQueue&) = delete;
  TReceiveQueue& operator=(const TReceiveQueue&) = delete;

  // Queues one chat message and works on the queue for one slice.
  void Receive(std::u16string_view text);
  // Queues a received message just before the own operation `own`, which still waits;
  // behind everything when it does not. Then works for one slice.
  void ReceiveBefore(std::u16string_view text, std::uint64_t own);
  // Queues an own operation behind what waits: apply runs as one step when its turn
  // comes. Its id names it to ReceiveBefore and Drop (0: a step nothing names).
  void Defer(std::uint64_t own, std::function<void()> apply);
  // Takes a waiting own operation out without applying it; false when it no longer waits.
  // One whose commands are being applied is taken out too: what it drew is the board's
  // to take back.
  bool Drop(std::uint64_t own);
  // Own operation `own` waits and none of it is applied yet.
  bool Waits(std::uint64_t own) const;
  // The board went back to an earlier state: a message partly applied starts over when its
  // turn comes again, and `front` goes before everything that waits. Nothing is applied
  // until the next slice (Continue or the timer).
  void Rewind(std::vector<TWork> front);
  // Works on the queue for one slice (without timers, or past the waiting limit: until
  // nothing waits).
  void Continue();
  // Applies everything that waits, now.
  void Finish();
  bool Pending() const { return !messages_.empty(); }
  std::size_t WaitingMessages() const { return messages_.size(); }

 private:
  using TEntry = TWork;
  void Insert(std::deque<TEntry>::iterator at, std::u16string_view text);
  // Forgets how far the front message was applied.
  void Reopen();
  // Where the own operation own waits in the queue; the queue's length when it does not.
  std::size_t OwnAt(std::uint64_t own) const;
  // The timer runs while anything waits.
  void SyncTimer();
  void Work(TSlice& slice);
  // Reads the front message's commands; false when it is no drawing message.
  bool OpenFront();
  void DropFront();
  void OnTimer();

  TCommandApplier& applier_;
  platform::Timers* timers_;
  TSliceLimits limits_;
  std::unique_ptr<platform::Timer> timer_;
  std::deque<TEntry> messages_;
  std::size_t waitingChars_ = 0;
  // The front message's commands (views into it) and the next one to apply; with opened_
  // set, the applier has started on it.
  std::vector<std::u16string_view> elements_;
  std::size_t next_ = 0;
  bool opened_ = false;
  bool working_ = false;
};
