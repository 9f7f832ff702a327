// The plug-in's own activation context: buttons made inside it are common controls 6
// (they answer BCM_GETIDEALSIZE), those made outside it stay as the process has them.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "win32/VisualStyles.h"

namespace {

bool IsVersion6Button() {
  HWND button = CreateWindowExW(0, L"BUTTON", L"Test", WS_POPUP | BS_PUSHBUTTON, 0, 0, 80, 20, nullptr, nullptr,
                                nullptr, nullptr);
  SIZE ideal{};
  const bool v6 = button != nullptr && SendMessageW(button, BCM_GETIDEALSIZE, 0, LPARAM(&ideal)) != 0;
  if (button != nullptr) DestroyWindow(button);
  return v6;
}

TEST(VisualStyles, OnlyWindowsMadeInsideTheScopeGetCommonControls6) {
  EXPECT_FALSE(IsVersion6Button());
  {
    const VisualStylesScope styles;
    ASSERT_TRUE(styles.Active());
    EXPECT_TRUE(IsVersion6Button());
  }
  EXPECT_FALSE(IsVersion6Button());
}

}  // namespace
