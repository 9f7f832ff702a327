#pragma once
// The fixture of the tests that draw through the user's input (support/Gestures.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/PaintMessage.h"
#include "support/BoardFakes.h"
#include "support/Gestures.h"
#include "support/StateCheck.h"

namespace gestures {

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
