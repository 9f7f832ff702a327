/*
 * Draws a hint as a balloon and shows it in a layered pop-up, made on the first Show and reused
 * afterwards. Show wraps the text, sizes the picture from it, computes body and shadow pixel by
 * pixel in a DIB section, lets GDI write the text on top and mixes the result with a copy of the
 * screen beneath. UpdateLayeredWindow then hands over picture, place and size in one call, so the
 * window procedure paints nothing and only keeps the mouse and the activation away.
 */
#include "win32/Win32HintWindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/HintText.h"
#include "win32/FloatControl.h"
#include "win32/ImageDraw.h"
#include "win32/OwnModule.h"
#include "win32/WideText.h"

namespace {

constexpr wchar_t kHintClass[] = L"PictavoHint";
constexpr int kMaxWidth = 180;
constexpr int kMarginX = 8, kMarginY = 4;
constexpr int kRadius = 4;
constexpr int kShadowOffset = 7, kShadowBlur = 8;
constexpr double kShadowOpacity = 0.56;  // 44 % transparent
constexpr unsigned kOpacity = 235;       // 8 % transparent
constexpr COLORREF kBorder = 0x400000;   // Windows colours: dark blue,
constexpr COLORREF kTop = 0x80FFFF;      // light yellow
constexpr COLORREF kBottom = 0xFFFFFF;   // to white

LRESULT CALLBACK HintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FloatControlScope floatControl;
  try {
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  } catch (...) {
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Owns one GDI font; the negative height asks for 11 units of character height, not cell height.
// Show deletes its DC before its two fonts go out of scope, so neither is still selected when it
// is deleted.
struct Font {
  HFONT handle;
  explicit Font(bool bold)
      : handle(CreateFontW(-11, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma")) {
  }
  ~Font() { DeleteObject(handle); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
};

// A piece of the text, placed.
struct Piece {
  std::wstring text;
  bool bold;
  // Measured from the text's own corner; the margins are added when the piece is drawn.
  int x, y;
};

// The text wrapped at the width; returns the size it takes.
SIZE Lay(HDC dc, const std::vector<HintLine>& lines, const Font& regular, const Font& bold, std::vector<Piece>& out) {
  // Measures in the DC that later draws the text, so the wrapping fits the output. The regular
  // font's height spaces the lines, also those with bold pieces.
  TEXTMETRICW tm;
  SelectObject(dc, regular.handle);
  GetTextMetricsW(dc, &tm);
  const int lineHeight = tm.tmHeight;
  // The room for a line is 180 - 2 * 8 = 164 pixels. Each measurement selects the font of its own
  // piece, as the pieces can alternate between the two.
  const HintLayout layout = WrapHint(lines, kMaxWidth - 2 * kMarginX, [&](std::u16string_view text, bool isBold) {
    SelectObject(dc, isBold ? bold.handle : regular.handle);
    SIZE s{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), int(text.size()), &s);
    return int(s.cx);
  });
  for (const HintPiece& p : layout.Pieces) out.push_back({Wide(p.Text), p.Bold, p.X, p.Line * lineHeight});
  return {layout.Width, layout.Lines * lineHeight};
}

// Inside the rounded rectangle of w x h: 0 outside, 1 inside, antialiased at the edge.
double Inside(double x, double y, int w, int h, double radius) {
  // The nearest point of the rectangle shrunk by the radius is the centre to measure from. With
  // radius 4, pixel centre (0.5, 10.5) lies 3.5 from (4, 10.5) and gives 1, while (1.5, 0.5) in
  // the corner lies about 4.3 from (4, 4) and gives about 0.2.
  const double cx = std::clamp(x, radius, w - radius), cy = std::clamp(y, radius, h - radius);
  const double d = std::hypot(x - cx, y - cy) - radius;
  return std::clamp(0.5 - d, 0.0, 1.0);
}

}  // namespace

Win32HintWindow::~Win32HintWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

void Win32HintWindow::Hide() {
  if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
}

void Win32HintWindow::Show(std::u16string_view html, POINT at) {
  if (window_ == nullptr) {
    static bool registered = false;
    if (!registered) {
      RegisterOwnClass(kHintClass, HintProc, 0, IDC_ARROW, -1);
      registered = true;
    }
    // Made with no size; UpdateLayeredWindow sets the real one each time.
    window_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kHintClass, L"",
                              WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, OwnModule(), nullptr);
    if (window_ == nullptr) return;
  }
  SetWindowTextW(window_, Wide(PlainHint(html)));

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  const Font regular(false), bold(true);
  std::vector<Piece> pieces;
  const SIZE text = Lay(dc, ParseHint(html), regular, bold, pieces);
  const int bw = text.cx + 2 * kMarginX, bh = text.cy + 2 * kMarginY;
  // The shadow needs 7 + 8 = 15 more pixels at the right and bottom only, so the body keeps the
  // picture's top-left corner.
  const int w = bw + kShadowOffset + kShadowBlur, h = bh + kShadowOffset + kShadowBlur;

  const BITMAPINFO bi = TopDownDib(w, h);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib == nullptr) {
    DeleteDC(dc);
    return;
  }
  HGDIOBJ old = SelectObject(dc, dib);
  auto* px = static_cast<std::uint32_t*>(bits);
  // The balloon's body (not premultiplied yet): border, gradient, and how much of each
  // pixel it covers; the shadow is a blurred copy of the body's shape, offset.
  std::vector<double> cover(std::size_t(w) * std::size_t(h), 0.0);
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) cover[std::size_t(y) * w + x] = Inside(x + 0.5, y + 0.5, bw, bh, kRadius);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double body = cover[std::size_t(y) * w + x];
      // The shadow: the body's rectangle moved by the offset and softened over the blur.
      const double sx = x - kShadowOffset, sy = y - kShadowOffset;
      // The distance outside the moved rectangle, 0 within it.
      const double dx = std::max({0.0, -sx, sx - bw}), dy = std::max({0.0, -sy, sy - bh});
      // One factor fades with the distance outside, the other two ramp across the edges from 8
      // pixels outside to 8 inside. Halfway down the left edge of a tall enough body this gives
      // 0.56 * 1 * 0.5 * 1 = 0.28, and 4 pixels further out 0.56 * 0.5 * 0.25 = 0.07.
      const double shadow = kShadowOpacity * std::clamp(1.0 - std::hypot(dx, dy) / kShadowBlur, 0.0, 1.0) *
                            std::clamp((std::min(sx, double(bw) - sx) + kShadowBlur) / (2.0 * kShadowBlur), 0.0, 1.0) *
                            std::clamp((std::min(sy, double(bh) - sy) + kShadowBlur) / (2.0 * kShadowBlur), 0.0, 1.0);
      // A border pixel is covered at least in part and lies on the outermost row or column or next
      // to a pixel that is not fully covered, which carries the line round the corners.
      const bool edge =
          body > 0 &&
          (x == 0 || y == 0 || x == bw - 1 || y == bh - 1 || Inside(x + 0.5 - 1, y + 0.5, bw, bh, kRadius) < 1 ||
           Inside(x + 0.5 + 1, y + 0.5, bw, bh, kRadius) < 1 || Inside(x + 0.5, y + 0.5 - 1, bw, bh, kRadius) < 1 ||
           Inside(x + 0.5, y + 0.5 + 1, bw, bh, kRadius) < 1);
      // Runs from 0 on the first body row to 1 on the last. Below the body it passes 1, which does
      // not show because the colour's share is 0 there.
      const double t = bh > 1 ? double(y) / (bh - 1) : 0;
      auto lerp = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
      COLORREF c = edge ? kBorder
                        : RGB(lerp(GetRValue(kTop), GetRValue(kBottom)), lerp(GetGValue(kTop), GetGValue(kBottom)),
                              lerp(GetBValue(kTop), GetBValue(kBottom)));
      const double alpha = body + (1 - body) * shadow;  // body over shadow
      // The shadow is black, so the colour is only scaled by the body's share of the alpha. Alpha
      // itself is multiplied in later, when the screen is mixed in.
      const double colorShare = alpha > 0 ? body / alpha : 0;
      const int r = int(GetRValue(c) * colorShare), g = int(GetGValue(c) * colorShare),
                b = int(GetBValue(c) * colorShare);
      px[std::size_t(y) * w + x] = (std::uint32_t(std::lround(alpha * 255)) << 24) | (r << 16) | (g << 8) | b;
    }
  // The text in black; GDI leaves the alpha of what it draws at 0, so the body's is put back.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  for (const Piece& p : pieces) {
    SelectObject(dc, p.bold ? bold.handle : regular.handle);
    TextOutW(dc, kMarginX + p.x, kMarginY + p.y, p.text.c_str(), int(p.text.size()));
  }
  // GDI may still hold the text back in its batch; it has to be in the bitmap before the pixels
  // are touched directly.
  GdiFlush();
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) {
      std::uint32_t& p = px[std::size_t(y) * w + x];
      if (cover[std::size_t(y) * w + x] >= 1.0) p = (p & 0x00FFFFFF) | 0xFF000000u;
    }
  // Kept on the screen.
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Only the body is kept on the screen, the shadow may hang over. On a 1920 pixel screen a body
  // 180 wide asked for at 1900 goes to 1740; one larger than the screen starts at 0.
  POINT pos{std::max(0L, std::min(at.x, LONG(sw - bw))), std::max(0L, std::min(at.y, LONG(sh - bh)))};
  // Blended over what the screen shows there now, 8 % transparent: the window itself is
  // opaque, so the look does not depend on the display blending per-pixel alpha (X
  // servers without compositing show it as black). A hint lives shorter than most changes
  // beneath it.
  std::vector<std::uint32_t> under(std::size_t(w) * std::size_t(h), 0xFFFFFFFFu);
  // If the screen cannot be copied, the white filled in above stands for it.
  if (HDC screenDc = GetDC(nullptr)) {
    HDC underDc = CreateCompatibleDC(screenDc);
    void* underBits = nullptr;
    HBITMAP underDib = CreateDIBSection(underDc, &bi, DIB_RGB_COLORS, &underBits, nullptr, 0);
    if (underDib != nullptr) {
      HGDIOBJ before = SelectObject(underDc, underDib);
      BitBlt(underDc, 0, 0, w, h, screenDc, pos.x, pos.y, SRCCOPY);
      GdiFlush();
      std::copy_n(static_cast<const std::uint32_t*>(underBits), under.size(), under.begin());
      SelectObject(underDc, before);
      DeleteObject(underDib);
    }
    DeleteDC(underDc);
    ReleaseDC(nullptr, screenDc);
  }
  for (std::size_t i = 0; i < under.size(); ++i) {
    const std::uint32_t p = px[i], u = under[i];
    // A full alpha of 255 becomes 235. Black over white then gives (0 * 235 + 255 * 20 + 127) /
    // 255 = 20, the 127 rounding to the nearest value.
    const unsigned a = (p >> 24) * kOpacity / 255;
    auto mix = [a](unsigned over, unsigned below) { return (over * a + below * (255 - a) + 127) / 255; };
    px[i] = 0xFF000000u | (mix((p >> 16) & 0xFF, (u >> 16) & 0xFF) << 16) |
            (mix((p >> 8) & 0xFF, (u >> 8) & 0xFF) << 8) | mix(p & 0xFF, u & 0xFF);
  }
  SIZE size{w, h};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, 0};
  UpdateLayeredWindow(window_, nullptr, &pos, &size, dc, &origin, 0, &blend, ULW_OPAQUE);
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  // The system has its own copy of the picture by now; the DIB must leave the DC before it can be
  // deleted.
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
}
