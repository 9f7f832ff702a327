#pragma once
#include <cstdint>

// What a gesture draws: the board's DrawKind and LastTool, and the kind of the pending
// shape in DrawTimer. The numbers are the kinds as the board keeps them in a byte; the
// bucket is a LastTool only (the tool the picker returns to).
enum class TDrawKind : std::uint8_t {
  Pencil = 0,
  Brush = 1,
  Stamp = 2,
  Rectangle = 3,
  Ellipse = 4,
  Text = 5,
  Line = 6,
  Bucket = 7,
};
