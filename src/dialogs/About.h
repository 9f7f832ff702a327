#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Bitmap32.h"
#include "engine/Geometry.h"
#include "platform/ModalResult.h"

// Control ids of the about dialog's windows, stable so that scripts and tests can find
// them. The Win32 dialog has the class "#32770" and the caption "About Pictavo".
namespace AboutDialogIds {
constexpr int Image1 = 301;
constexpr int Panel1 = 302;
constexpr int sLabelFX2 = 303;  // the title
constexpr int sLabelFX1 = 304;  // the version line
constexpr int sLabelFX3 = 305;  // the notice
constexpr int sWebLabel1 = 306;
constexpr int bClose = 307;
}  // namespace AboutDialogIds

// One text of the about dialog with its own font and colour.
struct AboutLabel {
  int Id = 0;
  std::u16string Text{};
  TRect Bounds;  // client pixels of the dialog
  std::u16string FontName{};
  int FontHeight = 0;
  std::uint32_t Color = 0;  // 0x00BBGGRR
  bool Centered = false;
  int TopMargin = 0;  // labels aligned to the panel's top: the gap above
};

// "%d.%d.%d (Build %d)" from the two dwords of a fixed file version:
// major.minor.release from the high and low word of `ms` and the high word of `ls`, the
// build from its low word.
std::u16string FormatVersionText(std::uint32_t ms, std::uint32_t ls);

// The year the notice shows: the clock's, but never one before the first release.
int NoticeYear(int clockYear);

// The about dialog: picture, title, version, notice, web address and a close button.
class TfmAbout {
 public:
  TfmAbout();

  // OnCreate: the version line ("version: " + the version text) and the notice with the
  // year of the clock. A failure is ignored: the texts set before it stay.
  void FormCreate(const std::function<std::u16string()>& versionText, int clockYear);

  // Places the labels aligned to the panel's top one under another, each as high as
  // textHeight says for its text in the panel's width less a margin of 3 at either side.
  void AlignPanelLabels(const std::function<int(const AboutLabel&)>& textHeight);

  std::u16string Caption = u"About Pictavo";
  int ClientWidth = 467;
  int ClientHeight = 267;
  std::u16string FontName = u"Tahoma";
  int FontHeight = -11;

  TRect Image1{0, 0, 158, 267};
  TRect Panel1{160, 0, 466, 235};
  AboutLabel sLabelFX2;   // title
  AboutLabel sLabelFX1;   // version line
  AboutLabel sLabelFX3;   // notice
  AboutLabel sWebLabel1;  // web address; hovered it takes the window text colour
  std::u16string bCloseCaption = u"Закрыть";
  TRect bClose{380, 238, 465, 263};

  // The show timer: PluginShowAbout enables it, its first expiry shows the dialog.
  struct {
    std::uint32_t Interval = 100;
    bool Enabled = false;
  } tmShowAbout;

  platform::ModalResult ModalResult = platform::ModalResult::None;
};

// The picture at the dialog's left: a small painted scene, width x height, opaque.
TBitmap32 PaintAboutPicture(std::int32_t width, std::int32_t height);
