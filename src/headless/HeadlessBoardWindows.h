#pragma once
#include <functional>
#include <memory>
#include <string>

#include "board/BoardWindows.h"
#include "headless/HeadlessWindows.h"

// Board windows as in-memory windows of class "TfmPictavo" among the host's windows: Sync
// mirrors the board's visibility and bounds into them, so tests see the docked layout the
// way the host's panel holds it.
class HeadlessBoardWindows : public BoardWindows {
 public:
  static constexpr char16_t ClassName[] = u"TfmPictavo";

  explicit HeadlessBoardWindows(HeadlessWindows& windows) : windows_(windows) {}
  std::unique_ptr<BoardWindow> Create(platform::WindowHandle parent) override;

  // Runs when a board window goes, with the key of its board.
  std::function<void(const std::u16string& key)> onDestroy;
  // Making a window fails with this message (an Exception) while it is not empty.
  std::u16string failCreate;
  // Repaints of the picture asked for by all board windows so far.
  int pictureRepaints = 0;

 private:
  HeadlessWindows& windows_;
};
