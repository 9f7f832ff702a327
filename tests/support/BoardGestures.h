#pragma once
// The user's input as the board's handlers get it, and the fixture of the tests that
// draw through them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/PaintMessage.h"
#include "support/BoardFakes.h"
#include "support/StateCheck.h"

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

inline bool AllOf(const TBitmap32& b, TColor32 c) {
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (const TColor32 p : b.Row(y))
      if (p != c) return false;
  return true;
}

inline bool Transparent(const TBitmap32& b) {
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (const TColor32 p : b.Row(y))
      if (AlphaComponent(p) != 0) return false;
  return true;
}

class DrawingBoardTest : public BoxTextBoardTest {
 protected:
  // A board of channel #room whose posts land in posts as the commands they carry. Its
  // preferences are the defaults (each board saves its own when it goes), so the pencil
  // is down.
  std::unique_ptr<TfmPictavo> Sender() {
    settings.values.clear();
    auto board = NewBoard(u"#room");
    board->Poster.PostToChannel = [this](std::u16string_view, std::u16string_view text) {
      sent.emplace_back(text);
      // The command, without the state check the board adds after it.
      const std::u16string message = WithoutStateCheck(text);
      const std::optional<std::u16string_view> command = PaintPayload(message);
      posts.emplace_back(command ? *command : u"not a drawing: " + message);
    };
    board->Poster.PostPrivate = [this](std::u16string_view, std::u16string_view text) {
      posts.push_back(u"private " + WithoutStateCheck(text));
    };
    WorkedState(*board);
    // Shown in a panel with room for the bars: its controls can take the focus.
    board->GetHostPanelSize = [](std::int32_t& w, std::int32_t& h) { w = 1000, h = 700; };
    board->SetVisible(true);
    view.focused.clear();
    return board;
  }
  static void Receive(TfmPictavo& b, const std::u16string& command) { b.ApplyPaintMessage(WrapPaintCommand(command)); }

  std::vector<std::u16string> posts;
  std::vector<std::u16string> sent;  // the whole messages, as the host got them
};

}  // namespace gestures
