// The about dialog's picture, painted by code: an evening sky over two hills, the sun,
// and a brush stroke across it in the board's palette colours.
#include <cmath>

#include "dialogs/About.h"

namespace {

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double t) {
  return static_cast<std::uint8_t>(a + (b - a) * t + 0.5);
}

TColor32 Mix(TColor32 a, TColor32 b, double t) {
  return Color32(Mix(RedComponent(a), RedComponent(b), t), Mix(GreenComponent(a), GreenComponent(b), t),
                 Mix(BlueComponent(a), BlueComponent(b), t));
}

double Clamp01(double v) {
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

}  // namespace

TBitmap32 PaintAboutPicture(std::int32_t width, std::int32_t height) {
  TBitmap32 picture(width, height, clWhite32);
  const double w = width, h = height;
  const double sunX = w * 0.68, sunY = h * 0.30, sunR = w * 0.14;
  for (std::int32_t y = 0; y < height; ++y) {
    auto row = picture.Row(y);
    const double v = y / h;
    const TColor32 sky = Mix(Color32(0x2B, 0x4C, 0x9A), Color32(0xF6, 0xB2, 0x6B), Clamp01(v / 0.62));
    for (std::int32_t x = 0; x < width; ++x) {
      const double u = x / w;
      TColor32 c = sky;
      // The sun, with a soft edge of one pixel.
      const double d = std::hypot(x + 0.5 - sunX, y + 0.5 - sunY);
      c = Mix(c, Color32(0xFF, 0xE0, 0x66), Clamp01(sunR - d + 0.5));
      // Two hills, the nearer one darker.
      const double far = h * (0.66 - 0.06 * std::sin(u * 3.1 + 0.4));
      const double nearHill = h * (0.76 - 0.08 * std::cos(u * 2.3 - 0.7));
      if (y >= far) c = Mix(Color32(0x5E, 0x9C, 0x4A), Color32(0x3C, 0x6E, 0x34), Clamp01((y - far) / (h - far)));
      if (y >= nearHill)
        c = Mix(Color32(0x2F, 0x5A, 0x2A), Color32(0x1C, 0x36, 0x1A), Clamp01((y - nearHill) / (h - nearHill)));
      // A brush stroke of red and blue across the lower third.
      const double stroke = h * (0.88 + 0.03 * std::sin(u * 9.0));
      const double t = Clamp01(3.5 - std::abs(y + 0.5 - stroke));
      c = Mix(c, Mix(Color32(0xE5, 0x39, 0x35), Color32(0x1E, 0x88, 0xE5), u), t);
      row[std::size_t(x)] = c;
    }
  }
  return picture;
}
