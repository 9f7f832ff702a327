/*
 * Holds the latest pending shape and decides when it is drawn. The setters overwrite only the
 * fields of their own shape and call Restart; the platform timer or Flush then runs onTimer_.
 */
#include "board/DrawTimer.h"

TDrawTimer::TDrawTimer(platform::Timers* timers, std::function<void()> onTimer)
    : timers_(timers), onTimer_(std::move(onTimer)) {
  // The callback keeps this, so the object must stay at its address while the timer lives.
  if (timers_ != nullptr) timer_ = timers_->CreateTimer(IntervalMs, [this] { Fire(); });
}

std::uint32_t TDrawTimer::Now() const {
  return timers_ != nullptr ? timers_->TickCount() : 0;
}

void TDrawTimer::SetEnabled(bool enabled) {
  running_ = enabled;
  if (timer_) timer_->SetEnabled(enabled);
}

// With LastTick 0xFFFFFFFA and a count of 6 the difference is 12, at least QuietMs, so a running
// timer keeps its countdown.
void TDrawTimer::Restart() {
  // Unsigned arithmetic keeps the comparison right across the wrap of the tick count.
  if (running_ && Now() - LastTick >= QuietMs) return;
  SetEnabled(false);
  SetEnabled(true);
}

void TDrawTimer::SetShape(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t size,
                          TDrawKind kind) {
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
  Size = size;
  Kind = kind;
  Restart();
}

void TDrawTimer::SetPoints(const std::vector<TPoint>& points, TDrawKind kind, bool final) {
  ++UpdateCount;
  Points = points;
  Final = final;
  Kind = kind;
  Restart();
}

void TDrawTimer::SetText(std::int32_t x, std::int32_t y, const std::u16string& text, bool showCaret) {
  X1 = x;
  Y1 = y;
  Kind = TDrawKind::Text;
  Text = text;
  ShowCaret = showCaret;
  Restart();
}

void TDrawTimer::Flush() {
  if (!running_) return;
  // Stopped before the event, so a restart made inside onTimer_ stays in force.
  SetEnabled(false);
  if (onTimer_) onTimer_();
}

void TDrawTimer::Fire() {
  if (running_ && onTimer_) onTimer_();
}
