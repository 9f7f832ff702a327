/*
 * Does the arithmetic behind the pictures, with results that depend only on the arguments:
 * trigonometry from basic operations, inside tests, images from coverage bytes, colour blending
 * and tiling noise. Cos runs through Sin, and the turned ellipse, the star and the rotated polygon
 * build on both. Noise flows from Hash through the wrapped lattice to the interpolation in
 * PeriodicNoise::At, which Fractal sums over octaves. Changing a constant or a rounding step can
 * alter the drawn pixels.
 */
#include "art/Raster.h"  // first: sets the floating-point mode

#include <algorithm>
#include <cmath>

namespace art {

double Sin(double a) {
  // Reduce to [-pi, pi], then to [-pi/2, pi/2] by symmetry.
  const double twoPi = 2 * kPi;
  // The cast truncates towards zero, so the remainder lies between -2 pi and 2 pi, and one
  // correction in either direction is enough.
  long long k = static_cast<long long>(a / twoPi);
  a -= static_cast<double>(k) * twoPi;
  if (a > kPi) a -= twoPi;
  if (a < -kPi) a += twoPi;
  if (a > kPi / 2) a = kPi - a;
  if (a < -kPi / 2) a = -kPi - a;
  const double a2 = a * a;
  double term = a, sum = a;
  for (int n = 1; n < 12; ++n) {
    // Each term comes from the one before: n = 1 multiplies by -a2 / 6, n = 2 by -a2 / 20. With a
    // within pi / 2 of zero, the first term left out is below 1e-20.
    term *= -a2 / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

double Cos(double a) {
  return Sin(a + kPi / 2);
}

double Sqrt(double v) {
  return v > 0 ? std::sqrt(v) : 0;
}  // IEEE: correctly rounded

bool InCircle(double x, double y, double cx, double cy, double r) {
  const double dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= r * r;
}

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double dx = x - cx, dy = y - cy;
  return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1;
}

Ellipse::Ellipse(double cx, double cy, double rx, double ry, double angle)
    : cx_(cx), cy_(cy), rx_(rx), ry_(ry), c_(Cos(angle)), s_(Sin(angle)) {}

bool Ellipse::Has(double x, double y) const {
  const double dx = x - cx_, dy = y - cy_;
  const double u = dx * c_ + dy * s_, v = -dx * s_ + dy * c_;
  return (u * u) / (rx_ * rx_) + (v * v) / (ry_ * ry_) <= 1;
}

bool InPolygon(double x, double y, const Pt* poly, std::size_t n) {
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Pt a = poly[i], b = poly[j];
    // An edge counts when its ends lie on different sides of y and it crosses to the right of x.
    // The strict comparison puts a corner lying exactly on y to one side, so a pass through it is
    // not counted twice, and it skips horizontal edges, so b.Y - a.Y is never 0 here.
    if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X) inside = !inside;
  }
  return inside;
}

bool InCapsule(double x, double y, Pt a, Pt b, double r) {
  const double ux = b.X - a.X, uy = b.Y - a.Y, wx = x - a.X, wy = y - a.Y;
  const double len2 = ux * ux + uy * uy;
  double t = len2 > 0 ? (wx * ux + wy * uy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = wx - t * ux, dy = wy - t * uy;
  return dx * dx + dy * dy <= r * r;
}

bool InRect(double x, double y, double left, double top, double right, double bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

std::vector<Pt> StarPolygon(int points, double outer, double inner, double rotation, double cx, double cy) {
  std::vector<Pt> poly;
  for (int i = 0; i < 2 * points; ++i) {
    // Even vertices are the outer tips, starting straight above the centre when rotation is 0 and
    // going clockwise on screen.
    const double r = i % 2 == 0 ? outer : inner;
    const double a = rotation + i * kPi / points;
    poly.push_back({cx + r * Sin(a), cy - r * Cos(a)});
  }
  return poly;
}

std::vector<Pt> Rotated(std::vector<Pt> poly, double angle, double cx, double cy) {
  const double c = Cos(angle), s = Sin(angle);
  for (Pt& p : poly) {
    const double dx = p.X - cx, dy = p.Y - cy;
    p = {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
  return poly;
}

Image GreyImage(int w, int h, const std::vector<std::uint8_t>& coverage) {
  Image image{w, h, std::vector<std::uint32_t>(coverage.size())};
  for (std::size_t i = 0; i < coverage.size(); ++i) image.Pixels[i] = 0xFF000000u | (coverage[i] * 0x010101u);
  return image;
}

Image TintImage(int w, int h, const std::vector<std::uint8_t>& coverage, std::uint32_t rgb) {
  Image image{w, h, std::vector<std::uint32_t>(coverage.size())};
  for (std::size_t i = 0; i < coverage.size(); ++i)
    image.Pixels[i] = (std::uint32_t(coverage[i]) << 24) | (rgb & 0x00FFFFFFu);
  return image;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int t) {
  t = std::clamp(t, 0, 255);
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
    out |= std::uint32_t(ca + ((cb - ca) * t + 127) / 255) << shift;
  }
  return out;
}

std::uint32_t Shade(std::uint32_t c, int d) {
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8)
    out |= std::uint32_t(std::clamp(int((c >> shift) & 255) + d, 0, 255)) << shift;
  return out;
}

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

PeriodicNoise::PeriodicNoise(int w, int h, int cellsX, int cellsY, std::uint32_t seed)
    : w_(w), h_(h), cellsX_(cellsX), cellsY_(cellsY), seed_(seed) {}

int PeriodicNoise::Lattice(int ix, int iy) const {
  // The double remainder brings negative indices into range too. With 4 cells, -1 becomes 3 and 4
  // becomes 0, so the last cell blends into the first and the picture tiles.
  ix = ((ix % cellsX_) + cellsX_) % cellsX_;
  iy = ((iy % cellsY_) + cellsY_) % cellsY_;
  return static_cast<int>(Hash(std::uint32_t(ix), std::uint32_t(iy), seed_) & 255);
}

int PeriodicNoise::At(int x, int y) const {
  // Lattice position in 1/256 cells; smooth interpolation in integers.
  const long long fx = (static_cast<long long>(((x % w_) + w_) % w_) * cellsX_ * 256) / w_;
  const long long fy = (static_cast<long long>(((y % h_) + h_) % h_) * cellsY_ * 256) / h_;
  // The high bits select the cell and the low 8 the place in it. With w = 128, 4 cells and x = 40,
  // fx is 320: cell 1, fraction 64, which smooth turns into 40.
  const int ix = int(fx >> 8), iy = int(fy >> 8);
  auto smooth = [](int t) { return (t * t * (768 - 2 * t)) >> 16; };  // 3t^2 - 2t^3 in 0..255
  const int tx = smooth(int(fx & 255)), ty = smooth(int(fy & 255));
  const int a = Lattice(ix, iy), b = Lattice(ix + 1, iy), c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
  const int top = a + ((b - a) * tx) / 256, bottom = c + ((d - c) * tx) / 256;
  return top + ((bottom - top) * ty) / 256;
}

int Fractal(int w, int h, int x, int y, int cellsX, int cellsY, int octaves, std::uint32_t seed) {
  int sum = 0, weight = 0, amplitude = 256;
  for (int o = 0; o < octaves; ++o) {
    // The seed offset gives each octave its own lattice. Three octaves weigh 256, 128 and 64, and
    // the sum is divided by 448; octaves must be at least 1.
    sum += PeriodicNoise(w, h, cellsX << o, cellsY << o, seed + std::uint32_t(o) * 101u).At(x, y) * amplitude;
    weight += amplitude;
    amplitude /= 2;
  }
  return sum / weight;
}

}  // namespace art
