/*
 * Decides whether the SSE2 kernels run: the processor check is made once and kept, while the
 * switch can still change between calls.
 */
#include "engine/Simd.h"

namespace {
bool& Enabled() {
  static bool enabled = true;
  return enabled;
}

bool ProcessorHasSse2() {
#if defined(__x86_64__) || defined(__SSE2__)
  return true;
#elif PICTAVO_HAVE_SSE2
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse2");
#else
  return false;
#endif
}
}  // namespace

bool UseSse2() {
  static const bool present = ProcessorHasSse2();
  return present && Enabled();
}

void SetSse2Enabled(bool enabled) {
  Enabled() = enabled;
}
