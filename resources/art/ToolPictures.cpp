/*
 * Draws each tool as a stack of filled shapes on the caller's canvas, from back to front, so the
 * order of the fills decides what covers what. Shapes of the framed tools are given in the tool's
 * own units and carried to the canvas by the Frame, while gradient ends are canvas points and go
 * through f.At. The simple pictures at the end work in canvas coordinates directly. Nothing is
 * kept between calls.
 */
#include "art/Raster.h"  // first: sets the floating-point mode

#include "art/ToolPictures.h"

namespace art::pictures {
namespace {

// Light falls from the side of negative v.
Paint Across(const Frame& f, double halfWidth, std::uint32_t light, std::uint32_t dark) {
  // Both ends pass through the frame, so the shading turns and scales with the tool.
  return Gradient(f.At(0, -halfWidth), light, f.At(0, halfWidth), dark);
}

Shape Local(const Frame& f, std::vector<Pt> polygon) {
  return InFrame(f, Polygon(std::move(polygon)));
}

}  // namespace

void Pencil(Canvas& canvas, const Frame& f) {
  constexpr double w = 3.2;
  // The silhouette of all parts together, used only for the outline at the end; its points must
  // follow any change to the parts.
  const Shape whole = Local(f, {{0, 0}, {6.5, -w}, {24.5, -w}, {25.5, -w + 1}, {25.5, w - 1}, {24.5, w}, {6.5, w}});
  canvas.Fill(Local(f, {{0, 0}, {6.5, -w}, {6.5, w}}), 0xEEC894);                          // sharpened wood
  // Scaling the half width by 2.8 / 6.5 gives about 1.38, which keeps the lead's sides on the
  // slopes of the wooden cone.
  canvas.Fill(Local(f, {{0, 0}, {2.8, -w * 2.8 / 6.5}, {2.8, w * 2.8 / 6.5}}), 0x34373C);  // lead
  // The body's three faces, lit from one side.
  const double third = w / 3;
  // The 6.4 units of width split at -1.07 and 1.07 into three equal faces that share their edges.
  canvas.Fill(Local(f, {{6.5, -w}, {19, -w}, {19, -third}, {6.5, -third}}), 0xFFD95A);
  canvas.Fill(Local(f, {{6.5, -third}, {19, -third}, {19, third}, {6.5, third}}), 0xF5B400);
  canvas.Fill(Local(f, {{6.5, third}, {19, third}, {19, w}, {6.5, w}}), 0xD08C00);
  canvas.Fill(Local(f, {{19, -w}, {22, -w}, {22, w}, {19, w}}), Across(f, w, 0xE6E9ED, 0x858D97));
  canvas.Fill(InFrame(f, Line({20.5, -w}, {20.5, w}, 0.6)), 0x656D77);
  canvas.Fill(Local(f, {{22, -w}, {24.5, -w}, {25.5, -w + 1}, {25.5, w - 1}, {24.5, w}, {22, w}}),
              Across(f, w, 0xF7A6B2, 0xD9667A));
  // Last, so that the outline lies over the edges of every part.
  canvas.Fill(InnerBorder(whole, 1), kInk);
}

void PaintBrush(Canvas& canvas, const Frame& f) {
  const Shape bristles = Local(
      f, {{0, 0}, {1.3, -1.4}, {3.2, -2.6}, {5.8, -3.3}, {8.5, -3.3}, {8.5, 3.3}, {5.8, 3.3}, {3.2, 2.6}, {1.3, 1.4}});
  canvas.Fill(bristles, 0x7A4E2A);
  // The box reaches beyond the bristles on three sides, so only its edge at 4.2 cuts: the tip is
  // blue, the rest stays brown.
  canvas.Fill(Intersect(bristles, InFrame(f, Box(-1, -4, 4.2, 4))), kPaintBlue);  // wet with paint
  canvas.Fill(InnerBorder(bristles, 1), kInk);
  canvas.FillOutlined(InFrame(f, Box(8.5, -3.1, 12.5, 3.1)), Across(f, 3, 0xEEF1F4, 0x7F8791), kInk);
  canvas.Fill(InFrame(f, Line({10.5, -2.4}, {10.5, 2.4}, 0.6)), 0x656D77);
  // The circle starts at 21.4, just inside the shaft's end at 21.5. The union gives both one
  // outline, without a line between them.
  const Shape handle = Union(Local(f, {{12.5, -2.2}, {15, -1.8}, {21.5, -1.5}, {21.5, 1.5}, {15, 1.8}, {12.5, 2.2}}),
                             InFrame(f, Circle(23.5, 0, 2.1)));
  canvas.FillOutlined(handle, Across(f, 2.2, 0xE8685A, 0x9A2D25), kInk);
}

void Pipette(Canvas& canvas, const Frame& f) {
  const Shape glass =
      Union(Local(f, {{0, -0.8}, {5, -1.3}, {5, 1.3}, {0, 0.8}}), InFrame(f, Box(5, -2.3, 15.2, 2.3, 0.4)));
  canvas.Fill(glass, 0xDDF0FA);
  // Narrower than the glass, so a pale wall stays visible, and ending at 10.5 of 15.2, so the
  // barrel is partly full. The tip's part runs on to 5.5 to overlap the barrel's.
  canvas.Fill(Union(Local(f, {{0.5, -0.4}, {5.5, -0.8}, {5.5, 0.8}, {0.5, 0.4}}), InFrame(f, Box(5, -1.4, 10.5, 1.4))),
              kPaintBlue);
  canvas.Fill(InFrame(f, Line({11.5, -1.3}, {14.2, -1.3}, 0.8)), 0xFFFFFF, 200);  // shine on the glass
  canvas.Fill(InnerBorder(glass, 1), kInk);
  // The collar starts at 15 and hides the barrel's end at 15.2.
  canvas.FillOutlined(InFrame(f, Box(15, -3.3, 17, 3.3, 0.5)), 0x50565F, kInk);
  // The taper ends with half width 3.1, the circle's radius, so the sides run smoothly into the
  // round end.
  const Shape bulb = Union(Local(f, {{17, -2.6}, {22, -3.1}, {22, 3.1}, {17, 2.6}}), InFrame(f, Circle(22.4, 0, 3.1)));
  canvas.FillOutlined(bulb, Across(f, 3, 0x6A717C, 0x23272D), kInk);
  canvas.Fill(InFrame(f, Line({19, -1.6}, {22.5, -1.8}, 0.9)), 0xFFFFFF, 110);
}

void Bucket(Canvas& canvas, const Frame& f, Pt pourTo) {
  // The handle behind the bucket, over its opening.
  canvas.Fill(InFrame(f, Polyline(ArcPoints(0, -4.2, 6.4, kPi, kPi * 2), 1.2)), 0x5A606A);
  const Shape body = Local(f, {{-6, -5}, {6, -5}, {4, 7}, {-4, 7}});
  canvas.FillOutlined(body, Gradient(f.At(-6, 0), 0xDDE2E8, f.At(6, 0), 0x707A86), kInk);
  canvas.Fill(InFrame(f, Line({-5.4, -1.2}, {5.4, -1.2}, 0.8)), 0x59626D);
  // As wide as the body's top edge and drawn after it, so the opening covers that straight edge.
  canvas.FillOutlined(InFrame(f, EllipseShape(0, -5, 6, 2.1)), 0x1E5DB3, kInk);
  canvas.Fill(InFrame(f, EllipseShape(0.5, -4.7, 4.4, 1.2)), kPaintBlue);
  // The paint leaves from the lower corner of the rim and falls into a puddle at pourTo.
  const Pt left = f.At(-6, -5), right = f.At(6, -5);
  // Canvas Y grows downwards, so the larger Y is the lower corner. When both are level, the right
  // one is taken.
  const Pt lip = left.Y > right.Y ? left : right;
  const double k = f.Scale;
  // pourTo is a canvas point, so the stream is built in canvas coordinates, outside the frame: it
  // does not turn with the bucket, and its offsets need the scale k by hand.
  const std::vector<Pt> stream{lip, {lip.X - 1.4 * k, lip.Y + 1.6 * k}, {pourTo.X + 0.8 * k, pourTo.Y - 3 * k}, pourTo};
  canvas.Fill(Union(Polyline(stream, 2.4 * k), EllipseShape(pourTo.X + 1.2 * k, pourTo.Y, 3 * k, 1.4 * k)), kPaintBlue);
}

void Stamp(Canvas& canvas, const Frame& f) {
  // Keeps origin and scale but sets the angle to 0, so the shapes stand upright for any frame.
  const Frame upright{f.Origin, 0, f.Scale};
  canvas.Fill(InFrame(upright, Box(0, 17.5, 16, 19, 0.7)), 0xD23C3C, 220);  // the imprint
  // The neck comes before the knob, which reaches down to 6.8, and the block, which starts at 9.5;
  // they hide its two ends.
  canvas.FillOutlined(InFrame(upright, Box(6.2, 5, 9.8, 10.5)), 0xA9322A, kInk);
  canvas.FillOutlined(InFrame(upright, Circle(8, 3.4, 3.4)), Gradient(f.At(5, 1), 0xE25A4A, f.At(11, 6), 0x9E2A20),
                      kInk);
  canvas.FillOutlined(InFrame(upright, Box(0.5, 9.5, 15.5, 14.8, 1.5)),
                      Gradient(f.At(0, 9.5), 0xD9A066, f.At(0, 14.8), 0x9C6430), kInk);
  canvas.FillOutlined(InFrame(upright, Box(1.5, 14.3, 14.5, 16.6, 0.5)), 0x3A3F47, kInk);
}

void RoundedSquare(Canvas& canvas, double left, double top, double size) {
  // The corner radius follows the size: 4.4 for a square of 20. The gradient is vertical, so its X
  // of 0 has no effect.
  canvas.FillOutlined(Box(left, top, left + size, top + size, size * 0.22),
                      Gradient({0, top}, 0x7DB6F5, {0, top + size}, 0x2B66C8), 0x1C4A96);
}

void GreenDisc(Canvas& canvas, double cx, double cy, double r) {
  // The gradient spans the diagonal of the surrounding square, so the disc shows only about its
  // middle 70 percent, not the end colours.
  canvas.FillOutlined(Circle(cx, cy, r), Gradient({cx - r, cy - r}, 0x8EDC8E, {cx + r, cy + r}, 0x27913D), 0x1C6630);
  canvas.Fill(EllipseShape(cx - r * 0.35, cy - r * 0.4, r * 0.32, r * 0.2), 0xFFFFFF, 120);
}

void CrossingLines(Canvas& canvas, double left, double top, double size) {
  // One shallow, one steep: two strokes of a line tool rather than a cross.
  const double s = size;
  // Ends and thickness are fractions of the size: for 20 at the origin, (1.6, 13.2) to (18.4, 6),
  // 2.2 thick. The red line is drawn second and lies on top.
  canvas.Fill(Line({left + 0.08 * s, top + 0.66 * s}, {left + 0.92 * s, top + 0.3 * s}, 0.11 * s), 0x2B66C8);
  canvas.Fill(Line({left + 0.3 * s, top + 0.08 * s}, {left + 0.62 * s, top + 0.92 * s}, 0.11 * s), 0xD43A2F);
}

void CrossHair(Canvas& canvas, int x, int y, int arm) {
  // Pixel x covers x to x + 1, hence the + 1: with x = 5 and arm = 2 the bar runs from 3 to 8,
  // five whole pixels centred on 5.
  canvas.Fill(Union(Box(x - arm, y, x + arm + 1, y + 1), Box(x, y - arm, x + 1, y + arm + 1)), 0x000000);
}

}  // namespace art::pictures
