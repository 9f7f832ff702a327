// The balloon hint: its text without markup, its size limit, on screen and off again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "board/BoardHints.h"
#include "board/HintText.h"
#include "win32/Win32HintWindow.h"

namespace {

std::u16string WindowText(HWND w) {
  wchar_t text[512] = {};
  GetWindowTextW(w, text, 512);
  return std::u16string(reinterpret_cast<const char16_t*>(text));
}

TEST(Win32HintWindow, ShowsTheHintWithinItsWidth) {
  Win32HintWindow hint;
  hint.Show(Hints::Text, {100, 100});
  ASSERT_TRUE(hint.Shown());
  EXPECT_EQ(WindowText(hint.Handle()), PlainHint(Hints::Text));
  RECT r;
  GetWindowRect(hint.Handle(), &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 100);
  // At most 180 wide, and the shadow (offset 7, blur 8) beside it; five lines high.
  EXPECT_LE(r.right - r.left, 180 + 15);
  EXPECT_GT(r.bottom - r.top, 5 * 11);
  // The window never takes the activation.
  EXPECT_NE(GetWindowLongW(hint.Handle(), GWL_EXSTYLE) & WS_EX_NOACTIVATE, 0);
  hint.Hide();
  EXPECT_FALSE(hint.Shown());
  // Near the screen's corner the balloon (not its shadow) stays on the screen.
  hint.Show(Hints::Pen, {GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5});
  GetWindowRect(hint.Handle(), &r);
  EXPECT_LE(r.right - 15, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(r.bottom - 15, GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace
