#pragma once
// The user's input as the board's handlers get it: what the tests and the fuzzers draw
// through. Needs the board alone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/Pictavo.h"

namespace gestures {

using Act = std::function<void(TfmPictavo&)>;

// Windows colour values (0x00BBGGRR).
constexpr std::int32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;
constexpr TMouseButton kLeft = TMouseButton::mbLeft, kRight = TMouseButton::mbRight;

inline TShiftState Holding(TMouseButton button) {
  TShiftState s;
  s.Left = button == kLeft;
  s.Right = button == kRight;
  return s;
}

inline void Select(TfmPictavo& b, TSpeedButton& tool) {
  tool.SetDown(true);
  b.DrawToolMouseClick(&tool);
}

// Pressed at the first point, moved through the others, released at the last.
inline void Drag(TfmPictavo& b, const std::vector<TPoint>& path, TMouseButton button = kLeft) {
  b.iDrawAreaMouseDown(button, Holding(button), path.front().X, path.front().Y);
  for (std::size_t i = 1; i < path.size(); ++i) b.iDrawAreaMouseMove(Holding(button), path[i].X, path[i].Y);
  b.iDrawAreaMouseUp(button, {}, path.back().X, path.back().Y);
}

// Each character typed; returns what goes on to the control with the focus.
inline std::u16string Type(TfmPictavo& b, const std::u16string& keys) {
  std::u16string passed;
  for (char16_t c : keys) {
    char16_t key = c;
    b.OnKeyPress(key);
    passed += key;
  }
  return passed;
}

inline std::uint16_t Shortcut(TfmPictavo& b, char key, bool shift = false, bool alt = false) {
  std::uint16_t k = std::uint16_t(key);
  TShiftState s;
  s.Ctrl = true;
  s.Shift = shift;
  s.Alt = alt;
  b.FormKeyDown(k, s);
  return k;
}

// Black pen, white brush, pen width 5, opaque, border and fill.
inline void WorkedState(TfmPictavo& b) {
  b.SetPaintSource(true, -1, kBlack);
  b.SetPaintSource(false, -1, kWhite);
  b.sTBPenSize.SetPosition(5);
  b.sTBAlphaChanel.SetPosition(0);
  b.sSBBorderAndFill.SetDown(true);
}

}  // namespace gestures
