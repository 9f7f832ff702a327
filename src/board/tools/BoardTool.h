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

// One tool's gestures. The board's input handlers do what every gesture shares (focus,
// the middle button, the swapped sources, a second button cancelling, the capture, the
// anchor) and hand the tool the rest: the press that starts its gesture, the moves and
// the release of the gesture it started, the keys. A tool turns them into the pending
// shape of the board's DrawTimer, which the preview draws, and at the end of a gesture
// into the committed operation and the command that tells the other participants; it
// writes no pixels itself. A handler the tool does not override does nothing.
class TBoardTool {
 public:
  explicit TBoardTool(TfmPictavo& board) : board_(board) {}
  virtual ~TBoardTool() = default;
  TBoardTool(const TBoardTool&) = delete;
  TBoardTool& operator=(const TBoardTool&) = delete;

  // The tool acts within the press alone (the bucket): no gesture starts, so a press
  // during another gesture does not cancel it either.
  virtual bool ActsOnPress() const { return false; }
  // The press that starts the tool's gesture; the board has set StartX, StartY and
  // Drawing already (ActsOnPress: the whole press, nothing set).
  virtual void MouseDown(const TDrawAreaMouse& mouse) {}
  // A move during the tool's gesture (the picker: any move while it is down).
  virtual void MouseMove(const TDrawAreaMouse& mouse) {}
  // The release that ends the tool's gesture; Drawing is already false (the picker: any
  // release of the left or right button while it is down).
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
