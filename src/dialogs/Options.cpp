/*
 * Builds the options form as plain data, moves two texts between it and the settings store, and
 * turns hint markup into plain text. ShowOptionsDialog creates the form and hands it to the view,
 * which fills it through FormShow, copies the edited texts back and then runs FormClose. The form
 * keeps a reference to the store, so the store has to outlive it.
 */
#include "dialogs/Options.h"

#include "dialogs/SettingsText.h"

namespace {
constexpr std::u16string_view kSection = u"GeneralSettings";
constexpr std::u16string_view kPaintChannel = u"PaintChannel";
constexpr std::u16string_view kPaintPrompterName = u"PaintPrompterName";

DialogControl Label(int id, int left, int top, std::u16string text) {
  // Autosized in one line of the dialog font: as wide as the client allows, 13 high.
  return {.Kind = ControlKind::Label, .Id = id, .Text = std::move(text), .Bounds = {left, top, 305, top + 13}};
}

DialogControl Edit(int id, int left, int top, int tabOrder, std::u16string hint) {
  return {.Kind = ControlKind::Edit,
          .Id = id,
          .Bounds = {left, top, left + 297, top + 21},
          .TabOrder = tabOrder,
          .Hint = std::move(hint)};
}

// The buttons share one row, so only the left edge varies: OK at 150 ends at 225, and Cancel at
// 230 starts 5 pixels further on.
DialogControl Button(int id, int left, std::u16string text, int tabOrder, platform::ModalResult result) {
  return {.Kind = ControlKind::Button,
          .Id = id,
          .Text = std::move(text),
          .Bounds = {left, 107, left + 75, 132},
          .TabOrder = tabOrder,
          .Result = result};
}
}  // namespace

TfrmOptions::TfrmOptions(SettingsFile& settings)
    : sLabel1(Label(OptionsDialogIds::sLabel1, 8, 8, u"Название канала в котором будем рисовать")),
      eChannel(Edit(OptionsDialogIds::eChannel, 8, 24, 2,
                    u"Название общего канала для рисования.<br>\r\n"
                    u"Так же кроме этого канала можно будет рисовать в приватных каналах.")),
      sLabel3(Label(OptionsDialogIds::sLabel3, 8, 64, u"Учетная запись бота для рисования.")),
      ePrompterName(Edit(OptionsDialogIds::ePrompterName, 8, 80, 3,
                         u"Бот нужен для того, чтобы при открытии доски для<br> \r\n"
                         u"рисования отображать уже нарисованное перед вашим приходом изображение.")),
      bOK(Button(OptionsDialogIds::bOK, 150, u"ОК", 0, platform::ModalResult::OK)),
      bCancel(Button(OptionsDialogIds::bCancel, 230, u"Отмена", 1, platform::ModalResult::Cancel)),
      settings_(settings) {
  bOK.Default = true;
  bCancel.Cancel = true;
}

void TfrmOptions::FormShow() {
  // The defaults apply only when the key is missing; a key stored with an empty value shows an
  // empty edit.
  eChannel.Text = settings_.ReadString(kSection, kPaintChannel, u"pictavo");
  ePrompterName.Text = settings_.ReadString(kSection, kPaintPrompterName, u"VozevAzu");
}

void TfrmOptions::FormClose() {
  // ModalResult must be set before this call; any result but OK leaves the store as it was.
  if (ModalResult != platform::ModalResult::OK) return;
  settings_.WriteString(kSection, kPaintChannel, TrimBlanks(eChannel.Text));
  settings_.WriteString(kSection, kPaintPrompterName, TrimBlanks(ePrompterName.Text));
}

std::vector<const DialogControl*> TfrmOptions::Controls() const {
  return {&sLabel1, &eChannel, &sLabel3, &ePrompterName, &bOK, &bCancel};
}

// Blanks are held back as one pending space, which is written only when a visible character
// follows on the same line. Thus "a <br> \r\nb" becomes "a", a line break and "b", with no space
// on either side.
std::u16string HintToPlainText(std::u16string_view html) {
  std::u16string text;
  bool pendingSpace = false;
  while (!html.empty()) {
    // Just these two spellings break a line; other tags are copied as text.
    if (html.starts_with(u"<br>") || html.starts_with(u"<BR>")) {
      text += u"\r\n";
      pendingSpace = false;
      html.remove_prefix(4);
      continue;
    }
    const char16_t c = html.front();
    html.remove_prefix(1);
    if (c <= 32) {
      pendingSpace = !text.empty() && !text.ends_with(u'\n');
      continue;
    }
    if (pendingSpace) text += u' ';
    pendingSpace = false;
    text += c;
  }
  return text;
}

void ShowOptionsDialog(SettingsFile& settings, OptionsDialogView& view) {
  TfrmOptions form(settings);
  view.ShowModal(form);
}
