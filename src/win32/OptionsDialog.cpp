// The options dialog: a modal "#32770" dialog built from TfrmOptions at run time.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dialogs/Options.h"
#include "engine/ErrorReport.h"
#include "engine/Exception.h"
#include "win32/ModalDialog.h"
#include "win32/OwnModule.h"
#include "win32/WideText.h"
#include "win32/Win32Settings.h"

namespace {

// DS_SETFONT is required here, because EmptyDialogTemplate puts a point size and font name after
// the caption.
constexpr DWORD kStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

std::vector<WORD> DialogTemplate(const TfrmOptions& form) {
  return EmptyDialogTemplate(kStyle, kExStyle, form.Caption, form.FontName);
}

// One run of the dialog over a form. The form supplies the layout and receives the entered values;
// this object owns the fonts and hint texts that the windows use, so it has to outlive them.
class DialogRun final : public ModalDialog {
 public:
  explicit DialogRun(TfrmOptions& f) : form(f) {}

  void ShowModal() { RunModal(DialogTemplate(form), u"Не удалось открыть окно настроек"); }

  TfrmOptions& form;
  UniqueFont font = MakeFont(form.FontName, form.FontHeight);
  UniqueFont hintFont = MakeFont(form.HintFontName, form.HintFontHeight);
  std::vector<std::u16string> hints;  // alive while the tooltip may show them

 private:
  void InitDialog(HWND dialog) override;
  INT_PTR DialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
  void Close(HWND dialog, platform::ModalResult result);
};

// Turns a control description into a child window of the matching system class. The control's id
// travels in the menu parameter, and GetDlgItem and WM_COMMAND identify the control by it later.
HWND CreateControl(HWND dialog, const DialogControl& control, HFONT font) {
  const wchar_t* className = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  switch (control.Kind) {
    case ControlKind::Label:
      style |= SS_LEFT | SS_NOPREFIX;
      break;
    case ControlKind::Edit:
      className = L"EDIT";
      style |= ES_AUTOHSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::Button:
      className = L"BUTTON";
      style |= control.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      break;
  }
  // A negative TabOrder keeps the control out of the Tab sequence.
  if (control.TabOrder >= 0) style |= WS_TABSTOP;
  const TRect& b = control.Bounds;
  HWND window =
      CreateWindowExW(exStyle, className, Wide(control.Text), style, b.Left, b.Top, b.Width(), b.Height(), dialog,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.Id)), OwnModule(), nullptr);
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return window;
}

// Gives each control that has a hint a balloon tooltip. The controls must exist already, since
// they are looked up by id; if the tooltip window cannot be created, the dialog simply runs
// without hints.
void AddHints(HWND dialog, DialogRun& run) {
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, OwnModule(), nullptr);
  if (!tip) return;
  // Setting a maximum width also lets the tooltip break its text into several lines.
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, run.form.HintMaxWidth);
  SendMessageW(tip, TTM_SETTIPBKCOLOR, RGB(255, 255, 255), 0);
  SendMessageW(tip, TTM_SETTIPTEXTCOLOR, RGB(0, 0, 0), 0);
  SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(run.hintFont.get()), FALSE);
  for (const DialogControl* control : run.form.Controls()) {
    if (control->Hint.empty()) continue;
    std::u16string& text = run.hints.emplace_back(HintToPlainText(control->Hint));
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // accepted by every comctl32 version
    // uId holds the control's window rather than a number, and the tooltip subclasses that window
    // to see the mouse itself, so no messages need relaying.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, control->Id));
    tool.lpszText = const_cast<wchar_t*>(Wide(text));
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void BuildControls(HWND dialog, DialogRun& run) {
  std::vector<const DialogControl*> controls = run.form.Controls();
  // The dialog manager tabs in z-order: tab stops first, by tab order, then the labels.
  std::stable_sort(controls.begin(), controls.end(), [](const DialogControl* a, const DialogControl* b) {
    // As unsigned, -1 becomes the largest value and sorts last: orders 1, -1, 0 come out as 0, 1,
    // -1. The stable sort leaves labels in the order Controls() gave them.
    return unsigned(a->TabOrder) < unsigned(b->TabOrder);
  });
  HWND previous = HWND_TOP;
  for (const DialogControl* control : controls) {
    HWND window = CreateControl(dialog, *control, run.font.get());
    // Each window goes directly behind the one before it, so the z-order follows the sorted list.
    SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = window;
  }
  AddHints(dialog, run);
}

std::u16string ControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // One extra character for the terminator GetWindowTextW writes; the text is then cut to the
  // count it returns, which may be less than the length announced.
  std::u16string text(std::size_t(GetWindowTextLengthW(control)) + 1, u'\0');
  text.resize(std::size_t(GetWindowTextW(control, reinterpret_cast<wchar_t*>(text.data()), int(text.size()))));
  return text;
}

// Copies the edits into the form before EndModal, while the controls still exist, and sets
// ModalResult before FormClose so that it can be read there. A failure is reported, but the dialog
// ends all the same. Cancelling takes this path too, with FormClose included.
void DialogRun::Close(HWND dialog, platform::ModalResult result) {
  if (!FirstClose()) return;
  try {
    form.eChannel.Text = ControlText(dialog, form.eChannel.Id);
    form.ePrompterName.Text = ControlText(dialog, form.ePrompterName.Id);
    form.ModalResult = result;
    form.FormClose();
  } catch (const Exception& e) {
    ReportError(e.Message(), u"TfrmOptions.FormClose()");
  } catch (...) {
    ReportError(u"unexpected failure", u"TfrmOptions.FormClose()");
  }
  EndModal(dialog, result == platform::ModalResult::OK ? IDOK : IDCANCEL);
}

// The order matters: FormShow runs once the controls exist but before the two edits are filled, so
// texts it puts into the form reach the screen. An Exception from it is reported and the dialog
// still opens with what the form holds.
void DialogRun::InitDialog(HWND dialog) {
  CenterOnScreen(dialog, form.ClientWidth, form.ClientHeight);
  BuildControls(dialog, *this);
  try {
    form.FormShow();
  } catch (const Exception& e) {
    ReportError(e.Message(), u"TfrmOptions.FormShow()");
  }
  SetDlgItemTextW(dialog, form.eChannel.Id, Wide(form.eChannel.Text));
  SetDlgItemTextW(dialog, form.ePrompterName.Id, Wide(form.ePrompterName.Text));
  // Focus goes to the first control in tab order, as a form does.
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetNextDlgTabItem(dialog, nullptr, FALSE)), TRUE);
}

// TRUE marks a message as handled; FALSE leaves it to the dialog manager's default handling.
INT_PTR DialogRun::DialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == form.bOK.Id && HIWORD(wParam) == BN_CLICKED) {
        Close(dialog, form.bOK.Result);
        return TRUE;
      }
      if (LOWORD(wParam) == form.bCancel.Id) {  // the button, Escape
        Close(dialog, platform::ModalResult::Cancel);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:  // the close icon, Alt+F4
      Close(dialog, platform::ModalResult::Cancel);
      return TRUE;
    default:
      return FALSE;
  }
}

class Win32OptionsView final : public OptionsDialogView {
 public:
  void ShowModal(TfrmOptions& form) override {
    // The tooltip class comes from comctl32 and has to be registered before AddHints creates its
    // window.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // The temporary lives until ShowModal returns, and its fonts and hints with it.
    DialogRun(form).ShowModal();
  }
};

}  // namespace

// The view is created on the first call and holds no state of its own, so all callers can share
// it.
OptionsDialogView& Win32OptionsDialogView() {
  static Win32OptionsView view;
  return view;
}
