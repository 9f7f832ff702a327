#pragma once
// A small painter for the board's glyphs, cursors and icon: shapes as signed distances in
// pixels (negative inside, a lower bound of the true distance wherever it is not exact),
// painted one over the other with antialiased edges.
#include "art/Raster.h"  // first: sets the floating-point mode

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace art {

using Shape = std::function<double(double x, double y)>;

// Pixel coordinates: (0, 0) is the top-left corner of the top-left pixel, y downwards.
Shape Circle(double cx, double cy, double r);
Shape EllipseShape(double cx, double cy, double rx, double ry);
Shape Box(double left, double top, double right, double bottom, double radius = 0);
Shape Polygon(std::vector<Pt> points);
// Within width / 2 of a segment or of a polyline (round ends and joins).
Shape Line(Pt a, Pt b, double width);
Shape Polyline(std::vector<Pt> points, double width);
// Points along a circular arc from angle a0 to a1 (radians, clockwise on screen from the
// positive x axis), for Polyline.
std::vector<Pt> ArcPoints(double cx, double cy, double r, double a0, double a1, int steps = 24);

Shape Union(Shape a, Shape b);
Shape Union(std::initializer_list<Shape> shapes);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// The band of the given width just inside the shape's edge.
Shape InnerBorder(Shape s, double width);
// The shape grown by d pixels (shrunk for d < 0).
Shape Grown(Shape s, double d);
// The shape mirrored about the vertical line x = axis.
Shape MirroredX(Shape s, double axis);

// Drawing of a long object (pencil, brush, pipette) along an axis: local u runs from origin
// in direction angle (radians, clockwise on screen), v across it to the right.
struct Frame {
  Pt Origin;
  double Angle = 0;
  double Scale = 1;
  Pt At(double u, double v) const;
  Pt At(Pt local) const { return At(local.X, local.Y); }
};
// A shape given in a frame's local coordinates, placed by the frame.
Shape InFrame(const Frame& frame, Shape local);

// A colour per pixel position, for gradients.
using Paint = std::function<std::uint32_t(double x, double y)>;
// From colour a at point p to colour b at point q, constant across.
Paint Gradient(Pt p, std::uint32_t a, Pt q, std::uint32_t b);

// A picture with alpha on which shapes are painted, each over what is there.
class Canvas {
 public:
  Canvas(int width, int height);

  // alpha scales the coverage (255 opaque).
  void Fill(const Shape& shape, std::uint32_t rgb, int alpha = 255);
  void Fill(const Shape& shape, const Paint& paint, int alpha = 255);
  // Fill, then an inner border of the given width in another colour.
  void FillOutlined(const Shape& shape, std::uint32_t fill, std::uint32_t outline, double width = 1);
  void FillOutlined(const Shape& shape, const Paint& fill, std::uint32_t outline, double width = 1);
  // A rim one pixel wide around everything painted so far, under it: what keeps a cursor
  // visible on any background.
  void Halo(std::uint32_t rgb);

  Image Take() const;

 private:
  template <class ColorAt>
  void PaintShape(const Shape& shape, int alpha, ColorAt colorAt);
  void Over(int x, int y, std::uint32_t rgb, int alpha);

  int width_, height_;
  std::vector<std::uint32_t> premultiplied_;  // ARGB, colour multiplied by alpha
};

}  // namespace art
