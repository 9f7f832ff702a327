// The choosers' icons, drawn from the same shapes and pictures as the assets.
#include "art/Raster.h"  // first: sets the floating-point mode

#include "art/Art.h"

#include <algorithm>

namespace art {

bool StampInside(int index, double x, double y);  // Stamps.cpp

namespace {

constexpr std::uint32_t kInk = 0x202830u;

// Alpha of a rounded square of side n with corner radius r, antialiased.
std::vector<std::uint8_t> RoundedSquare(int n, double r) {
  return Coverage(n, n, 0, 0, 1, 4, [=](double x, double y) {
    const double cx = std::clamp(x, r, n - r), cy = std::clamp(y, r, n - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  });
}

}  // namespace

const std::vector<Image>& BrushIcons() {
  static const std::vector<Image> icons = [] {
    std::vector<Image> out;
    for (const Image& brush : Brushes()) {
      // Ink whose alpha is the brush's coverage; the faint brushes are shown at full strength.
      int peak = 1;
      for (std::uint32_t p : brush.Pixels) peak = std::max<int>(peak, p & 255);
      std::vector<std::uint8_t> alpha(brush.Pixels.size());
      for (std::size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = static_cast<std::uint8_t>((brush.Pixels[i] & 255) * 255 / peak);
      out.push_back(TintImage(brush.Width, brush.Height, alpha, kInk));
    }
    return out;
  }();
  return icons;
}

const std::vector<Image>& TextureIcons() {
  static const std::vector<Image> icons = [] {
    const std::vector<std::uint8_t> shape = RoundedSquare(24, 4.5);
    std::vector<Image> out;
    for (const Image& texture : Textures()) {
      // The whole texture reduced to 24 x 24 (each icon pixel the mean of its box of
      // texture pixels), darker on the rim, in a rounded frame.
      Image icon{24, 24, std::vector<std::uint32_t>(24 * 24)};
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
          const int x0 = x * texture.Width / 24, x1 = std::max(x0 + 1, (x + 1) * texture.Width / 24);
          const int y0 = y * texture.Height / 24, y1 = std::max(y0 + 1, (y + 1) * texture.Height / 24);
          int sum[3] = {0, 0, 0};
          for (int ty = y0; ty < y1; ++ty)
            for (int tx = x0; tx < x1; ++tx)
              for (int ch = 0; ch < 3; ++ch)
                sum[ch] += (texture.Pixels[std::size_t(ty) * texture.Width + tx] >> (8 * ch)) & 255;
          const int n = (x1 - x0) * (y1 - y0);
          const std::uint32_t mean = Rgb((sum[2] + n / 2) / n, (sum[1] + n / 2) / n, (sum[0] + n / 2) / n);
          const bool frame = x == 0 || y == 0 || x == 23 || y == 23;
          const std::uint32_t rgb = frame ? Shade(mean, -60) : mean;
          icon.Pixels[std::size_t(y) * 24 + x] =
              (std::uint32_t(shape[std::size_t(y) * 24 + x]) << 24) | (rgb & 0xFFFFFFu);
        }
      out.push_back(std::move(icon));
    }
    return out;
  }();
  return icons;
}

const std::vector<Image>& StampIcons() {
  static const std::vector<Image> icons = [] {
    std::vector<Image> out;
    for (int i = 0; i < 25; ++i)
      out.push_back(TintImage(
          24, 24, Coverage(24, 24, 12, 12, 11.25, 6, [i](double x, double y) { return StampInside(i, x, y); }), kInk));
    return out;
  }();
  return icons;
}

}  // namespace art
