#pragma once
#include "platform/AboutDialogView.h"

// An about dialog that is only counted: it never shows.
class HeadlessAboutDialogView : public platform::AboutDialogView {
 public:
  void ShowAbout() override { ++shown; }
  int shown = 0;
};
