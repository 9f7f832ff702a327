/*
 * Measures text with GDI and draws it into a TBitmap32 by way of a scratch canvas: white text goes
 * on a black DIB section, and the pixels found set there are written to the target as clWhite32.
 * Both public methods select the font first, and RenderText then clips, grows the canvas, draws
 * and copies, in that order. The DC, font and canvas are shared state kept between calls, so calls
 * on one object must not overlap.
 */
#include "win32/GdiFontRasterizer.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "engine/Exception.h"

namespace {

bool SameFont(const TFont32& a, const TFont32& b) {
  return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic && a.Underline == b.Underline;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

// These settings last as long as the DC. White text sets the low byte that RenderText tests, and
// TA_NOUPDATECP makes TextOutW use the position it is given.
GdiFontRasterizer::GdiFontRasterizer() {
  dc_ = CreateCompatibleDC(nullptr);
  if (!dc_) throw Exception(u"CreateCompatibleDC failed");
  SetBkMode(static_cast<HDC>(dc_), TRANSPARENT);
  SetTextColor(static_cast<HDC>(dc_), RGB(255, 255, 255));
  SetTextAlign(static_cast<HDC>(dc_), TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

// GDI objects should not be deleted while selected, so the DC gets its first font and bitmap back
// before ours go.
GdiFontRasterizer::~GdiFontRasterizer() {
  HDC dc = static_cast<HDC>(dc_);
  if (oldFont_) SelectObject(dc, oldFont_);
  if (font_) DeleteObject(font_);
  if (oldCanvas_) SelectObject(dc, oldCanvas_);
  if (canvas_) DeleteObject(canvas_);
  DeleteDC(dc);
}

void GdiFontRasterizer::SelectFont(const TFont32& font) {
  if (font_ && SameFont(font, fontKey_)) return;
  // Read once per process: a later change of the screen's resolution setting is not followed.
  static const int dpi = ScreenDpi();
  // LF_FACESIZE counts the terminator, so at most 31 characters of the name are used.
  std::u16string name = font.Name.substr(0, LF_FACESIZE - 1);
  // A negative height means character height, not cell height: size 12 at 96 dpi gives -16. Sizes
  // below 1 count as 1, since height 0 would pick a default size.
  HFONT created =
      CreateFontW(-MulDiv(std::max(font.Size, 1), dpi, 72), 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, font.Italic,
                  font.Underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, reinterpret_cast<const wchar_t*>(name.c_str()));
  if (!created) throw Exception(u"CreateFontW failed");
  HGDIOBJ previous = SelectObject(static_cast<HDC>(dc_), created);
  // Only the first selection returns the DC's original font; later ones return our own, deleted
  // just below.
  if (!oldFont_) oldFont_ = previous;
  if (font_) DeleteObject(font_);
  font_ = created;
  fontKey_ = font;
}

// Grows and never shrinks: a 300x20 canvas asked for 100x40 becomes 300x40. The old pixels are not
// carried over, and a failure to create the new section leaves the old one in use.
void GdiFontRasterizer::EnsureCanvas(std::int32_t width, std::int32_t height) {
  if (canvas_ && width <= canvasWidth_ && height <= canvasHeight_) return;
  width = std::max(width, canvasWidth_);
  height = std::max(height, canvasHeight_);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP created = CreateDIBSection(static_cast<HDC>(dc_), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!created || !bits) throw Exception(u"CreateDIBSection failed");
  HGDIOBJ previous = SelectObject(static_cast<HDC>(dc_), created);
  if (!oldCanvas_) oldCanvas_ = previous;
  if (canvas_) DeleteObject(canvas_);
  canvas_ = created;
  canvasBits_ = static_cast<std::uint32_t*>(bits);
  canvasWidth_ = width;
  canvasHeight_ = height;
}

TTextExtent GdiFontRasterizer::MeasureText(const TFont32& font, std::u16string_view text) {
  SelectFont(font);
  HDC dc = static_cast<HDC>(dc_);
  SIZE size{};
  if (!GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), int(text.size()), &size))
    throw Exception(u"GetTextExtentPoint32W failed");
  // An empty string measures no height, so the font's line height stands in for it.
  if (text.empty()) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    size.cy = metrics.tmHeight;
  }
  return {size.cx, size.cy};
}

void GdiFontRasterizer::RenderText(const TFont32& font, std::u16string_view text, TBitmap32& target, std::int32_t x,
                                   std::int32_t y) {
  if (text.empty()) return;
  const TTextExtent extent = MeasureText(font, text);
  HDC dc = static_cast<HDC>(dc_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // Italic and overhanging glyphs reach past the advance: leave room on the right.
  const std::int32_t width = extent.Width + metrics.tmOverhang + metrics.tmHeight / 2 + 2;
  const std::int32_t height = std::max(extent.Height, std::int32_t(metrics.tmHeight)) + 1;
  // Only the part that lands on the target is drawn, so a long line costs what it shows.
  const TRect area = Intersect(TRect{x, y, x + width, y + height}, target.BoundsRect());
  if (area.IsEmpty()) return;
  EnsureCanvas(area.Width(), area.Height());
  // Rows are canvasWidth_ pixels apart, which may be more than the area is wide; only the part
  // read back is cleared.
  for (std::int32_t row = 0; row < area.Height(); ++row)
    std::memset(canvasBits_ + std::size_t(row) * canvasWidth_, 0, std::size_t(area.Width()) * 4);
  TextOutW(dc, x - area.Left, y - area.Top, reinterpret_cast<const wchar_t*>(text.data()), int(text.size()));
  // GDI may batch drawing calls, so they must be finished before the bits are read directly.
  GdiFlush();
  for (std::int32_t ty = area.Top; ty < area.Bottom; ++ty) {
    // Shifted left by area.Left so that the target's own column tx indexes both rows.
    const std::uint32_t* from = canvasBits_ + std::size_t(ty - area.Top) * canvasWidth_ - area.Left;
    TColor32* row = target.Row(ty).data();
    for (std::int32_t tx = area.Left; tx < area.Right; ++tx)
      if (from[tx] & 0xFF) row[tx] = clWhite32;
  }
}
