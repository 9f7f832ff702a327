#pragma once
#include <functional>
#include <string>

#include "dialogs/Options.h"
#include "dialogs/OptionsDialogView.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

// Real files: a Windows path's backslashes become '/' (so "C:\x\Pictavo.ini" is the
// relative path "C:/x/Pictavo.ini"). The atomic write goes through a temporary file in the
// same folder, fsync and rename.
class HeadlessFileStore : public platform::FileStore {
 public:
  std::optional<std::string> ReadAll(const std::u16string& path) override;
  void WriteAllAtomic(const std::u16string& path, std::string_view bytes) override;
  static std::string NativePath(const std::u16string& path);
};

// Windows-1251, the code page of the plug-in's users.
class HeadlessAnsiCodePage : public platform::AnsiCodePage {
 public:
  std::optional<std::string> ToAnsi(std::u16string_view text) override;
  std::u16string FromAnsi(std::string_view bytes) override;
};

// A scripted options dialog: the script sees the dialog as shown (after FormShow), may
// change the edits' texts and says how the dialog closes.
class HeadlessOptionsDialogView : public OptionsDialogView {
 public:
  struct Session {
    std::u16string channel;  // the edits' texts; start as shown
    std::u16string prompterName;
    platform::ModalResult result = platform::ModalResult::Cancel;
  };
  using Script = std::function<void(const TfrmOptions& shown, Session& session)>;

  explicit HeadlessOptionsDialogView(Script script = {}) : script_(std::move(script)) {}
  void ShowModal(TfrmOptions& form) override;
  int ShownCount() const { return shown_; }

 private:
  Script script_;
  int shown_ = 0;
};
