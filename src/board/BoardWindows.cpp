#include "board/BoardWindows.h"

#include <utility>

void BoardWindow::ReleaseWhenIdle(std::function<void()> release) {
  if (running_ == 0) {
    release();
    return;
  }
  release_ = std::move(release);
  EndWaits();
}

BoardWindow::Running::~Running() {
  if (--window_.running_ > 0 || !window_.release_) return;
  // Moved out first: the release frees the window, release_ with it.
  std::function<void()> release = std::move(window_.release_);
  release();
}
