#pragma once
#include <cstdint>

#include "board/Controls.h"

class TfmPictavo;

// A mouse event of the drawing area: the point in picture coordinates, the button pressed
// or released (a move has none and says mbLeft) and the keys and buttons held.
struct TDrawAreaMouse {
  TMouseButton Button = TMouseButton::mbLeft;
  TShiftState Shift;
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// One tool's gestures. The board's input handlers hand the tool whose button is down the
// drawing area's mouse events and the keys. A tool turns them into the pending shape of
// the board's DrawTimer, which the preview draws, and at the end of a gesture into the
// committed operation and the command that tells the other participants; it writes no
// pixels itself, and none outside the preview. A handler the tool does not override does
// nothing.
class TBoardTool {
 public:
  explicit TBoardTool(TfmPictavo& board) : board_(board) {}
  virtual ~TBoardTool() = default;
  TBoardTool(const TBoardTool&) = delete;
  TBoardTool& operator=(const TBoardTool&) = delete;

  virtual void MouseDown(const TDrawAreaMouse& mouse) {}
  virtual void MouseMove(const TDrawAreaMouse& mouse) {}
  virtual void MouseUp(const TDrawAreaMouse& mouse) {}
  // A key pressed, after the board's own shortcuts; the key goes on to the control with
  // the focus.
  virtual void KeyDown(std::uint16_t& key, TShiftState shift) {}
  // A character typed; the tool may replace it before it goes on to the control with the
  // focus.
  virtual void KeyPress(char16_t& key) {}

 protected:
  TfmPictavo& board_;
};
