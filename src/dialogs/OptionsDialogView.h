#pragma once

class TfrmOptions;

// Shows the options dialog model (dialogs/Options.h) as a modal dialog.
class OptionsDialogView {
 public:
  virtual ~OptionsDialogView() = default;
  // Returns when the dialog has closed. In this order: builds the dialog from the form's
  // look and components; runs form.FormShow() and shows the edits' texts as they are after
  // it; lets the user edit; on closing copies the edits' texts back into form.eChannel and
  // form.ePrompterName, sets form.ModalResult (OK only through bOK, Cancel for bCancel,
  // Escape and the close icon) and runs form.FormClose() once. Throws Exception when the
  // dialog cannot be shown at all.
  virtual void ShowModal(TfrmOptions& form) = 0;
};
