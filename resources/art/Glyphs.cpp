// The tool bar's 23 glyphs, 24 x 24, in the index order of kGlyphRoles.
#include "art/Raster.h"  // first: sets the floating-point mode

#include "art/BoardArt.h"
#include "art/ToolPictures.h"

namespace art {
namespace {

using namespace pictures;

// The side as a double: the crossing lines span it, and the redo arrow is mirrored about its half,
// x = 12.
constexpr double kS = kGlyphSize;
// The figure styles: a border colour and a fill colour, the same in all six.
constexpr std::uint32_t kBorder = 0x1C3F7A;
constexpr std::uint32_t kFill = 0xF5B83D;
// Shared by the outlined and the bordered figures, so a style change keeps the border's weight.
constexpr double kBorderWidth = 2;
// Long tools lie from the lower left (their working end) to the upper right.
const Frame kDiagonal{{2.6, 21.4}, -kPi / 4, 1};

// One shape for glyphs 10, 11 and 12, so the rectangle's styles differ in paint alone.
Shape Square() {
  return Box(4, 4, 20, 20);
}
Shape Disc() {
  return Circle(12, 12, 8.5);
}

void LettersAa(Canvas& c) {
  // The second polygon cuts the counter out of the A. The notch between the legs belongs to the
  // first, which leaves a crossbar from y = 14.3 to 16.8.
  const Shape big = Subtract(
      Polygon({{14.6, 3}, {17.4, 3}, {23.2, 21}, {20.2, 21}, {18.9, 16.8}, {13.1, 16.8}, {11.8, 21}, {8.8, 21}}),
      Polygon({{16, 7.4}, {18.1, 14.3}, {13.9, 14.3}}));
  c.Fill(big, 0x1F5FBF);
  // The ring reaches x = 8.8 and the stem starts at 7.2, so the two overlap and fill as one
  // letter.
  const Shape bowl = Subtract(EllipseShape(4.9, 17.1, 3.9, 3.9), EllipseShape(5.1, 17.1, 1.7, 2.1));
  c.Fill(Union(bowl, Box(7.2, 13, 9.4, 21)), kInk);
}

void DiscWithBorder(Canvas& c) {
  c.FillOutlined(Disc(), kFill, kBorder, kBorderWidth);
}

void BlueRoundedSquare(Canvas& c) {
  RoundedSquare(c, 3, 3, 18);
}

void CircleOutline(Canvas& c) {
  c.Fill(InnerBorder(Disc(), kBorderWidth), kBorder);
}

void GreenDiscGlyph(Canvas& c) {
  GreenDisc(c, 12, 12, 9);
}

void PencilGlyph(Canvas& c) {
  Pencil(c, kDiagonal);
}

void BoldB(Canvas& c) {
  // The hole starts at x = 11.1, right of the stem's edge at 9.8, so the stem closes the ring
  // without narrowing its opening.
  const Shape bowl = Subtract(Circle(13.4, 15, 6.3), Circle(13.6, 15, 2.5));
  c.Fill(Union(Box(5, 3, 9.8, 21, 0.6), bowl), kInk);
}

void ItalicI(Canvas& c) {
  c.Fill(Union(Polygon({{12.1, 9}, {15.5, 9}, {12.7, 21}, {9.3, 21}}), Circle(15.1, 5.1, 2)), kInk);
}

void UnderlinedU(Canvas& c) {
  const Shape outer = Union(Box(6.5, 4, 17.5, 11), Circle(12, 11, 5.5));
  // Starts at y = 2, above the outer shape's top at 4, so the subtraction leaves the letter open
  // upwards. The walls are 2.9 wide all round (5.5 - 2.6 in the curve).
  const Shape inner = Union(Box(9.4, 2, 14.6, 11), Circle(12, 11, 2.6));
  c.Fill(Union(Subtract(outer, inner), Box(14.6, 4, 17.5, 16.5)), kInk);
  c.Fill(Box(4, 19, 20, 21), 0x2B66C8);
}

void CrossingLinesGlyph(Canvas& c) {
  CrossingLines(c, 0, 0, kS);
}

void RectangleOutline(Canvas& c) {
  c.Fill(InnerBorder(Square(), kBorderWidth), kBorder);
}

void SquareWithBorder(Canvas& c) {
  c.FillOutlined(Square(), kFill, kBorder, kBorderWidth);
}

void FilledSquare(Canvas& c) {
  c.Fill(Square(), kFill);
}

// A framed picture: sky, a hill and a sun.
void Picture(Canvas& c, double left, double top, double right, double bottom) {
  const Shape frame = Box(left, top, right, bottom);
  const Shape inside = Box(left + 1, top + 1, right - 1, bottom - 1);
  c.FillOutlined(frame, 0xFFFFFF, 0x4A5058);
  c.Fill(inside, 0xBFDDF7);
  const double w = right - left;
  // The hills are circles centred below the frame, clipped so that only their caps show. For the
  // first picture w = 14.5, so this one is centred at y = 16.5 with radius 7.975 and peaks near y
  // = 8.5.
  c.Fill(Intersect(inside, Circle(left + 0.3 * w, bottom + 2.5, 0.55 * w)), 0x4CAF50);
  c.Fill(Intersect(inside, Circle(right - 0.1 * w, bottom + 4, 0.5 * w)), 0x2E8B3E);
  c.Fill(Circle(right - 3.6, top + 3.6, 1.7), 0xF7C23A);
}

void TwoPictures(Canvas& c) {
  // Drawn first, so the second picture covers its lower right corner.
  Picture(c, 1.5, 2, 16, 14);
  Picture(c, 8, 10, 22.5, 22);
}

void FloppyDisk(Canvas& c) {
  c.FillOutlined(Polygon({{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}}), 0x30528F, 0x172C55);
  c.FillOutlined(Box(7, 3, 16.5, 9.5), 0xD3D8DE, 0x172C55);
  // The body's blue again, so the slot looks like a hole through the metal shutter.
  c.Fill(Box(12.5, 4.5, 14.5, 8), 0x30528F);
  c.FillOutlined(Box(6, 12.5, 18, 21), 0xF7F7F2, 0x172C55);
  c.Fill(Union(Box(8, 15, 16, 16), Box(8, 17.8, 16, 18.8)), 0x9BA3AE);
}

void FilledDisc(Canvas& c) {
  c.Fill(Disc(), kFill);
}

void Broom(Canvas& c) {
  // Along the handle from its top (upper right) down to the bristles.
  const Frame f{{22, 2}, kPi * 3 / 4, 1};
  // The gradient's ends go through f.At because the shape is already placed on the canvas; the
  // shading then runs across the handle.
  c.FillOutlined(InFrame(f, Box(0, -1.2, 14, 1.2, 1.1)), Gradient(f.At(0, -1.2), 0xC98A4B, f.At(0, 1.2), 0x8A5526),
                 kInk);
  const Shape bristles = InFrame(f, Polygon({{15, -3.2}, {24.5, -6.3}, {24.5, 6.3}, {15, 3.2}}));
  c.FillOutlined(bristles, 0xEBBD4E, 0x7A5514);
  // Each strand starts at half its final offset, so they fan out with the bristles: -1.8 becomes
  // -3.6. Clipping to the shrunken shape keeps them off the outline.
  for (double v : {-3.6, -1.2, 1.2, 3.6})
    c.Fill(Intersect(Grown(bristles, -0.8), InFrame(f, Line({15, v * 0.5}, {24.5, v}, 0.8))), 0xB7861F);
  // Must come last: it hides the gap between the handle's end at 14 and the bristles' start at 15.
  c.FillOutlined(InFrame(f, Box(13.2, -3.4, 16, 3.4, 0.6)), 0xB23A2B, kInk);
}

void BucketGlyph(Canvas& c) {
  Bucket(c, Frame{{14.8, 12}, -kPi * 0.27, 0.9}, {4, 20.5});
}

void PipetteGlyph(Canvas& c) {
  Pipette(c, kDiagonal);
}

void PaintBrushGlyph(Canvas& c) {
  PaintBrush(c, kDiagonal);
}

void StampGlyph(Canvas& c) {
  Stamp(c, Frame{{4, 2.5}, 0, 1});
}

// A hook: the head at the upper left pointing left, the shaft bending round to the right
// and back below it.
Shape TurningLeft() {
  // The shaft starts at x = 7, inside the head, whose base is at x = 9, so no seam shows between
  // them.
  std::vector<Pt> shaft{{7, 9}};
  for (Pt p : ArcPoints(13.5, 14.5, 5.5, -kPi / 2, kPi / 2)) shaft.push_back(p);
  shaft.push_back({9, 20});
  return Union(Polyline(std::move(shaft), 3.2), Polygon({{2, 9}, {9, 2.8}, {9, 15.2}}));
}

void UndoArrow(Canvas& c) {
  c.FillOutlined(TurningLeft(), Gradient({0, 3}, 0x5A9BE6, {0, 21}, 0x2458B5), 0x163F86);
}

void RedoArrow(Canvas& c) {
  // Only the shape is mirrored, moving the tip from x = 2 to 22. The gradient runs straight down,
  // so it needs no mirroring.
  c.FillOutlined(MirroredX(TurningLeft(), kS / 2), Gradient({0, 3}, 0x5A9BE6, {0, 21}, 0x2458B5), 0x163F86);
}

using Draw = void (*)(Canvas&);
// The position is the glyph's index, so the order must follow kGlyphRoles. The compiler won't
// notice two entries swapped, and a missing one would leave a null pointer at the end.
constexpr Draw kGlyphs[kGlyphCount] = {LettersAa,
                                       DiscWithBorder,
                                       BlueRoundedSquare,
                                       CircleOutline,
                                       GreenDiscGlyph,
                                       PencilGlyph,
                                       BoldB,
                                       ItalicI,
                                       UnderlinedU,
                                       CrossingLinesGlyph,
                                       RectangleOutline,
                                       SquareWithBorder,
                                       FilledSquare,
                                       TwoPictures,
                                       FloppyDisk,
                                       FilledDisc,
                                       Broom,
                                       BucketGlyph,
                                       PipetteGlyph,
                                       PaintBrushGlyph,
                                       StampGlyph,
                                       UndoArrow,
                                       RedoArrow};

}  // namespace

Image DrawToolGlyph(int index) {
  if (index < 0 || index >= kGlyphCount) return {};
  Canvas canvas(kGlyphSize, kGlyphSize);
  kGlyphs[index](canvas);
  return canvas.Take();
}

const std::vector<Image>& ToolGlyphs() {
  static const std::vector<Image> glyphs = [] {
    std::vector<Image> out;
    for (int i = 0; i < kGlyphCount; ++i) out.push_back(DrawToolGlyph(i));
    return out;
  }();
  return glyphs;
}

}  // namespace art
