#pragma once
#include <cstdint>
#include <string>

// The floating-point control state of the thread: the x87 control word and SSE's MXCSR.
// Hosts built by other compilers run with their own, for instance with the x87
// exceptions for invalid operations, division by zero and overflow unmasked (control
// word 1332 hexadecimal); a plug-in must neither trap under it nor leave it changed.
struct FloatControl {
  uint16_t x87 = 0;
  uint32_t mxcsr = 0;

  static FloatControl Read();
  static void Write(const FloatControl& control);
  bool operator==(const FloatControl&) const = default;
  std::string Text() const;
};

// The host's state, when the stand-in plays such a host (--fpu); empty otherwise.
struct HostFloatControl {
  static void Set(uint16_t x87);
  static bool Active();
  // Logs an error when a call into the plug-in returned with another state.
  static void Check(const char* call);
};
