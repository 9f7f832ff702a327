/*
 * Builds shapes as closures that give a signed distance for a point, and rasterises them into a
 * picture with alpha. The combining functions wrap other shapes and merge or shift their
 * distances, so one call on the outermost shape works down to the circles, boxes and segments
 * inside it. Canvas makes that call per pixel, turns the distance into coverage and blends the
 * colour into its premultiplied pixels, the state that all painting shares. Fills therefore act in
 * call order, Halo belongs after the fills it should surround, and Take converts the result to
 * straight alpha.
 */
#include "art/Raster.h"  // first: sets the floating-point mode

#include "art/Paint.h"

#include <algorithm>

namespace art {
namespace {

double Length(double x, double y) {
  return Sqrt(x * x + y * y);
}

double SegmentDistance(double x, double y, Pt a, Pt b) {
  const double ux = b.X - a.X, uy = b.Y - a.Y, wx = x - a.X, wy = y - a.Y;
  const double len2 = ux * ux + uy * uy;
  // Clamping t gives the segment round ends. A zero-length segment takes t = 0 and measures the
  // distance to a, without dividing by 0.
  const double t = len2 > 0 ? std::clamp((wx * ux + wy * uy) / len2, 0.0, 1.0) : 0.0;
  return Length(wx - t * ux, wy - t * uy);
}

// A pixel whose centre lies this far from every edge is wholly inside or outside.
constexpr double kSolid = 0.75;
constexpr int kSamples = 8;  // per axis, near edges

}  // namespace

Shape Circle(double cx, double cy, double r) {
  return [=](double x, double y) { return Length(x - cx, y - cy) - r; };
}

Shape EllipseShape(double cx, double cy, double rx, double ry) {
  // The circle's distance in the ellipse's own scale, times the smaller radius: never more
  // than the true distance.
  const double m = std::min(rx, ry);
  return [=](double x, double y) { return (Length((x - cx) / rx, (y - cy) / ry) - 1) * m; };
}

Shape Box(double left, double top, double right, double bottom, double radius) {
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  // The inner box is smaller by radius on each side; subtracting radius from its distance brings
  // the edge back out with round corners. Box(0, 0, 10, 6, 2) has hx = 3 and hy = 1; at (10, 3) qx
  // = 2 and qy = -1, so the result is 2 + 0 - 2 = 0, on the edge.
  const double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
  return [=](double x, double y) {
    const double qx = (x < cx ? cx - x : x - cx) - hx, qy = (y < cy ? cy - y : y - cy) - hy;
    return Length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
  };
}

Shape Polygon(std::vector<Pt> points) {
  return [points = std::move(points)](double x, double y) {
    double d = 1e9;
    // j trails i and starts at the last point, so the closing edge counts too. With no points the
    // loop is skipped and d stays 1e9, which paints nothing.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
      d = std::min(d, SegmentDistance(x, y, points[j], points[i]));
    return InPolygon(x, y, points) ? -d : d;
  };
}

Shape Line(Pt a, Pt b, double width) {
  return [=](double x, double y) { return SegmentDistance(x, y, a, b) - width / 2; };
}

Shape Polyline(std::vector<Pt> points, double width) {
  return [points = std::move(points), width](double x, double y) {
    double d = 1e9;
    for (std::size_t i = 1; i < points.size(); ++i) d = std::min(d, SegmentDistance(x, y, points[i - 1], points[i]));
    return d - width / 2;
  };
}

std::vector<Pt> ArcPoints(double cx, double cy, double r, double a0, double a1, int steps) {
  std::vector<Pt> points;
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    points.push_back({cx + r * Cos(a), cy + r * Sin(a)});
  }
  return points;
}

Shape Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

Shape Union(std::initializer_list<Shape> shapes) {
  return [all = std::vector<Shape>(shapes)](double x, double y) {
    double d = 1e9;
    for (const Shape& s : all) d = std::min(d, s(x, y));
    return d;
  };
}

Shape Intersect(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

Shape InnerBorder(Shape s, double width) {
  return [s = std::move(s), width](double x, double y) {
    const double d = s(x, y);
    // Inside only while d is between -width and 0. With width 1, d = -0.4 gives -0.4 (inside) and
    // d = -1.5 gives 0.5 (outside).
    return std::max(d, -(d + width));
  };
}

Shape Grown(Shape s, double d) {
  return [s = std::move(s), d](double x, double y) { return s(x, y) - d; };
}

Shape MirroredX(Shape s, double axis) {
  return [s = std::move(s), axis](double x, double y) { return s(2 * axis - x, y); };
}

Pt Frame::At(double u, double v) const {
  const double c = Cos(Angle), s = Sin(Angle);
  return {Origin.X + Scale * (u * c - v * s), Origin.Y + Scale * (u * s + v * c)};
}

Shape InFrame(const Frame& frame, Shape local) {
  const double c = Cos(frame.Angle), s = Sin(frame.Angle), k = frame.Scale;
  return [=, local = std::move(local)](double x, double y) {
    const double dx = (x - frame.Origin.X) / k, dy = (y - frame.Origin.Y) / k;
    // Undoes Frame::At: the offset is unscaled and turned back by the angle. The factor k returns
    // the local distance to pixels, which PaintShape's thresholds expect.
    return local(dx * c + dy * s, -dx * s + dy * c) * k;
  };
}

Paint Gradient(Pt p, std::uint32_t a, Pt q, std::uint32_t b) {
  const double dx = q.X - p.X, dy = q.Y - p.Y, len2 = dx * dx + dy * dy;
  return [=](double x, double y) {
    // p and q must differ, as len2 divides. Positions beyond either end take the same colour as
    // the end itself.
    const double t = std::clamp(((x - p.X) * dx + (y - p.Y) * dy) / len2, 0.0, 1.0);
    return Mix(a, b, static_cast<int>(t * 255 + 0.5));
  };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), premultiplied_(std::size_t(width) * height, 0) {}

template <class ColorAt>
void Canvas::PaintShape(const Shape& shape, int alpha, ColorAt colorAt) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      const double d = shape(cx, cy);
      // No point of a pixel is more than about 0.71 from its centre, so from 0.75 on nothing of
      // the pixel is inside. This relies on shapes never overstating their distance.
      if (d >= kSolid) continue;
      int coverage = 255;
      if (d > -kSolid) {
        int inside = 0;
        for (int j = 0; j < kSamples; ++j)
          for (int i = 0; i < kSamples; ++i)
            if (shape(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples) <= 0) ++inside;
        // Rounded to nearest: 32 of 64 samples give (8160 + 32) / 64 = 128.
        coverage = (inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples);
      }
      if (coverage > 0) Over(x, y, colorAt(cx, cy), (coverage * alpha + 127) / 255);
    }
}

void Canvas::Fill(const Shape& shape, std::uint32_t rgb, int alpha) {
  PaintShape(shape, alpha, [rgb](double, double) { return rgb; });
}

void Canvas::Fill(const Shape& shape, const Paint& paint, int alpha) {
  PaintShape(shape, alpha, paint);
}

void Canvas::FillOutlined(const Shape& shape, std::uint32_t fill, std::uint32_t outline, double width) {
  Fill(shape, fill);
  Fill(InnerBorder(shape, width), outline);
}

void Canvas::FillOutlined(const Shape& shape, const Paint& fill, std::uint32_t outline, double width) {
  Fill(shape, fill);
  Fill(InnerBorder(shape, width), outline);
}

void Canvas::Over(int x, int y, std::uint32_t rgb, int alpha) {
  std::uint32_t& p = premultiplied_[std::size_t(y) * width_ + x];
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // The alpha channel blends like a colour of 255, so the top byte of rgb is ignored. On an
    // empty pixel, 200 at alpha 128 stores 100, with 128 in the alpha channel.
    const int src = shift == 24 ? 255 : int((rgb >> shift) & 255);
    const int dst = int((p >> shift) & 255);
    out |= std::uint32_t((src * alpha + dst * (255 - alpha) + 127) / 255) << shift;
  }
  p = out;
}

void Canvas::Halo(std::uint32_t rgb) {
  // Neighbours are read from this copy; reading the pixels being written would let the rim spread
  // onward across the canvas.
  const std::vector<std::uint32_t> before = premultiplied_;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      int around = 0;
      for (int j = std::max(y - 1, 0); j <= std::min(y + 1, height_ - 1); ++j)
        for (int i = std::max(x - 1, 0); i <= std::min(x + 1, width_ - 1); ++i)
          around = std::max<int>(around, before[std::size_t(j) * width_ + i] >> 24);
      // The rim goes under the picture: what the pixel lets through of it.
      std::uint32_t& p = premultiplied_[std::size_t(y) * width_ + x];
      const int a = int(p >> 24), rest = 255 - a;
      std::uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int rim = shift == 24 ? around : (int((rgb >> shift) & 255) * around + 127) / 255;
        out |= std::uint32_t(int((p >> shift) & 255) + (rim * rest + 127) / 255) << shift;
      }
      p = out;
    }
}

Image Canvas::Take() const {
  Image image{width_, height_, std::vector<std::uint32_t>(premultiplied_.size(), 0)};
  for (std::size_t i = 0; i < premultiplied_.size(); ++i) {
    const std::uint32_t p = premultiplied_[i];
    const int a = int(p >> 24);
    // Alpha 0 has no colour to recover and would divide by 0; the pixel stays 0.
    if (a == 0) continue;
    std::uint32_t out = std::uint32_t(a) << 24;
    // Divides the alpha back out with rounding: a stored 100 at alpha 128 becomes (25500 + 64) /
    // 128 = 199, so a colour painted as 200 can come back one lower.
    for (int shift = 0; shift < 24; shift += 8)
      out |= std::uint32_t(std::min(255, (int((p >> shift) & 255) * 255 + a / 2) / a)) << shift;
    image.Pixels[i] = out;
  }
  return image;
}

}  // namespace art
