/*
 * Holds the texts and the layout of the about dialog. The constructor gives every label a usable
 * text, FormCreate then puts in the version and the year, and AlignPanelLabels stacks the panel's
 * three labels by measured height.
 */
#include "dialogs/About.h"

#include <algorithm>

namespace {

constexpr int kFirstYear = 2010;
constexpr std::uint32_t kDarkGrey = 0x212121;

std::u16string Number(unsigned value) {
  std::u16string digits;
  // The body runs before the test, so 0 gives "0" and not an empty text.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

std::u16string NoticeText(int year) {
  return u"© " + Number(unsigned(NoticeYear(year))) + u" Pictavo";
}

AboutLabel PanelLabel(int id, std::u16string text, int fontHeight, int topMargin) {
  return {.Id = id,
          .Text = std::move(text),
          .Bounds = {},
          .FontName = u"Arial",
          .FontHeight = fontHeight,
          .Color = kDarkGrey,
          .Centered = true,
          .TopMargin = topMargin};
}

}  // namespace

// Each argument packs two 16-bit numbers, the high half first: 0x00010002 and 0x00030004 give
// "1.2.3 (Build 4)".
std::u16string FormatVersionText(std::uint32_t ms, std::uint32_t ls) {
  return Number(ms >> 16) + u"." + Number(ms & 0xFFFF) + u"." + Number(ls >> 16) + u" (Build " + Number(ls & 0xFFFF) +
         u")";
}

// A clock set before 2010 still gives 2010.
int NoticeYear(int clockYear) {
  return std::max(clockYear, kFirstYear);
}

TfmAbout::TfmAbout()
    : sLabelFX2(PanelLabel(AboutDialogIds::sLabelFX2, u"Parlino Pictavo Plugin", -16, 5)),
      sLabelFX1(PanelLabel(AboutDialogIds::sLabelFX1, u"versionlbl", -11, 0)),
      sLabelFX3(PanelLabel(AboutDialogIds::sLabelFX3, NoticeText(kFirstYear), -11, 10)),
      // The address is a placeholder until the project has a site of its own.
      sWebLabel1{.Id = AboutDialogIds::sWebLabel1,
                 .Text = u"https://pictavo.example",
                 .Bounds = {288, 64, 288, 64},
                 .FontName = FontName,
                 .FontHeight = FontHeight,
                 .Color = 0xBE7938} {}

void TfmAbout::FormCreate(const std::function<std::u16string()>& versionText, int clockYear) {
  try {
    // If versionText throws, neither label has changed yet: the year keeps the constructor's text
    // too.
    sLabelFX1.Text = u"version: " + versionText();
    sLabelFX3.Text = NoticeText(clockYear);
  } catch (...) {
    // The dialog shows what was set before the failure.
  }
}

void TfmAbout::AlignPanelLabels(const std::function<int(const AboutLabel&)>& textHeight) {
  int top = Panel1.Top;
  for (AboutLabel* label : {&sLabelFX2, &sLabelFX1, &sLabelFX3}) {
    top += label->TopMargin;
    // Clear of the panel's frame at either side.
    label->Bounds = {Panel1.Left + 3, top, Panel1.Right - 3, top};
    // The label has its final width and no height yet when it is measured. The new bottom is also
    // the next label's start: from a panel top of 0, a height of 16 puts the first at 5 to 21 and
    // the second at 21.
    label->Bounds.Bottom = top += textHeight(*label);
  }
}
