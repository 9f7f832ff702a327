#include "win32/FloatControl.h"

namespace {

constexpr std::uint16_t kX87 = 0x037F;
constexpr std::uint32_t kMxcsr = 0x1F80;

// MXCSR exists only on processors with SSE.
bool HasMxcsr() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse") != 0;
  }();
  return has;
}

}  // namespace

FloatControlScope::FloatControlScope() noexcept : outer_(innermost_) {
  innermost_ = this;
  asm volatile("fnstcw %0" : "=m"(x87_));
  if (x87_ != kX87) asm volatile("fldcw %0" ::"m"(kX87));
  if (HasMxcsr()) {
    asm volatile("stmxcsr %0" : "=m"(mxcsr_));
    if (mxcsr_ != kMxcsr) asm volatile("ldmxcsr %0" ::"m"(kMxcsr));
  }
}

FloatControlScope::~FloatControlScope() {
  innermost_ = outer_;
  // Exceptions raised while ours was in force (their sticky flags) are not the host's.
  asm volatile("fnclex");
  asm volatile("fldcw %0" ::"m"(x87_));
  if (HasMxcsr()) asm volatile("ldmxcsr %0" ::"m"(mxcsr_));
}

CallerFloatControlScope::CallerFloatControlScope() noexcept {
  // The first way in found the host's state; later ones (our own windows called by the
  // system on our behalf) found ours.
  const FloatControlScope* caller = FloatControlScope::innermost_;
  if (caller == nullptr) return;
  while (caller->outer_ != nullptr) caller = caller->outer_;
  asm volatile("fnclex");
  asm volatile("fldcw %0" ::"m"(caller->x87_));
  if (HasMxcsr()) asm volatile("ldmxcsr %0" ::"m"(caller->mxcsr_));
}

CallerFloatControlScope::~CallerFloatControlScope() {
  if (FloatControlScope::innermost_ == nullptr) return;
  asm volatile("fnclex");
  asm volatile("fldcw %0" ::"m"(kX87));
  if (HasMxcsr()) asm volatile("ldmxcsr %0" ::"m"(kMxcsr));
}
