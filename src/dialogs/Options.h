#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/OptionsDialogView.h"
#include "dialogs/SettingsFile.h"
#include "engine/Geometry.h"
#include "platform/ModalResult.h"

// Control ids of the options dialog's controls, stable so that scripts can find them
// (GetDlgItem, WM_SETTEXT, BM_CLICK). The Win32 dialog has the class "#32770" and the
// caption "Parlino Pictavo Options".
namespace OptionsDialogIds {
constexpr int bOK = 1;      // IDOK
constexpr int bCancel = 2;  // IDCANCEL
constexpr int eChannel = 101;
constexpr int ePrompterName = 102;
constexpr int sLabel1 = 201;
constexpr int sLabel3 = 203;
}  // namespace OptionsDialogIds

enum class ControlKind { Label, Edit, Button };

// One component of a dialog model, as a view mirrors it.
struct DialogControl {
  ControlKind Kind = ControlKind::Label;
  int Id = 0;
  std::u16string Text{};  // a label's or button's caption, an edit's text
  TRect Bounds;           // in client pixels
  int TabOrder = -1;      // -1: not a tab stop
  std::u16string Hint{};  // HTML hint text as the hint manager gets it, empty for none
  platform::ModalResult Result = platform::ModalResult::None;  // what a button closes with
  bool Default = false;                                        // Enter presses it
  bool Cancel = false;                                         // Escape presses it
};

// The options dialog: the paint channel and the relay bot's account of "GeneralSettings".
class TfrmOptions {
 public:
  explicit TfrmOptions(SettingsFile& settings);

  // OnShow: the edits get the stored values (defaults "pictavo" and "VozevAzu").
  void FormShow();
  // OnClose: only with the result OK, the edits' texts, trimmed, go into the store (memory
  // copy; the file gets them at the next write).
  void FormClose();

  // Every component in creation order.
  std::vector<const DialogControl*> Controls() const;

  std::u16string Caption = u"Parlino Pictavo Options";
  int ClientWidth = 312;
  int ClientHeight = 137;
  std::u16string FontName = u"MS Sans Serif";
  int FontHeight = -11;
  std::u16string HintFontName = u"Tahoma";
  int HintFontHeight = -11;
  int HintMaxWidth = 180;

  DialogControl sLabel1;
  DialogControl eChannel;
  DialogControl sLabel3;
  DialogControl ePrompterName;
  DialogControl bOK;
  DialogControl bCancel;

  platform::ModalResult ModalResult = platform::ModalResult::None;

 private:
  SettingsFile& settings_;
};

// The hint as the hint manager's HTML mode shows it: "<br>" breaks the line, every other
// run of blanks and line breaks is one space, and lines carry no blanks at their ends.
std::u16string HintToPlainText(std::u16string_view html);

// PluginShowOptions' work once the plug-in is started: the dialog, shown modally.
void ShowOptionsDialog(SettingsFile& settings, OptionsDialogView& view);
