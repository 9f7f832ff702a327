#pragma once
// The objects that both the tool bar glyphs and the tool cursors show, each drawn on a
// canvas at a place and size the caller chooses. The long tools lie along a Frame whose
// origin is their working tip and whose u axis runs towards their other end.
#include "art/Raster.h"  // first: sets the floating-point mode

#include "art/Paint.h"

namespace art::pictures {

constexpr std::uint32_t kInk = 0x1E2530;  // outlines and letters
constexpr std::uint32_t kPaintBlue = 0x2F7BE0;

// About 26 units long, 6.5 wide.
void Pencil(Canvas& canvas, const Frame& frame);
void PaintBrush(Canvas& canvas, const Frame& frame);
void Pipette(Canvas& canvas, const Frame& frame);
// A bucket centred on frame's origin, turned by its angle (0: upright, opening up) and
// about 13 units tall, pouring from the rim's lower corner down to pourTo.
void Bucket(Canvas& canvas, const Frame& frame, Pt pourTo);
// An upright stamp over its imprint; frame's origin is the top-left corner of a 16 x 19
// unit box (the frame's angle is ignored).
void Stamp(Canvas& canvas, const Frame& frame);

// The rectangle and ellipse tools' pictures, and the line tool's.
void RoundedSquare(Canvas& canvas, double left, double top, double size);
void GreenDisc(Canvas& canvas, double cx, double cy, double r);
void CrossingLines(Canvas& canvas, double left, double top, double size);

// A cross hair centred on pixel (x, y), arm pixels each way, one pixel thick.
void CrossHair(Canvas& canvas, int x, int y, int arm);

}  // namespace art::pictures
