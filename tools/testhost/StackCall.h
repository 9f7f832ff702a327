#pragma once
#include <cstdint>
#include <type_traits>

// Calls into the plug-in from a stack that is deliberately not 16-byte aligned. Code
// built by GCC keeps the stack 16-byte aligned at every call, so a plug-in built by GCC
// and called only by GCC-built code never meets anything else; a host built by another
// compiler, and Windows itself, promise only 4 bytes. With an offset of 4, 8 or 12 the
// stack pointer is that many bytes past a 16-byte boundary at the call instruction
// (0 is the aligned case GCC's own calls produce).
class StackCall {
 public:
  // The offset used for every call into the plug-in and for the message loop; 0 calls
  // directly.
  static void SetOffset(int32_t offset) { offset_ = offset; }
  static int32_t Offset() { return offset_; }

  // fn is a __stdcall function of int-sized arguments; returns its 32-bit result.
  template <class Fn, class... A>
  static int32_t Call(Fn fn, A... args) {
    if (offset_ == 0) return Direct(fn, args...);
    const int32_t words[] = {Word(args)..., 0};
    return Misaligned(reinterpret_cast<const void*>(fn), words, int32_t(sizeof...(A)), offset_);
  }

  // The message loop's dispatch. At offset 0 DispatchMessageW. Otherwise Wine's
  // DispatchMessageW realigns the stack before it calls a window procedure (32-bit
  // Windows does not), so messages for windows and timer procedures of `plugin` are
  // handed to the procedure directly, from the misaligned stack.
  static void Dispatch(const void* msg, const void* plugin);

  // The stack offset a window procedure of this program sees on entry when a message is
  // dispatched from a stack at the current offset: whether the system passes a
  // misaligned stack on to window procedures or realigns it first.
  static int32_t ProbeWindowProcedure();

 private:
  template <class Fn, class... A>
  static int32_t Direct(Fn fn, A... args) {
    if constexpr (std::is_void_v<decltype(fn(args...))>) {
      fn(args...);
      return 0;
    } else {
      return int32_t(fn(args...));
    }
  }
  template <class T>
  static int32_t Word(T value) {
    static_assert(sizeof(T) <= 4, "arguments are 32-bit words");
    if constexpr (std::is_pointer_v<T>)
      return int32_t(reinterpret_cast<intptr_t>(value));
    else
      return int32_t(value);
  }
  static int32_t Misaligned(const void* fn, const int32_t* words, int32_t count, int32_t offset);

  static inline int32_t offset_ = 0;
};
