/*
 * Runs the options form against a settings store held in memory, with no window or disk file
 * involved. FormShow fills the two edits from the store, a test changes them and sets ModalResult,
 * and FormClose decides from that result whether the texts go back. The checks then read the store
 * itself. The last test covers the hint texts apart from this cycle.
 */
#include "dialogs/Options.h"

#include <gtest/gtest.h>

#include "dialogs/SettingsText.h"
#include "support/FakeSettingsPlatform.h"

namespace {

class OptionsTest : public testing::Test {
 protected:
  std::u16string Stored(std::u16string_view key) { return settings.ReadString(u"GeneralSettings", key, u"<none>"); }

  MemoryFileStore files;
  Latin1CodePage ansi;
  SettingsFile settings{u"C:\\p\\Pictavo.ini", files, ansi};
  TfrmOptions form{settings};
};

TEST_F(OptionsTest, FirstStartShowsTheDefaultsAndOkStoresThem) {
  form.FormShow();
  EXPECT_EQ(form.eChannel.Text, u"pictavo");
  EXPECT_EQ(form.ePrompterName.Text, u"VozevAzu");
  EXPECT_FALSE(settings.SectionExists(u"GeneralSettings")) << "showing writes nothing";
  form.ModalResult = platform::ModalResult::OK;
  form.FormClose();
  EXPECT_EQ(Stored(u"PaintChannel"), u"pictavo");
  EXPECT_EQ(Stored(u"PaintPrompterName"), u"VozevAzu");
  EXPECT_EQ(files.writes, 0) << "the file gets the values at the next write";
}

TEST_F(OptionsTest, ShowsTheStoredValues) {
  // The prompter name is stored empty to show that an existing empty value wins over the default.
  settings.WriteString(u"GeneralSettings", u"PaintChannel", u"#art");
  settings.WriteString(u"GeneralSettings", u"PaintPrompterName", u"");
  form.FormShow();
  EXPECT_EQ(form.eChannel.Text, u"#art");
  EXPECT_EQ(form.ePrompterName.Text, u"");
}

TEST_F(OptionsTest, OkStoresTheTextsTrimmed) {
  const struct {
    std::u16string entered, stored;
  } cases[] = {
      {u"  #paint  ", u"#paint"},           {u"\t\r\n\x01 #a b \x1F\x20", u"#a b"}, {u"", u""}, {u"   ", u""},
      {u"\u00A0x\u00A0", u"\u00A0x\u00A0"},  // only codes up to 32 are blanks
  };
  for (const auto& c : cases) {
    form.FormShow();
    form.eChannel.Text = c.entered;
    // With "bot" appended, blanks after the entered text become inner ones and stay: "  #paint  "
    // is stored as "#paint  bot".
    form.ePrompterName.Text = c.entered + u"bot";
    form.ModalResult = platform::ModalResult::OK;
    form.FormClose();
    EXPECT_EQ(Stored(u"PaintChannel"), c.stored);
    EXPECT_EQ(Stored(u"PaintPrompterName"), std::u16string(TrimBlanks(c.entered + u"bot")));
  }
}

TEST_F(OptionsTest, AnyOtherCloseStoresNothing) {
  for (platform::ModalResult result : {platform::ModalResult::Cancel, platform::ModalResult::None}) {
    form.FormShow();
    form.eChannel.Text = u"#changed";
    form.ePrompterName.Text = u"changed";
    form.ModalResult = result;
    form.FormClose();
    EXPECT_FALSE(settings.SectionExists(u"GeneralSettings"));
  }
}

TEST_F(OptionsTest, HintsShowAsTheHintManagerRendersThem) {
  EXPECT_EQ(
      HintToPlainText(form.eChannel.Hint),
      u"Название общего канала для рисования.\r\nТак же кроме этого канала можно будет рисовать в приватных каналах.");
  EXPECT_EQ(HintToPlainText(form.ePrompterName.Hint),
            u"Бот нужен для того, чтобы при открытии доски для\r\nрисования отображать уже нарисованное перед вашим "
            u"приходом изображение.");
  // Blanks and line breaks in the source collapse to one space, outer ones vanish, and each br tag
  // in either case becomes a line break.
  EXPECT_EQ(HintToPlainText(u"  a \r\n b<br><BR>c  "), u"a b\r\n\r\nc");
}

}  // namespace
