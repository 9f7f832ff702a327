// The eight tool cursors, 32 x 32, in the order of kToolCursors. Each picture puts the
// working point of its tool (a tip, the end of the poured paint, a cross hair's centre) on
// the cursor's hot spot, and a white rim round everything keeps it visible on dark paint.
#include "art/Raster.h"  // first: sets the floating-point mode

#include "art/BoardArt.h"
#include "art/ToolPictures.h"

namespace art {
namespace {

using namespace pictures;

// Long tools from the hot spot's pixel down to the lower right.
Frame FromHotSpot(const ToolCursorArt& c) {
  return {{c.HotX + 0.15, c.HotY + 0.15}, kPi / 4, 1.1};
}

void PickerCursor(Canvas& canvas, const ToolCursorArt& c) {
  Pipette(canvas, FromHotSpot(c));
}

void BucketCursor(Canvas& canvas, const ToolCursorArt& c) {
  Bucket(canvas, Frame{{20, 11}, -kPi * 0.3, 1.3}, {c.HotX + 0.5, c.HotY + 0.5});
}

void RectangleCursor(Canvas& canvas, const ToolCursorArt& c) {
  CrossHair(canvas, c.HotX, c.HotY, 5);
  RoundedSquare(canvas, 13, 13, 16);
}

void EllipseCursor(Canvas& canvas, const ToolCursorArt& c) {
  CrossHair(canvas, c.HotX, c.HotY, 5);
  GreenDisc(canvas, 21, 21, 8.5);
}

void LineCursor(Canvas& canvas, const ToolCursorArt& c) {
  CrossHair(canvas, c.HotX, c.HotY, 5);
  CrossingLines(canvas, 12, 12, 19);
}

void BrushCursor(Canvas& canvas, const ToolCursorArt& c) {
  PaintBrush(canvas, FromHotSpot(c));
}

void PencilCursor(Canvas& canvas, const ToolCursorArt& c) {
  Pencil(canvas, FromHotSpot(c));
}

void StampCursor(Canvas& canvas, const ToolCursorArt& c) {
  Stamp(canvas, Frame{{14, 2}, 0, 1});
  CrossHair(canvas, c.HotX, c.HotY, 5);
}

using Draw = void (*)(Canvas&, const ToolCursorArt&);
constexpr Draw kCursors[kToolCursorCount] = {PickerCursor, BucketCursor, RectangleCursor, EllipseCursor,
                                             LineCursor,   BrushCursor,  PencilCursor,    StampCursor};

}  // namespace

Image DrawToolCursor(int index) {
  if (index < 0 || index >= kToolCursorCount) return {};
  Canvas canvas(kCursorSize, kCursorSize);
  kCursors[index](canvas, kToolCursors[index]);
  canvas.Halo(0xFFFFFF);
  return canvas.Take();
}

const std::vector<Image>& ToolCursorImages() {
  static const std::vector<Image> cursors = [] {
    std::vector<Image> out;
    for (int i = 0; i < kToolCursorCount; ++i) out.push_back(DrawToolCursor(i));
    return out;
  }();
  return cursors;
}

int FindToolCursor(std::u16string_view name) {
  for (int i = 0; i < kToolCursorCount; ++i)
    if (kToolCursors[i].Name == name) return i;
  return -1;
}

}  // namespace art
