/*
 * Takes a board's preferences through a real settings file held in an in-memory file store. Tests
 * stack a SettingsFile, a SettingsFileBoardSettings over it and a board on top; the board saves
 * when it is destroyed, so scopes decide when the write happens. A later SettingsFile on the same
 * path sees what reached the store.
 */
#include <gtest/gtest.h>

#include "dialogs/SettingsFile.h"
#include "shell/SettingsFileBoardSettings.h"
#include "support/BoardFakes.h"
#include "support/FakeSettingsPlatform.h"

namespace {

// The board's preferences through the real settings file, as the plug-in keeps them.
class SettingsFilePreferences : public BoardTest {
 protected:
  const std::u16string path = u"C:\\data\\Pictavo.ini";
  MemoryFileStore files;
  Latin1CodePage ansi;

  std::unique_ptr<TfmPictavo> Board(SettingsFileBoardSettings& store, const std::u16string& key) {
    BoardServices s = Services();
    // Replaces the fake settings from Services(); the store must outlive the board, which saves
    // through it on destruction.
    s.Settings = &store;
    auto board = std::make_unique<TfmPictavo>(*engine, s);
    board->LoadPreferences(key);
    return board;
  }
};

TEST_F(SettingsFilePreferences, SectionIsWrittenToDiskAndReadBackByTheNextBoard) {
  {
    SettingsFile file(path, files, ansi);
    SettingsFileBoardSettings store(file);
    auto board = Board(store, u"pictavo");
    board->sTBPenSize.SetPosition(12);
    board->sSBBold.SetDown(true);
    board->sSBLine.SetDown(true);
    board->SetPaintSource(false, -1, 0x00112233);
  }
  ASSERT_EQ(files.writes, 1);
  const std::string& text = files.files.at(path);
  EXPECT_NE(text.find("[pictavo]"), std::string::npos);
  EXPECT_NE(text.find("PenSize=12"), std::string::npos);
  EXPECT_NE(text.find("FontBold=1"), std::string::npos);
  EXPECT_NE(text.find("FontItalic=0"), std::string::npos);
  // 0x00112233 is 1122867 in decimal; its low byte 0x33 comes back as red in the Color32 check
  // below.
  EXPECT_NE(text.find("BrushTextureColor=1122867"), std::string::npos);
  EXPECT_LT(text.find("ChatWindowHeight="), text.find("ShapeStyle="));

  SettingsFile file(path, files, ansi);
  SettingsFileBoardSettings store(file);
  auto board = Board(store, u"pictavo");
  EXPECT_EQ(board->sTBPenSize.Position(), 12);
  EXPECT_TRUE(board->sSBBold.Down());
  EXPECT_TRUE(board->sSBLine.Down());
  EXPECT_EQ(board->BrushTexture->Color, Color32(0x33, 0x22, 0x11));
}

TEST_F(SettingsFilePreferences, AKeyFromTheNetworkCannotWriteAnotherSection) {
  files.files[path] = "[GeneralSettings]\r\nPaintChannel=pictavo\r\n";
  {
    SettingsFile file(path, files, ansi);
    SettingsFileBoardSettings store(file);
    // Written as it stands, this key would give the header "[x]\r\n[GeneralSettings]" and put
    // PenSize under GeneralSettings. The temporary board dies at the end of this statement, while
    // file and store still exist.
    Board(store, u"x]\r\n[GeneralSettings")->sTBPenSize.SetPosition(3);
  }
  SettingsFile file(path, files, ansi);
  EXPECT_EQ(file.ReadString(u"GeneralSettings", u"PaintChannel", u""), u"pictavo");
  EXPECT_FALSE(file.ValueExists(u"GeneralSettings", u"PenSize"));
}

TEST_F(SettingsFilePreferences, AFailedWriteIsReportedAndTheBoardStillGoes) {
  SettingsFile file(path, files, ansi);
  SettingsFileBoardSettings store(file);
  files.failWrites = true;
  // Destroying the board runs the failing save; the sink set in BoardTest::SetUp collects the
  // error.
  Board(store, u"pictavo").reset();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].where, u"TfmPictavo.FormDestroy()");
}

}  // namespace
