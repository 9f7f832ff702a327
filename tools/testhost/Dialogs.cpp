/*
 * Answers the dialogs of one thread from queues filled beforehand, on a 25 ms timer. Poll hands a
 * visible dialog to Handle at the second tick that sees it; seen_ carries the windows from one
 * tick to the next, and pressed_ keeps an answered one from being answered at every tick. Handle
 * logs the texts, fills the fields, takes the next answer and passes it to Press, which posts
 * messages so that the tick ends before the dialog reacts. Install has to run on the thread that
 * shows the dialogs, because the timer and the window enumeration are bound to the calling thread.
 */
#include "Dialogs.h"

#include "HostLog.h"
#include "Screenshot.h"
#include "Text.h"

namespace {

// A timer callback without a window gets no pointer to its object, so Tick reaches the installed
// one here.
DialogAnswerer* answerer = nullptr;
constexpr int kMessageBoxTextId = 0xFFFF;  // the static that holds a message box's text
// Counted from the moment Handle takes the window; the unsigned subtraction in Poll stays right
// when GetTickCount wraps.
constexpr DWORD kCloseTimeoutMs = 3000;

std::wstring TextOf(HWND window) {
  // One unit more than the length, for the terminator GetWindowTextW writes but does not count;
  // the second resize cuts it off.
  std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Direct children only, from the top of the z-order down; the N of "edit#N" counts in this order.
std::vector<HWND> Children(HWND window) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  return children;
}

bool IsEdit(HWND control) {
  return _wcsicmp(ClassOf(control).c_str(), L"Edit") == 0;
}

// Turns "&Yes" into "Yes", so captions compare without their accelerator marks.
std::wstring WithoutAccel(std::wstring text) {
  std::wstring out;
  for (wchar_t c : text)
    if (c != L'&') out += c;
  return out;
}

// A button by id, or by one of the captions it may carry.
HWND FindButton(HWND window, int id, std::initializer_list<const wchar_t*> captions) {
  // An id of 0 goes straight to the captions, as does an id whose control is not a button.
  if (id) {
    HWND byId = GetDlgItem(window, id);
    if (byId && _wcsicmp(ClassOf(byId).c_str(), L"Button") == 0) return byId;
  }
  for (HWND c : Children(window)) {
    if (_wcsicmp(ClassOf(c).c_str(), L"Button") != 0) continue;
    for (const wchar_t* caption : captions)
      if (WithoutAccel(TextOf(c)) == caption) return c;
  }
  return nullptr;
}

// A number is taken as a control id before it could be a caption: "7" looks for the button with id
// 7.
HWND ResolveButton(HWND window, const std::wstring& answer) {
  if (answer == L"OK") return FindButton(window, IDOK, {L"OK", L"ОК"});
  if (answer == L"Cancel") return FindButton(window, IDCANCEL, {L"Cancel", L"Отмена"});
  if (answer == L"Yes") return FindButton(window, IDYES, {L"Yes", L"Да"});
  if (answer == L"No") return FindButton(window, IDNO, {L"No", L"Нет"});
  int32_t id = 0;
  if (ParseInt(ToUtf8(answer), id)) return FindButton(window, id, {});
  return FindButton(window, 0, {answer.c_str()});
}

// The id of the dialog's default button: the one drawn as the default (Wine's message
// boxes answer DM_GETDEFID with IDOK whichever button is the default), else the one
// DM_GETDEFID names, else OK.
int DefaultButton(HWND window) {
  for (HWND c : Children(window))
    if (_wcsicmp(ClassOf(c).c_str(), L"Button") == 0 && (GetWindowLongW(c, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
      return GetDlgCtrlID(c);
  const LRESULT def = SendMessageW(window, DM_GETDEFID, 0, 0);
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

}  // namespace

void DialogAnswerer::Install() {
  answerer = this;
  SetTimer(nullptr, 0, 25, Tick);
}

void CALLBACK DialogAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD) {
  // An exception must not leave a callback that the system's message dispatch calls.
  try {
    answerer->Poll();
  } catch (...) {
    Log().Error("exception while answering a dialog");
  }
}

void DialogAnswerer::Poll() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
  std::set<HWND> shown;
  for (HWND w : windows)
    if (IsWindowVisible(w) && ClassOf(w) == L"#32770") shown.insert(w);
  // A window pressed long ago that is still open did not take the answer: cancel it.
  for (auto it = pressed_.begin(); it != pressed_.end();) {
    // Forgetting closed windows lets a later dialog that reuses the handle be answered as a new
    // one.
    if (!IsWindow(it->window)) {
      it = pressed_.erase(it);
    } else if (!it->leftOpen && GetTickCount() - it->since > kCloseTimeoutMs) {
      Log().Error("dialog " + Quote(TextOf(it->window)) + " did not close on its answer");
      EndDialog(it->window, IDCANCEL);
      it = pressed_.erase(it);
    } else {
      ++it;
    }
  }
  for (HWND w : shown) {
    bool pressed = false;
    for (auto& p : pressed_) pressed |= p.window == w;
    // Seen at the previous tick too: the dialog has finished showing itself.
    if (!pressed && seen_.count(w)) Handle(w);
  }
  // Replaced as a whole, so a dialog that was hidden for a tick must be seen twice again.
  seen_ = shown;
}

void DialogAnswerer::TakeScreenshot() {
  if (screenshots_.empty()) return;
  const std::wstring path = screenshots_.front();
  // Taken off even if the capture then fails: each path belongs to one dialog.
  screenshots_.pop_front();
  Image shot;
  if (Capture(nullptr, shot) && SaveImage(path, shot))
    Log().Add("dialog-screenshot " + ToUtf8(path));
  else
    Log().Error("cannot capture the dialog to " + ToUtf8(path));
}

void DialogAnswerer::Handle(HWND window) {
  // Entered before any other work: an exception further down does not make the next tick handle
  // the window again, and Press finds the entry to mark for "Open".
  pressed_.push_back({window, GetTickCount()});
  TakeScreenshot();
  std::wstring caption = TextOf(window);
  HWND boxText = GetDlgItem(window, kMessageBoxTextId);
  if (boxText && _wcsicmp(ClassOf(boxText).c_str(), L"Static") == 0) {
    std::wstring text = TextOf(boxText);
    Log().Add("messagebox caption=" + Quote(caption) + " text=" + Quote(text));
    std::wstring answer;
    if (!boxAnswers_.empty()) {
      answer = boxAnswers_.front();
      boxAnswers_.pop_front();
    } else {
      // The id travels as text and ResolveButton parses it back: default button 7 becomes "7".
      answer = std::to_wstring(DefaultButton(window));
    }
    // Queued fields and dialog answers are untouched here and wait for the next real dialog.
    Press(window, answer);
    return;
  }
  Log().Add("dialog caption=" + Quote(caption));
  int edits = 0;
  std::vector<HWND> editControls;
  for (HWND c : Children(window)) {
    std::string name = IsEdit(c) ? "edit#" + std::to_string(edits++) : ToUtf8(ClassOf(c));
    if (IsEdit(c)) editControls.push_back(c);
    Log().Add("dialog-control " + name + " id=" + std::to_string(GetDlgCtrlID(c)) + " text=" + Quote(TextOf(c)));
  }
  for (auto& [field, text] : fields_) {
    HWND control = nullptr;
    int32_t id = 0;
    // The text after the five characters of "edit#" is a zero-based index, so "edit#1" fills the
    // second edit control.
    if (field.rfind(L"edit#", 0) == 0 && ParseInt(ToUtf8(field.substr(5)), id)) {
      if (id >= 0 && size_t(id) < editControls.size()) control = editControls[size_t(id)];
    } else if (ParseInt(ToUtf8(field), id)) {
      control = GetDlgItem(window, id);
    }
    if (!control) {
      Log().Error("dialog " + Quote(caption) + " has no field " + Quote(field));
      continue;
    }
    SetWindowTextW(control, text.c_str());
    Log().Add("dialog-field " + ToUtf8(field) + " := " + Quote(text));
  }
  // Fields serve one dialog; those it did not have are dropped too.
  fields_.clear();
  std::wstring answer = L"Cancel";
  if (!dialogAnswers_.empty()) {
    answer = dialogAnswers_.front();
    dialogAnswers_.pop_front();
  } else {
    Log().Add("dialog " + Quote(caption) + " has no queued answer: cancelled");
  }
  Press(window, answer);
}

// Presses like a user: a button's click, the Escape key, or the close icon.
void DialogAnswerer::Press(HWND window, const std::wstring& answer) {
  Log().Add("dialog-answer " + Quote(answer));
  if (answer == L"Open") {
    for (Pressed& p : pressed_) p.leftOpen |= p.window == window;
    return;
  }
  if (answer == L"Escape") {
    // The key goes to the focused control only if that lies in this dialog, else to the dialog
    // itself.
    HWND focus = GetFocus();
    HWND target = focus && (focus == window || IsChild(window, focus)) ? focus : window;
    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    // The top two bits mark a release of a key that was down; the low half is the repeat count.
    PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    return;
  }
  if (answer == L"Close") {
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return;
  }
  HWND button = ResolveButton(window, answer);
  if (!button) {
    Log().Error("dialog " + Quote(TextOf(window)) + " has no button " + Quote(answer));
    // Cancelling on a missing button keeps the modal loop from waiting for an answer that never
    // comes.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}
