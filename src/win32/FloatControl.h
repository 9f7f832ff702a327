#pragma once
#include <cstdint>

// The floating-point control state the plug-in's code is built for: x87 control word
// 037F (every exception masked, 64-bit precision, round to nearest) and MXCSR 1F80 (the
// same for SSE). Hosts run with their own: some unmask exceptions, which turns an
// infinity in our arithmetic into a crash of the host, and some lower the x87 precision
// (a library switching the thread to single precision), which changes the pixels a
// drawing comes out with, so that this board no longer shows what the others show.
//
// Every way in from the host or the system (exports, window, dialog, hook and timer
// procedures, enumeration callbacks) opens a FloatControlScope first: it sets our state
// and gives the caller its own back on the way out.
class FloatControlScope {
 public:
  FloatControlScope() noexcept;
  ~FloatControlScope();
  FloatControlScope(const FloatControlScope&) = delete;
  FloatControlScope& operator=(const FloatControlScope&) = delete;

 private:
  friend class CallerFloatControlScope;

  std::uint16_t x87_ = 0;
  std::uint32_t mxcsr_ = 0;
  FloatControlScope* outer_ = nullptr;
  // The scope opened last on the (one) user-interface thread.
  static inline FloatControlScope* innermost_ = nullptr;
};

// Around a message loop of our own: what it dispatches to the host's windows and hooks
// runs under the state the host called us with (as in the host's own loop), and ours is
// back afterwards.
class CallerFloatControlScope {
 public:
  CallerFloatControlScope() noexcept;
  ~CallerFloatControlScope();
  CallerFloatControlScope(const CallerFloatControlScope&) = delete;
  CallerFloatControlScope& operator=(const CallerFloatControlScope&) = delete;
};
