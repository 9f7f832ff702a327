#pragma once
// Helpers of the art generator: shapes as inside tests on normalised coordinates, grey
// coverage by supersampling, and integer noise for textures. The art's double arithmetic
// is plain IEEE double in every build (SSE2 on 32-bit x86, not the x87's wider registers)
// and it uses no library transcendental function, so both builds draw the same pixels.
// Include this header first, so the setting covers the whole file.
#if defined(__i386__)
#pragma GCC target("sse2,fpmath=sse")
#endif
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "art/Art.h"

namespace art {

constexpr double kPi = 3.14159265358979323846;

// Deterministic sine and cosine (range reduction and a Taylor series).
double Sin(double a);
double Cos(double a);
double Sqrt(double v);

struct Pt {
  double X = 0;
  double Y = 0;
};

// Inside tests on normalised coordinates.
bool InCircle(double x, double y, double cx, double cy, double r);
bool InEllipse(double x, double y, double cx, double cy, double rx, double ry);
// An ellipse turned by angle (radians, clockwise on screen); built once, tested often.
class Ellipse {
 public:
  Ellipse(double cx, double cy, double rx, double ry, double angle);
  bool Has(double x, double y) const;

 private:
  double cx_, cy_, rx_, ry_, c_, s_;
};
bool InPolygon(double x, double y, const Pt* poly, std::size_t n);  // even-odd
inline bool InPolygon(double x, double y, const std::vector<Pt>& poly) {
  return InPolygon(x, y, poly.data(), poly.size());
}
inline bool InPolygon(double x, double y, std::initializer_list<Pt> poly) {  // no allocation per sample
  return InPolygon(x, y, poly.begin(), poly.size());
}
bool InCapsule(double x, double y, Pt a, Pt b, double r);  // within r of segment ab
bool InRect(double x, double y, double left, double top, double right, double bottom);
std::vector<Pt> StarPolygon(int points, double outer, double inner, double rotation, double cx = 0, double cy = 0);
std::vector<Pt> Rotated(std::vector<Pt> poly, double angle, double cx = 0, double cy = 0);

// Coverage of a w x h picture by supersampling inside(X, Y), where pixel (px, py) spans
// X from (px - ox) / scale to (px + 1 - ox) / scale (and likewise Y), ss x ss samples.
// Returns 0..255 per pixel. Only pixels near an edge are supersampled: the shape is first
// tested at the pixel corners, and a pixel whose 4 x 4 surrounding corners all agree is
// wholly inside or outside (features narrower than about 1.5 pixels may be missed).
template <class Inside>
std::vector<std::uint8_t> Coverage(int w, int h, double ox, double oy, double scale, int ss, Inside inside) {
  std::vector<std::uint8_t> corners(std::size_t(w + 1) * (h + 1));
  for (int cy = 0; cy <= h; ++cy)
    for (int cx = 0; cx <= w; ++cx)
      corners[std::size_t(cy) * (w + 1) + cx] = inside((cx - ox) / scale, (cy - oy) / scale);
  std::vector<std::uint8_t> out(std::size_t(w) * h);
  const int total = ss * ss;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      int lit = 0, seen = 0;
      for (int cy = std::max(py - 1, 0); cy <= std::min(py + 2, h); ++cy)
        for (int cx = std::max(px - 1, 0); cx <= std::min(px + 2, w); ++cx, ++seen)
          lit += corners[std::size_t(cy) * (w + 1) + cx];
      if (lit == 0 || lit == seen) {
        out[std::size_t(py) * w + px] = lit ? 255 : 0;
        continue;
      }
      int count = 0;
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) {
          const double sx = px + (i + 0.5) / ss, sy = py + (j + 0.5) / ss;
          if (inside((sx - ox) / scale, (sy - oy) / scale)) ++count;
        }
      out[std::size_t(py) * w + px] = static_cast<std::uint8_t>((count * 255 + total / 2) / total);
    }
  return out;
}

// Grey opaque picture (a coverage mask) from coverage values.
Image GreyImage(int w, int h, const std::vector<std::uint8_t>& coverage);
// One colour with alpha from coverage values.
Image TintImage(int w, int h, const std::vector<std::uint8_t>& coverage, std::uint32_t rgb);

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | (std::uint32_t(r & 255) << 16) | (std::uint32_t(g & 255) << 8) | std::uint32_t(b & 255);
}
// Colour a + (b - a) * t / 255 per channel, opaque.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int t);
// Adds d to each colour channel, clamped.
std::uint32_t Shade(std::uint32_t c, int d);

// Integer value noise, periodic: cellsX x cellsY lattice cells over a w x h picture, so
// the picture tiles without seams. 0..255.
class PeriodicNoise {
 public:
  PeriodicNoise(int w, int h, int cellsX, int cellsY, std::uint32_t seed);
  int At(int x, int y) const;

 private:
  int Lattice(int ix, int iy) const;
  int w_, h_, cellsX_, cellsY_;
  std::uint32_t seed_;
};
// Octaves of PeriodicNoise, each with twice the cells and half the weight. 0..255.
int Fractal(int w, int h, int x, int y, int cellsX, int cellsY, int octaves, std::uint32_t seed);
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

}  // namespace art
