#pragma once

namespace platform {

// The about dialog (dialogs/About.h), shown without holding up the caller.
class AboutDialogView {
 public:
  virtual ~AboutDialogView() = default;
  // Creates a dialog (its texts filled in by TfmAbout::FormCreate) and starts its show
  // timer; returns before the dialog is visible. When the timer fires the dialog shows
  // itself modally, and it is freed when it closes. Every call makes a dialog of its own.
  virtual void ShowAbout() = 0;
};

}  // namespace platform
