#pragma once
#include <vector>

#include "board/Pictavo.h"
#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"

// What a board shows after receiving commands, each in a message of its own: the shown
// picture cut to area. drawn gets the rectangle of every pixel that is not white, so a
// caller can tell that the cut holds the whole drawing.
inline TBitmap32 ShownAfterCommands(TfmPictavo& board, const std::vector<TPaintCommand>& commands, const TRect& area,
                                    TRect& drawn) {
  for (const TPaintCommand& command : commands) board.ApplyPaintMessage(WrapPaintCommand(EncodeCommand(command)));
  const TBitmap32 shown = board.ComposedPicture();
  drawn = {};
  TBitmap32 cut(area.Width(), area.Height());
  for (std::int32_t y = 0; y < shown.Height(); ++y)
    for (std::int32_t x = 0; x < shown.Width(); ++x) {
      if (shown.Pixel(x, y) != clWhite32) drawn = Union(drawn, {x, y, x + 1, y + 1});
      if (cut.Contains(x - area.Left, y - area.Top)) cut.Pixel(x - area.Left, y - area.Top) = shown.Pixel(x, y);
    }
  return cut;
}
