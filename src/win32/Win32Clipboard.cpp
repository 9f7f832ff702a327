/*
 * Puts a copy of a picture on the Windows clipboard: its pixels go into a new DIB section before
 * the clipboard is opened, and a guard closes the clipboard again on return or throw.
 */
#include "win32/Win32Clipboard.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "engine/Exception.h"

namespace {

struct ClipboardOpen {
  ~ClipboardOpen() { CloseClipboard(); }
};

}  // namespace

void Win32Clipboard::SetBitmap(platform::WindowHandle owner, const TBitmap32& picture) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = picture.Width();
  bi.bmiHeader.biHeight = -picture.Height();  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) throw Exception(u"Out of system resources");
  for (std::int32_t y = 0; y < picture.Height(); ++y) {
    const auto row = picture.Row(y);
    // Pixels of 32 bits need no row padding, so row y starts at y times the width.
    std::copy(row.begin(), row.end(), static_cast<TColor32*>(bits) + std::size_t(y) * std::size_t(picture.Width()));
  }
  // The bitmap stays ours until SetClipboardData takes it, so a failure deletes it before
  // throwing.
  if (!OpenClipboard(reinterpret_cast<HWND>(owner))) {
    DeleteObject(bitmap);
    throw Exception(u"Cannot open clipboard");
  }
  ClipboardOpen open;
  EmptyClipboard();
  // The clipboard owns the bitmap once it has taken it.
  if (SetClipboardData(CF_BITMAP, bitmap) == nullptr) {
    DeleteObject(bitmap);
    throw Exception(u"Cannot put the picture on the clipboard");
  }
}
