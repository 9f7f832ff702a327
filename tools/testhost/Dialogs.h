#pragma once
#include <windows.h>

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Answers the dialogs and message boxes of the plug-in (windows of class "#32770") the
// way the script asks, so nothing ever blocks: a thread timer, which every modal loop
// dispatches, finds them once they are shown, logs their texts, fills fields and presses
// a button. A dialog without a queued answer is cancelled, a message box gets its
// default button; the answer "Open" leaves it open for the plug-in to close.
class DialogAnswerer {
 public:
  void Install();
  void QueueDialogAnswer(const std::wstring& answer) { dialogAnswers_.push_back(answer); }
  void QueueMessageBoxAnswer(const std::wstring& answer) { boxAnswers_.push_back(answer); }
  // field: a control id, or "edit#N" for the N-th edit control (0 = first).
  void QueueField(const std::wstring& field, const std::wstring& text) { fields_.emplace_back(field, text); }
  // The screen is captured to path when the next dialog or message box is shown, before
  // it is answered.
  void QueueScreenshot(const std::wstring& path) { screenshots_.push_back(path); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void Poll();
  void Handle(HWND window);
  void Press(HWND window, const std::wstring& answer);
  void TakeScreenshot();

  std::deque<std::wstring> dialogAnswers_, boxAnswers_, screenshots_;
  std::vector<std::pair<std::wstring, std::wstring>> fields_;
  std::set<HWND> seen_;  // shown at the last tick: handled at this one
  struct Pressed {
    HWND window;
    DWORD since;
    bool leftOpen = false;  // answered "Open": the plug-in closes it
  };
  std::vector<Pressed> pressed_;
};
