// Saving and copying the picture as shown, and clearing it for everyone.
#include "board/BmpFile.h"
#include "board/Pictavo.h"
#include "engine/Exception.h"

namespace {

constexpr std::u16string_view SaveFilter = u"Bitmaps (*.bmp)|*.bmp";
constexpr std::u16string_view SaveExtension = u"bmp";
constexpr std::u16string_view ClearQuestion = u"Вы уверены что желаете очистить Доску?";
// The first letter is the Latin O.
constexpr std::u16string_view ClearCaption = u"Oчистка Pictavo";

// A push button goes up again however its handler ends.
struct ButtonUp {
  TSpeedButton& button;
  ~ButtonUp() { button.SetDown(false); }
};

}  // namespace

void TfmPictavo::sSBSaveClick(const TComponent*) {
  ButtonUp up{sSBSave};
  const TBitmap32 shown = ComposedPicture();
  if (services_.View == nullptr) return;
  const std::optional<std::u16string> chosen =
      services_.View->ChooseSaveFile({std::u16string(SaveFilter), std::u16string(SaveExtension)});
  if (!chosen) return;
  // BMP whatever the name's extension says.
  const std::string file = BmpFile(shown);
  try {
    services_.View->WriteFile(platform::WithDefaultExtension(*chosen, std::u16string(SaveExtension)), file);
  } catch (const Exception& e) {
    services_.View->ShowMessage(e.Message());
  }
}

void TfmPictavo::sSBCopyClick(const TComponent*) {
  ButtonUp up{sSBCopy};
  if (services_.View != nullptr) services_.View->CopyToClipboard(ComposedPicture());
}

void TfmPictavo::sSBCleanClick(const TComponent*) {
  sSBClean.SetDown(false);
  if (services_.View != nullptr &&
      services_.View->Confirm(std::u16string(ClearQuestion), std::u16string(ClearCaption))) {
    // Clearing is opaque whatever the transparency slider says.
    previewBitmap_.MasterAlpha = 255;
    previewBitmap_.Clear(clWhite32);
    previewDirty_.Dst = previewBitmap_.BoundsRect();
    CommitPreview();
    SendClear();
  }
  SafeFocus(iDrawArea);
}
