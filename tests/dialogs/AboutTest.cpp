// The about dialog's model: its version line, the notice's year and the picture.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/About.h"
#include "engine/Exception.h"

namespace {

TEST(AboutVersion, FormatsTheFourWordsOfTheFixedFileVersion) {
  const struct {
    std::uint32_t ms, ls;
    const char16_t* text;
  } cases[] = {
      {0x00010000, 0x00000001, u"1.0.0 (Build 1)"},
      {0x00010004, 0x00000011, u"1.4.0 (Build 17)"},
      {0x0000000A, 0x00140000, u"0.10.20 (Build 0)"},
      {0xFFFF8000, 0x8001FFFF, u"65535.32768.32769 (Build 65535)"},  // words are unsigned
  };
  for (const auto& c : cases) EXPECT_EQ(FormatVersionText(c.ms, c.ls), c.text) << std::hex << c.ms << " " << c.ls;
}

TEST(AboutNotice, YearFollowsTheClockButNeverPrecedesTheFirstRelease) {
  // Years before 2010 are raised to 2010 and later ones pass through: 1980 shows 2010, 2031 shows
  // 2031.
  const struct { int clock, shown; } cases[] = {{2009, 2010}, {1980, 2010}, {2010, 2010}, {2011, 2011}, {2031, 2031}};
  for (const auto& c : cases) {
    EXPECT_EQ(NoticeYear(c.clock), c.shown) << c.clock;
    TfmAbout form;
    form.FormCreate([] { return std::u16string(u"1.0.0 (Build 1)"); }, c.clock);
    // The expected text is built digit by digit: for 2031 the divisions give 2, 0, 3 and 1. The
    // closing space keeps a longer number from matching.
    const std::u16string year = std::u16string(u"© ") + char16_t(u'0' + c.shown / 1000) +
                                char16_t(u'0' + c.shown / 100 % 10) + char16_t(u'0' + c.shown / 10 % 10) +
                                char16_t(u'0' + c.shown % 10) + u" ";
    EXPECT_EQ(form.sLabelFX3.Text.substr(0, year.size()), year) << c.clock;
  }
}

TEST(AboutForm, CreationFillsInTheVersionLineAndIgnoresFailures) {
  TfmAbout form;
  // This is the label's text before FormCreate runs; the failing case below must end with the same
  // text.
  EXPECT_EQ(form.sLabelFX1.Text, u"versionlbl");
  form.FormCreate([] { return std::u16string(u"1.0.0 (Build 1)"); }, 2026);
  EXPECT_EQ(form.sLabelFX1.Text, u"version: 1.0.0 (Build 1)");
  EXPECT_EQ(form.sLabelFX2.Text, u"Parlino Pictavo Plugin");

  TfmAbout unversioned;
  unversioned.FormCreate([] { return std::u16string(); }, 2026);
  EXPECT_EQ(unversioned.sLabelFX1.Text, u"version: ");

  TfmAbout failing;
  // Copied before the call, since the version callback throws before the notice is reached.
  // FormCreate swallows the exception, so both labels must keep what they had.
  const std::u16string notice = failing.sLabelFX3.Text;
  EXPECT_NO_THROW(failing.FormCreate([]() -> std::u16string { throw Exception(u"no resource"); }, 2031));
  EXPECT_EQ(failing.sLabelFX1.Text, u"versionlbl");
  EXPECT_EQ(failing.sLabelFX3.Text, notice) << "the steps after the failure are skipped";
}

TEST(AboutForm, PanelLabelsStackFromTheTopMarginDown) {
  TfmAbout form;
  // The callback replaces real font measuring: 19 pixels for a font height of -16, otherwise 14.
  // sLabelFX2 therefore runs from 5 to 24 and sLabelFX1 from 24 to 38, and sLabelFX3 adds its own
  // top margin below that.
  form.AlignPanelLabels([](const AboutLabel& label) { return label.FontHeight == -16 ? 19 : 14; });
  EXPECT_EQ(form.sLabelFX2.Bounds, (TRect{163, 5, 463, 24}));
  EXPECT_EQ(form.sLabelFX1.Bounds, (TRect{163, 24, 463, 38}));
  EXPECT_EQ(form.sLabelFX3.Bounds.Top, 38 + form.sLabelFX3.TopMargin);
}

TEST(AboutPicture, FillsItsWholeSizeOpaque) {
  const TBitmap32 picture = PaintAboutPicture(158, 267);
  ASSERT_EQ(picture.Width(), 158);
  ASSERT_EQ(picture.Height(), 267);
  // ASSERT ends the test at the first pixel that isn't opaque, instead of reporting up to 42186 of
  // them.
  for (std::int32_t y = 0; y < picture.Height(); ++y)
    for (std::int32_t x = 0; x < picture.Width(); ++x)
      ASSERT_EQ(AlphaComponent(picture.Pixel(x, y)), 255) << x << "," << y;
  EXPECT_NE(picture.Pixel(0, 0), picture.Pixel(0, 266)) << "a scene, not a plain fill";
}

}  // namespace
