#pragma once
#include <windows.h>

#include <functional>

#include "board/BoardChoosers.h"

// The image chooser as a borderless pop-up beside its anchor button, holding a scroll box
// of image buttons (and the colour button "Выбрать цвет"); it waits in a message loop of
// its own, so timers, host events and received drawings go on, until a button is clicked
// or it loses the activation. The colour dialog is the system's, owned by the board.
class Win32ImageChooser : public BoardChoosers {
 public:
  // anchorWindow finds the window of a bar control; owner owns the colour dialog.
  Win32ImageChooser(std::function<HWND(const TControl&)> anchorWindow, std::function<HWND()> owner);

  std::int32_t ShowImageChooser(const TControl& anchor, const TAlphaImageList& images, bool withColorButton,
                                std::int32_t maxColumns, std::int32_t maxRows) override;
  std::optional<TColor32> ChooseColor(TColor32 initial) override;
  // Closes the open chooser (it answers ChooserNoChoice) and cancels the colour dialog:
  // their board is closing.
  void EndWaits();

 private:
  static UINT_PTR CALLBACK ColorDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  std::function<HWND(const TControl&)> anchorWindow_;
  std::function<HWND()> owner_;
  COLORREF customColors_[16] = {};
  bool* openChooserDone_ = nullptr;  // the open chooser's end of its wait
  HWND colorDialog_ = nullptr;
};
