// The paint-source swatches: a rounded rectangle in one colour on the key colour.
#include "art/BoardArt.h"

#include <algorithm>

namespace art {

Image Swatch(std::uint32_t rgb) {
  constexpr int n = kSwatchSize;
  Image image{n, n, std::vector<std::uint32_t>(std::size_t(n) * n, kSwatchKeyRgb)};
  // Corners from 6 x 6 ellipses, aliased: a pixel is inside when its centre is within 3 of
  // the corner ellipse's centre, which leaves out the outermost pixel of each corner.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int dx = std::max(0, 5 - 2 * std::min(x, n - 1 - x)), dy = std::max(0, 5 - 2 * std::min(y, n - 1 - y));
      if (dx * dx + dy * dy <= 36) image.Pixels[std::size_t(y) * n + x] = 0xFF000000u | (rgb & 0xFFFFFFu);
    }
  return image;
}

}  // namespace art
