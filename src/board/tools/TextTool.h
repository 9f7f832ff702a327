#pragma once
#include "board/tools/BoardTool.h"

// The text: a press starts an entry at the point (or moves the one being typed there);
// typed characters edit the preview, Enter sends the line ("T"), commits it and starts
// the next one below (at the top after the last line), Escape drops it. Every key the
// entry takes goes on to the control with the focus as U+0013.
class TTextTool : public TBoardTool {
 public:
  using TBoardTool::TBoardTool;

  void MouseDown(const TDrawAreaMouse& mouse) override;
  void KeyPress(char16_t& key) override;

  // What the control with the focus gets instead of a key the entry took.
  static constexpr char16_t TakenKey = u'\x13';
};
