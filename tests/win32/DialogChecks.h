#pragma once
// Small looks at a real dialog for the dialog tests.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

inline std::wstring Text(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// A control's window rectangle in the dialog's client pixels.
inline RECT ClientBounds(HWND dialog, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The client area has the size and the dialog stands in the middle of the screen.
inline void ExpectCentredClient(HWND dialog, int width, int height) {
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, width);
  EXPECT_EQ(client.bottom, height);
  RECT frame;
  GetWindowRect(dialog, &frame);
  EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}
