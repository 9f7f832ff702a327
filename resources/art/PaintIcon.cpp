// "PAINTICON": the 16 x 16 icon of the host menu item that opens a board.
#include "art/Raster.h"  // first: sets the floating-point mode

#include "art/BoardArt.h"
#include "art/Paint.h"

namespace art {

Image PaintIcon() {
  constexpr std::uint32_t ink = 0x5A3512;
  Canvas c(kPaintIconSize, kPaintIconSize);
  // A painter's palette: a wooden oval with a notch, a thumb hole and dabs of paint.
  const Shape palette =
      Subtract(Subtract(EllipseShape(7, 9.6, 6.8, 5.9), Circle(13.6, 13.8, 2.7)), Circle(9, 12.4, 1.35));
  c.FillOutlined(palette, Gradient({2, 4}, 0xF0C27E, {13, 15}, 0xB8773A), ink);
  c.FillOutlined(Circle(3.4, 9.6, 1.6), 0xE53935, 0x8E1B19);
  c.FillOutlined(Circle(5.4, 6, 1.6), 0xFDD835, 0x9A7F10);
  c.FillOutlined(Circle(5.2, 13, 1.6), 0x43A047, 0x1E5E22);
  c.FillOutlined(Circle(11.8, 9.7, 1.6), 0x1E88E5, 0x0D4C8C);
  // A brush over it from the upper right, its tip in the paint.
  c.Fill(Line({15.3, 0.7}, {11.9, 4.1}, 2.3), 0x9E2B1E);
  c.FillOutlined(Line({12.1, 3.9}, {10.5, 5.5}, 3), 0xE2E6EA, 0x4A5058);
  c.Fill(Polygon({{11.6, 6}, {10, 4.4}, {7.4, 8.6}}), 0x2A1C10);
  return c.Take();
}

}  // namespace art
