/*
 * Stands in for the real board windows by passing simulated input to the board and recording what
 * it asks of the system. An input method needs an attached board; it runs the board's handler and
 * then calls Sync, which copies bounds and visibility to the in-memory window and notes a changed
 * picture. Boxes, dialogs, files, clipboard and capture go to the owner, whose records are shared
 * by all its windows, so the owner must outlive them.
 */
#include "headless/HeadlessBoardWindows.h"

#include "board/Pictavo.h"
#include "engine/Exception.h"

HeadlessBoardWindow::HeadlessBoardWindow(HeadlessBoardWindows& owner, HeadlessWindows& windows,
                                         platform::WindowHandle parent)
    : owner_(owner), windows_(windows) {
  // Without a parent no window is made and the handle stays 0. Sync then does nothing, though
  // input still reaches the board.
  if (parent != 0) handle_ = windows_.Create(HeadlessBoardWindows::ClassName, parent, {}, false);
}

HeadlessBoardWindow::~HeadlessBoardWindow() {
  // Runs while the in-memory window still exists. The key is empty when no board was attached, and
  // the board must still be alive here, since its key is read.
  if (owner_.onDestroy) owner_.onDestroy(board_ != nullptr ? board_->BoardKey : std::u16string());
  if (handle_ != 0) windows_.Destroy(handle_);
}

void HeadlessBoardWindow::Attach(TfmPictavo& board) {
  board_ = &board;
  // Starts from the present count, so drawing done before the board was attached is not taken for
  // a repaint.
  changes_ = board.iDrawArea.ChangeCount();
}

void HeadlessBoardWindow::Sync() {
  if (board_ == nullptr || handle_ == 0 || !windows_.Exists(handle_)) return;
  windows_.MoveWindow(handle_, board_->BoundsRect(), true);
  windows_.ShowWindow(handle_, board_->Visible);
  // Changes are counted per Sync, not singly: a count going from 5 to 8 between two calls is one
  // repaint.
  if (board_->iDrawArea.ChangeCount() != changes_) {
    changes_ = board_->iDrawArea.ChangeCount();
    ++owner_.pictureRepaints;
    owner_.repaintedArea = board_->iDrawArea.TakeChangedArea();
  }
}

// With the bars at 100 and 50, the point (10, 20) becomes (110, 70). Reads board_ unchecked, so
// callers test it first.
TPoint HeadlessBoardWindow::InPicture(TPoint inScrollBox) const {
  return {inScrollBox.X + board_->sScrollBox.HorzScrollBar.Position,
          inScrollBox.Y + board_->sScrollBox.VertScrollBar.Position};
}

void HeadlessBoardWindow::MouseDown(TMouseButton button, TShiftState shift, TPoint inScrollBox) {
  if (board_ == nullptr) return;
  // A named local, so it lasts to the end of the method and spans both the handler and Sync.
  const Running running(*this);
  const TPoint p = InPicture(inScrollBox);
  board_->iDrawAreaMouseDown(button, shift, p.X, p.Y);
  Sync();
}

void HeadlessBoardWindow::MouseMove(TShiftState shift, TPoint inScrollBox) {
  if (board_ == nullptr) return;
  const Running running(*this);
  const TPoint p = InPicture(inScrollBox);
  board_->iDrawAreaMouseMove(shift, p.X, p.Y);
  Sync();
}

void HeadlessBoardWindow::MouseUp(TMouseButton button, TShiftState shift, TPoint inScrollBox) {
  if (board_ == nullptr) return;
  const Running running(*this);
  const TPoint p = InPicture(inScrollBox);
  board_->iDrawAreaMouseUp(button, shift, p.X, p.Y);
  Sync();
}

std::uint16_t HeadlessBoardWindow::KeyDown(std::uint16_t key, TShiftState shift) {
  if (board_ == nullptr) return key;
  const Running running(*this);
  // The handler works on this method's own copy of the key, and what it leaves there is returned.
  board_->FormKeyDown(key, shift);
  Sync();
  return key;
}

char16_t HeadlessBoardWindow::KeyPress(char16_t key) {
  if (board_ == nullptr) return key;
  const Running running(*this);
  board_->OnKeyPress(key);
  Sync();
  return key;
}

void HeadlessBoardWindow::SetMouseCapture(const TControl& control) {
  // Kept by name in the owner, so a capture by one window replaces that of another.
  owner_.capture = control.Name;
}

void HeadlessBoardWindow::ReleaseMouseCapture() {
  owner_.capture.clear();
}

bool HeadlessBoardWindow::Confirm(const std::u16string& text, const std::u16string& caption) {
  return owner_.messages.Confirm(handle_, text, caption);
}

void HeadlessBoardWindow::ShowMessage(const std::u16string& text) {
  owner_.messages.ShowMessage(text);
}

std::optional<std::u16string> HeadlessBoardWindow::ChooseSaveFile(const platform::SaveDialogOptions& options) {
  return owner_.fileDialogs.ChooseSaveFile(handle_, options);
}

void HeadlessBoardWindow::WriteFile(const std::u16string& path, std::string_view bytes) {
  owner_.files.WriteAllAtomic(path, bytes);
}

void HeadlessBoardWindow::CopyToClipboard(const TBitmap32& picture) {
  owner_.clipboard.SetBitmap(handle_, picture);
}

void HeadlessBoardWindow::Scroll(TScrollBarKind bar, TScrollCode code, std::int32_t trackPosition) {
  if (board_ == nullptr) return;
  const Running running(*this);
  board_->sScrollBox.Scroll(bar, code, trackPosition);
  Sync();
}

void HeadlessBoardWindow::MouseWheel(std::int32_t delta) {
  if (board_ == nullptr) return;
  const Running running(*this);
  board_->sScrollBox.MouseWheel(delta);
  Sync();
}

void HeadlessBoardWindow::Run(const std::function<void(TfmPictavo&)>& handler) {
  if (board_ == nullptr) return;
  const Running running(*this);
  handler(*board_);
  Sync();
}

BoardChoosers* HeadlessBoardWindow::Choosers() {
  return owner_.choosers;
}

void HeadlessBoardWindow::EndWaits() {
  ++owner_.endedWaits;
}

std::unique_ptr<BoardWindow> HeadlessBoardWindows::Create(platform::WindowHandle parent) {
  // Checked on each call before anything is made, so a failed Create leaves no window behind and
  // onDestroy does not run.
  if (!failCreate.empty()) throw Exception(failCreate);
  return std::make_unique<HeadlessBoardWindow>(*this, windows_, parent);
}
