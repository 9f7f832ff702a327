// The colour bar's palette and paint-source buttons, and the choosers of the brush shape
// and the stamp image.
#include "board/BoardChoosers.h"
#include "board/ImageChooserLayout.h"
#include "board/Pictavo.h"

namespace {

// Whatever happens while a chooser is open, its button ends up usable again and the keys
// go back to the drawing area.
class ChooserButtonScope {
 public:
  ChooserButtonScope(TfmPictavo& board, TSpeedButton& button) : board_(board), button_(button) {
    button_.Enabled = false;
  }
  ~ChooserButtonScope() {
    button_.SetDown(false);
    button_.Tag = 0;
    button_.Enabled = true;
    board_.SafeFocus(board_.iDrawArea);
  }
  ChooserButtonScope(const ChooserButtonScope&) = delete;
  ChooserButtonScope& operator=(const ChooserButtonScope&) = delete;

 private:
  TfmPictavo& board_;
  TSpeedButton& button_;
};

}  // namespace

void TfmPictavo::sColorsPanelMouseDown(TMouseButton button, TShiftState, std::int32_t, std::int32_t) {
  PaletteButton = static_cast<std::uint8_t>(button);
}

void TfmPictavo::sColorsPanelChange() {
  const std::int32_t cell = sColorsPanel.ItemIndex();
  if (cell < 0) return;
  const std::int32_t color = WindowsColor(sColorsPanel.Colors[std::size_t(cell)]);
  if (PaletteButton == std::uint8_t(TMouseButton::mbLeft)) SetPaintSource(true, -1, color);
  if (PaletteButton == std::uint8_t(TMouseButton::mbRight)) SetPaintSource(false, -1, color);
  sColorsPanel.SetItemIndex(-1);
}

void TfmPictavo::sSBPenColorClick(const TComponent* sender) {
  TSpeedButton& button = sender == &sSBBrushColor ? sSBBrushColor : sSBPenColor;
  if (button.Tag == 1) return;
  button.Tag = 1;
  ChooserButtonScope restore(*this, button);
  if (services_.Choosers == nullptr) return;
  const std::int32_t result = services_.Choosers->ShowImageChooser(button, graphics_.aiTextures, true, 5, 6);
  const bool isPrimary = &button == &sSBPenColor;
  if (result == ChooserColorButton) {
    // The dialog starts from the colour chosen in it last, not from the source.
    if (std::optional<TColor32> color = services_.Choosers->ChooseColor(sColorDialog.Color)) {
      sColorDialog.Color = *color;
      SetPaintSource(isPrimary, -1, WindowsColor(*color));
    }
  } else if (result >= 0) {
    SetPaintSource(isPrimary, result, 0);
  }
}

void TfmPictavo::sSBBrushStyleClick(const TComponent*) {
  ChooserButtonScope restore(*this, sSBBrushStyle);
  if (services_.Choosers == nullptr) return;
  const std::int32_t result = services_.Choosers->ShowImageChooser(sSBBrushStyle, graphics_.aiBrushes, false, 3, 6);
  if (result != ChooserNoChoice) SetBrush(*BrushBitmap, result, true);
}

void TfmPictavo::sSBStampImageClick(const TComponent*) {
  ChooserButtonScope restore(*this, sSBStampImage);
  if (services_.Choosers == nullptr) return;
  const std::int32_t result = services_.Choosers->ShowImageChooser(sSBStampImage, graphics_.aiStampes, false, 5, 6);
  if (result != ChooserNoChoice) SetStampImage(*StampBitmap, result, true);
}
