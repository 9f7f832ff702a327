/*
 * Blends an image with alpha over the button face colour in memory and sends the opaque result to
 * the DC in one call, so what was drawn there before does not show through.
 */
#include "win32/ImageDraw.h"

#include <vector>

void DrawImageOverFace(HDC dc, const TBitmap32& image, int x, int y) {
  const int w = image.Width(), h = image.Height();
  if (w <= 0 || h <= 0) return;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const TColor32 p = image.Pixel(col, row);
      const unsigned a = AlphaComponent(p);
      // Adding 127 rounds to nearest: 200 over 100 at alpha 128 gives 38427 / 255 = 150.
      auto mix = [a](unsigned over, unsigned under) { return (over * a + under * (255 - a) + 127) / 255; };
      const unsigned r = mix(RedComponent(p), GetRValue(face)), g = mix(GreenComponent(p), GetGValue(face)),
                     b = mix(BlueComponent(p), GetBValue(face));
      // The DIB wants blue in the low byte, whereas a COLORREF keeps red there.
      pixels[std::size_t(row) * std::size_t(w) + std::size_t(col)] = (r << 16) | (g << 8) | b;
    }
  const BITMAPINFO bi = TopDownDib(w, h);
  SetDIBitsToDevice(dc, x, y, DWORD(w), DWORD(h), 0, 0, 0, UINT(h), pixels.data(), &bi, DIB_RGB_COLORS);
}

BITMAPINFO TopDownDib(int width, int height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // rows from the top
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}
