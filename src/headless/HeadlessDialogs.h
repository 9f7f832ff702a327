#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/Exception.h"
#include "platform/Clipboard.h"
#include "platform/FileDialogs.h"

// A save dialog answered at once: with the next of answers (nothing: cancelled), then
// cancelled. The name is returned as typed; adding the default extension is the caller's.
class HeadlessFileDialogs : public platform::FileDialogs {
 public:
  std::optional<std::u16string> ChooseSaveFile(platform::WindowHandle owner,
                                               const platform::SaveDialogOptions& options) override {
    shown.push_back({owner, options});
    if (answers.empty()) return std::nullopt;
    std::optional<std::u16string> answer = answers.front();
    answers.pop_front();
    return answer;
  }

  struct Shown {
    platform::WindowHandle owner;
    platform::SaveDialogOptions options;
  };
  std::vector<Shown> shown;
  std::deque<std::optional<std::u16string>> answers;
};

// The clipboard in memory: the last bitmap put on it. While busy is set, another program
// holds it.
class HeadlessClipboard : public platform::Clipboard {
 public:
  void SetBitmap(platform::WindowHandle, const TBitmap32& picture) override {
    if (busy) throw Exception(u"The clipboard is held by another program");
    bitmap = picture;
  }

  std::optional<TBitmap32> bitmap;
  bool busy = false;
};
