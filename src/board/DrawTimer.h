#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/DrawKind.h"
#include "engine/Geometry.h"
#include "platform/Timers.h"

// The board's preview timer: it holds the pending shape of the gesture in progress and
// throttles its drawing to about one per 20 ms. The fields keep their values between
// gestures. Without a platform timer (a board without timers) it never fires by itself;
// Flush still draws what is pending.
class TDrawTimer {
 public:
  static constexpr std::uint32_t IntervalMs = 20;
  // Updates this soon after the end of a drawing push the next drawing back.
  static constexpr std::uint32_t QuietMs = 10;

  // Created stopped; onTimer is the board's preview drawing.
  TDrawTimer(platform::Timers* timers, std::function<void()> onTimer);

  std::uint32_t LastTick = 0;
  std::int32_t X1 = 0, Y1 = 0;
  std::int32_t X2 = 0, Y2 = 0;
  std::vector<TPoint> Points;
  TDrawKind Kind = TDrawKind::Pencil;
  std::int32_t Size = 0;
  std::int32_t UpdateCount = 0;
  std::u16string Text;
  bool ShowCaret = false;
  bool Final = false;

  bool Enabled() const { return running_; }
  void SetEnabled(bool enabled);
  // Leaves a running timer alone unless the last drawing ended less than QuietMs ago;
  // otherwise starts the countdown afresh.
  void Restart();
  void SetShape(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t size, TDrawKind kind);
  void SetPoints(const std::vector<TPoint>& points, TDrawKind kind, bool final);
  void SetText(std::int32_t x, std::int32_t y, const std::u16string& text, bool showCaret);
  // A running timer is stopped and its event run at once; otherwise nothing.
  void Flush();
  // The tick count now (0 without timers).
  std::uint32_t Now() const;

 private:
  void Fire();

  platform::Timers* timers_;
  std::function<void()> onTimer_;
  std::unique_ptr<platform::Timer> timer_;
  bool running_ = false;
};
