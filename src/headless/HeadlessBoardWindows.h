#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "board/BoardWindows.h"
#include "board/Controls.h"
#include "headless/HeadlessDialogs.h"
#include "headless/HeadlessMessageBoxes.h"
#include "headless/HeadlessSettings.h"
#include "headless/HeadlessWindows.h"

class HeadlessBoardWindows;

// A board window as an in-memory window of class "TfmPictavo" among the host's windows:
// Sync mirrors the board's visibility and bounds into it, so tests see the docked layout
// the way the host's panel holds it. The input methods do what the real window does with
// the user's input: each hands it to the board's handler and then syncs.
class HeadlessBoardWindow : public BoardWindow {
 public:
  HeadlessBoardWindow(HeadlessBoardWindows& owner, HeadlessWindows& windows, platform::WindowHandle parent);
  ~HeadlessBoardWindow() override;

  void Attach(TfmPictavo& board) override;
  void Sync() override;
  void SetFocus(const TControl&) override {}
  void LoadToolCursor(std::int32_t, std::u16string_view) override {}
  void Repaint(const TControl&) override {}
  void ReapplySkin() override {}
  // The system's services are the owner's (HeadlessBoardWindows), this window the owner of
  // the boxes and dialogs.
  void SetMouseCapture(const TControl& control) override;
  void ReleaseMouseCapture() override;
  bool Confirm(const std::u16string& text, const std::u16string& caption) override;
  void ShowMessage(const std::u16string& text) override;
  std::optional<std::u16string> ChooseSaveFile(const platform::SaveDialogOptions& options) override;
  void WriteFile(const std::u16string& path, std::string_view bytes) override;
  void CopyToClipboard(const TBitmap32& picture) override;

  // The mouse over the scroll box, at a point of its client area: the drawing area under
  // it is scrolled by the scroll box's position, so the board gets picture coordinates.
  void MouseDown(TMouseButton button, TShiftState shift, TPoint inScrollBox);
  void MouseMove(TShiftState shift, TPoint inScrollBox);
  void MouseUp(TMouseButton button, TShiftState shift, TPoint inScrollBox);
  // A key pressed and a character typed; each returns the key as it goes on to the control
  // with the focus (0: taken).
  std::uint16_t KeyDown(std::uint16_t key, TShiftState shift);
  char16_t KeyPress(char16_t key);
  // The scroll box's bars and the mouse wheel.
  void Scroll(TScrollBarKind bar, TScrollCode code, std::int32_t trackPosition = 0);
  void MouseWheel(std::int32_t delta);
  // A handler of the board run as the window runs one (a bar control's click), then synced.
  void Run(const std::function<void(TfmPictavo&)>& handler);
  BoardChoosers* Choosers() override;

  platform::WindowHandle Handle() const { return handle_; }

 private:
  TPoint InPicture(TPoint inScrollBox) const;
  void EndWaits() override;

  HeadlessBoardWindows& owner_;
  HeadlessWindows& windows_;
  platform::WindowHandle handle_ = 0;
  TfmPictavo* board_ = nullptr;
  std::uint32_t changes_ = 0;
};

class HeadlessBoardWindows : public BoardWindows {
 public:
  static constexpr char16_t ClassName[] = u"TfmPictavo";

  explicit HeadlessBoardWindows(HeadlessWindows& windows) : windows_(windows) {}
  // A HeadlessBoardWindow.
  std::unique_ptr<BoardWindow> Create(platform::WindowHandle parent) override;

  // Runs when a board window goes, with the key of its board.
  std::function<void(const std::u16string& key)> onDestroy;
  // Making a window fails with this message (an Exception) while it is not empty.
  std::u16string failCreate;
  // Repaints of the picture asked for by all board windows so far, and the part of the
  // picture the last one covered.
  int pictureRepaints = 0;
  TRect repaintedArea;
  // What the board windows use of the system: message boxes, the save dialog, real files,
  // the clipboard, and the control that holds the mouse capture (empty: none).
  HeadlessMessageBoxes messages;
  HeadlessFileDialogs fileDialogs;
  HeadlessFileStore files;
  HeadlessClipboard clipboard;
  std::u16string capture;
  // The board windows' image chooser and colour dialog (none: nothing is chosen), and
  // how often a closing board had them ended.
  BoardChoosers* choosers = nullptr;
  int endedWaits = 0;

 private:
  HeadlessWindows& windows_;
};
