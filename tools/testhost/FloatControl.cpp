#include "FloatControl.h"

#include <cstdio>

#include "HostLog.h"

namespace {
bool active = false;
FloatControl host;
}  // namespace

FloatControl FloatControl::Read() {
  FloatControl c;
  asm volatile("fnstcw %0" : "=m"(c.x87));
  asm volatile("stmxcsr %0" : "=m"(c.mxcsr));
  return c;
}

void FloatControl::Write(const FloatControl& c) {
  asm volatile("fldcw %0" ::"m"(c.x87));
  asm volatile("ldmxcsr %0" ::"m"(c.mxcsr));
}

std::string FloatControl::Text() const {
  char text[40];
  snprintf(text, sizeof text, "x87 %04X mxcsr %04X", unsigned(x87), unsigned(mxcsr));
  return text;
}

void HostFloatControl::Set(uint16_t x87) {
  // The SSE exceptions of the same kinds unmasked too: invalid, division by zero, overflow.
  FloatControl::Write({x87, 0x1900});
  host = FloatControl::Read();  // as the processor keeps it (reserved bits set)
  active = true;
}

bool HostFloatControl::Active() {
  return active;
}

void HostFloatControl::Check(const char* call) {
  if (!active) return;
  FloatControl now = FloatControl::Read();
  // The sticky exception flags may change; the masks, precision and rounding may not.
  now.mxcsr = (now.mxcsr & ~0x3Fu) | (host.mxcsr & 0x3Fu);
  if (!(now == host)) {
    Log().Error(std::string(call) + " returned with the floating-point control at " + now.Text() + ", the host's is " +
                host.Text());
    FloatControl::Write(host);
  }
}
