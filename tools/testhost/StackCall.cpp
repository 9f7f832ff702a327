#include "StackCall.h"

#include <windows.h>

// int32_t CallMisaligned(const void* fn, const int32_t* words, int32_t count, int32_t offset)
// (cdecl): copies the words onto a stack pointer that is `offset` bytes past a 16-byte
// boundary and calls fn there. fn is __stdcall and removes its arguments; the frame
// pointer restores the stack either way.
extern "C" int32_t CallMisaligned(const void* fn, const int32_t* words, int32_t count, int32_t offset);
asm(R"(
    .text
    .globl _CallMisaligned
_CallMisaligned:
    pushl %ebp
    movl  %esp, %ebp
    pushl %esi
    pushl %edi
    movl  16(%ebp), %ecx
    movl  12(%ebp), %esi
    leal  0(,%ecx,4), %eax
    movl  %esp, %edx
    subl  %eax, %edx
    subl  $64, %edx
    andl  $-16, %edx
    addl  20(%ebp), %edx
    movl  %edx, %esp
    movl  %esp, %edi
    cld
    rep movsl
    call  *8(%ebp)
    leal  -8(%ebp), %esp
    popl  %edi
    popl  %esi
    popl  %ebp
    ret
)");

int32_t StackCall::Misaligned(const void* fn, const int32_t* words, int32_t count, int32_t offset) {
  return CallMisaligned(fn, words, count, offset);
}

namespace {

bool InModule(const void* address, const void* module) {
  HMODULE owner = nullptr;
  return module && address &&
         GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &owner) &&
         owner == module;
}

}  // namespace

void StackCall::Dispatch(const void* message, const void* plugin) {
  const MSG& msg = *static_cast<const MSG*>(message);
  if (offset_ != 0) {
    if (msg.message == WM_TIMER && msg.lParam) {
      auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
      if (InModule(reinterpret_cast<const void*>(proc), plugin)) {
        Call(proc, msg.hwnd, WM_TIMER, UINT_PTR(msg.wParam), DWORD(GetTickCount()));
        return;
      }
    } else if (msg.hwnd) {
      auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(msg.hwnd, GWLP_WNDPROC));
      if (IsWindowUnicode(msg.hwnd) && InModule(reinterpret_cast<const void*>(proc), plugin)) {
        Call(proc, msg.hwnd, msg.message, msg.wParam, msg.lParam);
        return;
      }
    }
  }
  Call(&DispatchMessageW, &msg);
}

// A window procedure that notes its stack pointer on entry before anything can move it.
extern "C" {
LRESULT CALLBACK ProbeWindowProc(HWND, UINT, WPARAM, LPARAM);
volatile uint32_t probeEntryStack = 0;
}
asm(R"(
    .text
    .globl _ProbeWindowProc@16
_ProbeWindowProc@16:
    movl  %esp, _probeEntryStack
    jmp   *__imp__DefWindowProcW@16
)");

int32_t StackCall::ProbeWindowProcedure() {
  static ATOM atom = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ProbeWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TestHostStackProbe";
    return RegisterClassW(&wc);
  }();
  if (!atom) return -1;
  HWND probe = CreateWindowW(L"TestHostStackProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (!probe) return -1;
  PostMessageW(probe, WM_USER, 0, 0);
  MSG msg;
  int32_t seen = -1;
  if (PeekMessageW(&msg, probe, WM_USER, WM_USER, PM_REMOVE)) {
    probeEntryStack = 0;
    Call(&DispatchMessageW, &msg);
    // On entry the return address is on the stack: the caller's pointer is 4 higher.
    if (probeEntryStack) seen = int32_t((probeEntryStack + 4) & 15);
  }
  DestroyWindow(probe);
  return seen;
}
