#include "headless/HeadlessBoardWindows.h"

#include "board/Pictavo.h"
#include "engine/Exception.h"

namespace {

class HeadlessBoardWindow : public BoardWindow {
 public:
  HeadlessBoardWindow(HeadlessBoardWindows& owner, HeadlessWindows& windows, platform::WindowHandle parent)
      : owner_(owner), windows_(windows) {
    if (parent != 0) handle_ = windows_.Create(HeadlessBoardWindows::ClassName, parent, {}, false);
  }
  ~HeadlessBoardWindow() override {
    if (owner_.onDestroy) owner_.onDestroy(board_ != nullptr ? board_->BoardKey : std::u16string());
    if (handle_ != 0) windows_.Destroy(handle_);
  }

  void Attach(TfmPictavo& board) override {
    board_ = &board;
    changes_ = board.iDrawArea.ChangeCount();
  }

  void Sync() override {
    if (board_ == nullptr || handle_ == 0 || !windows_.Exists(handle_)) return;
    windows_.MoveWindow(handle_, board_->BoundsRect(), true);
    windows_.ShowWindow(handle_, board_->Visible);
    if (board_->iDrawArea.ChangeCount() != changes_) {
      changes_ = board_->iDrawArea.ChangeCount();
      ++owner_.pictureRepaints;
    }
  }

  void SetFocus(const TControl&) override {}
  void LoadToolCursor(std::int32_t, std::u16string_view) override {}
  void Repaint(const TControl&) override {}
  void ReapplySkin() override {}

 private:
  HeadlessBoardWindows& owner_;
  HeadlessWindows& windows_;
  platform::WindowHandle handle_ = 0;
  TfmPictavo* board_ = nullptr;
  std::uint32_t changes_ = 0;
};

}  // namespace

std::unique_ptr<BoardWindow> HeadlessBoardWindows::Create(platform::WindowHandle parent) {
  if (!failCreate.empty()) throw Exception(failCreate);
  return std::make_unique<HeadlessBoardWindow>(*this, windows_, parent);
}
