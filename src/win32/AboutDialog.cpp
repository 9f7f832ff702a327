// The about dialog: TfmAbout built as a modal "#32770" dialog at run time. ShowAbout only
// creates the form and starts its show timer; the timer's first expiry runs the dialog,
// so the host's call returns at once.
#include "win32/AboutDialog.h"

#include <cstring>
#include <map>
#include <memory>

#include "dialogs/About.h"
#include "engine/Exception.h"
#include "win32/FloatControl.h"
#include "win32/ModalDialog.h"
#include "win32/OwnModule.h"
#include "win32/WideText.h"

namespace {

constexpr DWORD kStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr DWORD kFixedFileInfoSignature = 0xFEEF04BD;

// Lets unique_ptr own a GDI bitmap, which has to go back through DeleteObject rather than delete.
struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// A top-down 32-bit DIB section with the bitmap's pixels (both are B, G, R, A in memory).
UniqueBitmap ToDib(const TBitmap32& bitmap) {
  BITMAPINFO info{};
  // The negative height makes the rows run top-down, so they can be copied in one block.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), bitmap.Width(), -bitmap.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // Rows of 4-byte pixels are already aligned to 32 bits, so there is no padding: 100 by 50 pixels
  // are 20000 bytes.
  if (dib && bits) std::memcpy(bits, bitmap.Bits(), std::size_t(bitmap.Width()) * bitmap.Height() * sizeof(TColor32));
  return dib;
}

int CurrentYear() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now.wYear;
}

// One showing of the dialog. It owns the fonts and the picture that the controls use, so it has to
// outlive the dialog's windows.
class AboutRun final : public ModalDialog {
 public:
  explicit AboutRun(TfmAbout& f) : form(f) {}

  void ShowModal() {
    RunModal(EmptyDialogTemplate(kStyle, kExStyle, form.Caption, form.FontName),
             u"Не удалось открыть окно \"About Pictavo\"");
  }

  // Declared before the fonts because members are initialised in declaration order and the fonts
  // read it.
  TfmAbout& form;
  UniqueFont font = MakeFont(form.FontName, form.FontHeight);
  UniqueFont titleFont = MakeFont(form.sLabelFX2.FontName, form.sLabelFX2.FontHeight);
  UniqueFont versionFont = MakeFont(form.sLabelFX1.FontName, form.sLabelFX1.FontHeight);
  UniqueFont noticeFont = MakeFont(form.sLabelFX3.FontName, form.sLabelFX3.FontHeight);
  UniqueFont webFont = MakeFont(form.sWebLabel1.FontName, form.sWebLabel1.FontHeight);
  UniqueBitmap picture;
  bool webHovered = false;

  // Compares addresses, not contents: the label must be the form's own member, as a copy would get
  // the web address font.
  HFONT FontOf(const AboutLabel& label) const {
    if (&label == &form.sLabelFX2) return titleFont.get();
    if (&label == &form.sLabelFX1) return versionFont.get();
    if (&label == &form.sLabelFX3) return noticeFont.get();
    return webFont.get();
  }
  const AboutLabel* LabelOf(int id) const {
    for (const AboutLabel* label : {&form.sLabelFX2, &form.sLabelFX1, &form.sLabelFX3, &form.sWebLabel1})
      if (label->Id == id) return label;
    // Reached for the picture and the panel frame, which are static controls too but have no
    // label.
    return nullptr;
  }

 private:
  void InitDialog(HWND dialog) override;
  INT_PTR DialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
  void Close(HWND dialog, platform::ModalResult result);
};

// The text's height when wrapped to the label's width (single line: also its width).
RECT MeasureText(const AboutLabel& label, HFONT font, bool wrap) {
  // Wrapping needs the width given, and DT_CALCRECT then extends the bottom; for a single line the
  // width starts at 0 and DT_CALCRECT sets it.
  RECT r{0, 0, wrap ? label.Bounds.Width() : 0, 0};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  DrawTextW(dc, Wide(label.Text), -1, &r, DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
  // The font has to leave the DC before the DC is released, since the caller still owns that font.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return r;
}

// For a child window the menu argument carries the control's id, by which GetDlgItem and LabelOf
// find it later. The control doesn't take over the font, so the caller keeps it alive.
HWND CreateChild(HWND dialog, const wchar_t* className, const std::u16string& text, DWORD style, const TRect& b, int id,
                 HFONT font) {
  HWND window =
      CreateWindowExW(0, className, Wide(text), WS_CHILD | WS_VISIBLE | style, b.Left, b.Top, b.Width(), b.Height(),
                      dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), OwnModule(), nullptr);
  if (window && font) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return window;
}

void BuildControls(HWND dialog, AboutRun& run) {
  TfmAbout& form = run.form;
  // Created in z-order from the top: the only tab stop first, the panel last, beneath the
  // labels that stand on it.
  CreateChild(dialog, L"BUTTON", form.bCloseCaption, WS_TABSTOP | BS_DEFPUSHBUTTON, form.bClose, AboutDialogIds::bClose,
              run.font.get());
  // Has to come before the labels are created, because CreateChild reads their bounds only once.
  form.AlignPanelLabels(
      [&](const AboutLabel& label) { return int(MeasureText(label, run.FontOf(label), true).bottom); });
  const RECT web = MeasureText(form.sWebLabel1, run.webFont.get(), false);
  // Shrinks the label to its text, so that the hover colour answers to the address alone: with
  // Left 20 and a measured width of 120, Right becomes 140.
  form.sWebLabel1.Bounds.Right = form.sWebLabel1.Bounds.Left + web.right;
  form.sWebLabel1.Bounds.Bottom = form.sWebLabel1.Bounds.Top + web.bottom;
  // SS_NOTIFY lets a static control receive the mouse instead of passing it through to the dialog;
  // without it WM_SETCURSOR would not name the web label.
  for (const AboutLabel* label : {&form.sLabelFX2, &form.sLabelFX1, &form.sLabelFX3, &form.sWebLabel1})
    CreateChild(dialog, L"STATIC", label->Text, SS_NOPREFIX | SS_NOTIFY | (label->Centered ? SS_CENTER : SS_LEFT),
                label->Bounds, label->Id, run.FontOf(*label));
  HWND image = CreateChild(dialog, L"STATIC", u"", SS_BITMAP, form.Image1, AboutDialogIds::Image1, nullptr);
  run.picture = ToDib(PaintAboutPicture(form.Image1.Width(), form.Image1.Height()));
  SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(run.picture.get()));
  // WS_CLIPSIBLINGS keeps the frame from painting over the labels above it.
  CreateChild(dialog, L"STATIC", u"", WS_CLIPSIBLINGS | SS_ETCHEDFRAME, form.Panel1, AboutDialogIds::Panel1, nullptr);
}

// The form's ModalResult records how the dialog was closed; the modal loop gets IDCANCEL either
// way.
void AboutRun::Close(HWND dialog, platform::ModalResult result) {
  if (!FirstClose()) return;
  form.ModalResult = result;
  EndModal(dialog, IDCANCEL);
}

// The web address takes the window text colour while the mouse is over it.
void Hover(HWND dialog, AboutRun& run, HWND under) {
  HWND web = GetDlgItem(dialog, AboutDialogIds::sWebLabel1);
  const bool hovered = under == web;
  // WM_SETCURSOR comes with mouse movement, so the label is repainted only when the state changes.
  // The repaint brings WM_CTLCOLORSTATIC, which picks the colour from webHovered.
  if (hovered == run.webHovered) return;
  run.webHovered = hovered;
  InvalidateRect(web, nullptr, TRUE);
}

void AboutRun::InitDialog(HWND dialog) {
  CenterOnScreen(dialog, form.ClientWidth, form.ClientHeight);
  BuildControls(dialog, *this);
  // Needs the button to exist already; TRUE says that wParam is the window to focus.
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, AboutDialogIds::bClose)), TRUE);
}

INT_PTR AboutRun::DialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == AboutDialogIds::bClose && HIWORD(wParam) == BN_CLICKED) {
        Close(dialog, platform::ModalResult::Close);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:  // the close icon, Alt+F4
      Close(dialog, platform::ModalResult::Cancel);
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      const AboutLabel* label = LabelOf(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
      // FALSE leaves the picture and the frame to the default colours.
      if (!label) return FALSE;
      HDC dc = reinterpret_cast<HDC>(wParam);
      const bool hovered = label == &form.sWebLabel1 && webHovered;
      SetTextColor(dc, hovered ? GetSysColor(COLOR_WINDOWTEXT) : COLORREF(label->Color));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      // This message's brush is returned directly as the dialog procedure's result. A system
      // colour brush is shared, so it is not deleted.
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR:
      Hover(dialog, *this, reinterpret_cast<HWND>(wParam));
      // FALSE even after a hover change, so that the default handling still sets the cursor.
      return FALSE;
    default:
      return FALSE;
  }
}

// Holds each form from ShowAbout until its timer expires. The timer callback gets no pointer of
// ours, only the timer's id, so it goes through Instance and looks the form up by that id.
class Win32AboutView final : public platform::AboutDialogView {
 public:
  static Win32AboutView& Instance();

  ~Win32AboutView() override {
    // A library unloaded with a dialog still waiting must leave no timer behind.
    for (const auto& pending : pending_) KillTimer(nullptr, pending.first);
  }

  void ShowAbout() override {
    auto form = std::make_unique<TfmAbout>();
    form->FormCreate(&GetVersionText, CurrentYear());
    // Without a window SetTimer ignores the id passed in and returns a new one, so repeated calls
    // wait side by side.
    const UINT_PTR timer = SetTimer(nullptr, 0, form->tmShowAbout.Interval, &ShowAboutTimer);
    if (timer == 0) throw Exception(u"Не удалось запустить таймер окна \"About Pictavo\"");
    form->tmShowAbout.Enabled = true;
    // Stored in time: the expiry is delivered by this thread's message loop, which cannot run
    // before this call returns.
    pending_[timer] = std::move(form);
  }

 private:
  static void CALLBACK ShowAboutTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    FloatControlScope floatControl;
    try {
      Instance().tmShowAboutTimer(timer);
    } catch (...) {
      // The dialog is gone; nothing of it may reach the host's message loop.
    }
  }

  // Runs once: the form leaves the waiting list before its modal loop and is freed after it,
  // however that loop ends.
  void tmShowAboutTimer(UINT_PTR timer) {
    // A timer repeats until killed, and the dialog's own message loop would go on delivering it.
    KillTimer(nullptr, timer);
    const auto it = pending_.find(timer);
    // KillTimer does not remove a WM_TIMER already queued, so an expiry may find no form.
    if (it == pending_.end()) return;
    const std::unique_ptr<TfmAbout> form = std::move(it->second);
    pending_.erase(it);
    form->tmShowAbout.Enabled = false;
    // The temporary AboutRun lives until ShowModal has returned, and so do its fonts and picture.
    AboutRun(*form).ShowModal();
  }

  std::map<UINT_PTR, std::unique_ptr<TfmAbout>> pending_;
};

Win32AboutView& Win32AboutView::Instance() {
  // Created on first use and destroyed with the library, which is when the destructor stops
  // waiting timers.
  static Win32AboutView view;
  return view;
}

}  // namespace

// Gives an empty text when the module has no version resource or its fixed part fails a check.
std::u16string ModuleVersionText(HMODULE module) {
  // VS_VERSIONINFO: three words, the key "VS_VERSION_INFO", padding to 32 bits, then the
  // fixed file information.
  constexpr std::size_t kFixedOffset = (3 * sizeof(WORD) + sizeof(L"VS_VERSION_INFO") + 3) & ~std::size_t(3);
  HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
  if (!info) return {};
  HGLOBAL data = LoadResource(module, info);
  const auto* bytes = static_cast<const BYTE*>(data ? LockResource(data) : nullptr);
  const DWORD size = SizeofResource(module, info);
  // The offset is 6 + 32 bytes rounded up from 38 to 40; with the 52 bytes of VS_FIXEDFILEINFO, a
  // resource below 92 bytes is rejected before anything is read.
  if (!bytes || size < kFixedOffset + sizeof(VS_FIXEDFILEINFO)) return {};
  WORD valueLength = 0;
  // The second word of the header is the length of the value, which is 0 when there is no fixed
  // information.
  std::memcpy(&valueLength, bytes + sizeof(WORD), sizeof valueLength);
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, bytes + kFixedOffset, sizeof fixed);
  if (valueLength < sizeof fixed || fixed.dwSignature != kFixedFileInfoSignature) return {};
  // Each half packs two 16-bit numbers: 0x00010002 in the upper one stands for 1 and 2.
  return FormatVersionText(fixed.dwFileVersionMS, fixed.dwFileVersionLS);
}

std::u16string GetVersionText() {
  return ModuleVersionText(OwnModule());
}

platform::AboutDialogView& Win32AboutDialogView() {
  return Win32AboutView::Instance();
}
