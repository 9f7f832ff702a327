#include "board/ReceiveQueue.h"

#include <algorithm>
#include <optional>

#include "board/ApplyPaintMessage.h"
#include "engine/Guarded.h"
#include "protocol/PaintMessage.h"

TSlice::TSlice(const TSliceLimits& limits, bool endless) : endless_(endless) {
  const auto span = std::chrono::duration<double, std::milli>(limits.SliceMs);
  end_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(span);
}

bool TSlice::Expired() const {
  return !endless_ && std::chrono::steady_clock::now() >= end_;
}

TReceiveQueue::TReceiveQueue(TCommandApplier& applier, platform::Timers* timers, TSliceLimits limits)
    : applier_(applier), timers_(timers), limits_(limits) {
  // The shortest interval the system gives: the host's own messages still come first,
  // as a timer event waits until nothing else does.
  if (timers_ != nullptr) timer_ = timers_->CreateTimer(1, [this] { OnTimer(); });
}

TReceiveQueue::~TReceiveQueue() = default;

void TReceiveQueue::Receive(std::u16string_view text) {
  Insert(messages_.end(), text);
}

void TReceiveQueue::ReceiveBefore(std::u16string_view text, std::uint64_t own) {
  // An own operation is one step: while it waits, nothing of it has been applied.
  Insert(messages_.begin() + std::ptrdiff_t(OwnAt(own)), text);
}

std::size_t TReceiveQueue::OwnAt(std::uint64_t own) const {
  if (own == 0) return messages_.size();
  const auto at = std::find_if(messages_.begin(), messages_.end(), [&](const TEntry& e) { return e.Own == own; });
  return std::size_t(at - messages_.begin());
}

bool TReceiveQueue::Waits(std::uint64_t own) const {
  const std::size_t at = OwnAt(own);
  return at != messages_.size() && !(at == 0 && opened_);
}

void TReceiveQueue::SyncTimer() {
  if (timer_ && timer_->Enabled() != Pending()) timer_->SetEnabled(Pending());
}

void TReceiveQueue::Insert(std::deque<TEntry>::iterator at, std::u16string_view text) {
  // Only drawing messages wait; anything else does nothing, as it always did.
  if (!PaintPayload(text)) return;
  messages_.insert(at, TEntry{std::u16string(text), {}, 0});
  waitingChars_ += text.size();
  Continue();
}

void TReceiveQueue::Defer(std::uint64_t own, std::function<void()> apply) {
  messages_.push_back(TEntry{{}, std::move(apply), own});
  if (!working_) SyncTimer();
}

bool TReceiveQueue::Drop(std::uint64_t own) {
  const auto at = messages_.begin() + std::ptrdiff_t(OwnAt(own));
  if (at == messages_.end()) return false;
  if (at == messages_.begin()) Reopen();
  waitingChars_ -= at->Text.size();
  messages_.erase(at);
  if (!working_) SyncTimer();
  return true;
}

void TReceiveQueue::Reopen() {
  if (opened_) applier_.AbandonMessage();
  elements_.clear();
  next_ = 0;
  opened_ = false;
}

void TReceiveQueue::Rewind(std::vector<TWork> front) {
  Reopen();
  for (const TWork& w : front) waitingChars_ += w.Text.size();
  messages_.insert(messages_.begin(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
  if (!working_) SyncTimer();
}

void TReceiveQueue::Continue() {
  TSlice slice(limits_, timer_ == nullptr || waitingChars_ > limits_.MaxWaitingChars);
  Work(slice);
}

void TReceiveQueue::Finish() {
  TSlice endless;
  Work(endless);
}

void TReceiveQueue::OnTimer() {
  // Reported as the message's own delivery reports it.
  try {
    Guarded(u"ppGetMessage()", [&] {
      TSlice slice(limits_, false);
      Work(slice);
    });
  } catch (...) {
  }
}

bool TReceiveQueue::OpenFront() {
  const std::optional<std::u16string_view> payload = PaintPayload(messages_.front().Text);
  if (!payload) return false;
  elements_ = SplitCommands(*payload);
  next_ = 0;
  opened_ = true;
  applier_.StartMessage();
  return true;
}

void TReceiveQueue::DropFront() {
  waitingChars_ -= messages_.front().Text.size();
  messages_.pop_front();
  elements_.clear();
  next_ = 0;
  opened_ = false;
}

void TReceiveQueue::Work(TSlice& slice) {
  // A commit of the board's own, made while a step runs (none does today), must not
  // start the queue over inside itself.
  if (working_) return;
  working_ = true;
  struct Done {
    TReceiveQueue& queue;
    ~Done() {
      queue.working_ = false;
      queue.SyncTimer();
    }
  } done{*this};
  bool first = true;
  while (!messages_.empty()) {
    TEntry& front = messages_.front();
    if (front.Text.empty()) {
      if (!first && slice.Expired()) return;
      first = false;
      // Taken out first: the step may report a failure, and it never runs twice.
      const std::function<void()> apply = std::move(front.Step);
      messages_.pop_front();
      if (apply) apply();
      continue;
    }
    if (!opened_ && front.Step) {
      // Runs once: a message started over does not run it again.
      const std::function<void()> reached = std::move(front.Step);
      front.Step = nullptr;
      reached();
      // The step may have changed the queue (it reports failures like any other step).
      continue;
    }
    if (!opened_ && !OpenFront()) {
      DropFront();
      continue;
    }
    while (next_ < elements_.size()) {
      if (!first && slice.Expired()) return;
      first = false;
      const std::u16string_view element = elements_[next_];
      // A failure in an undo, a redo or a clearing ends its message, as it always did.
      bool finished = true;
      try {
        finished = applier_.ApplyElement(element, slice);
      } catch (...) {
        DropFront();
        throw;
      }
      if (!finished) return;
      ++next_;
    }
    DropFront();
  }
}
