/*
 * Exercises the headless file store on a real temporary folder, the ANSI code page on fixed
 * strings, and the options dialog on in-memory settings. The store tests write, read back and then
 * list the folder, so a failed or finished write is judged by what is on disk. The dialog tests
 * answer through a callback and read the settings afterwards.
 */
#include "headless/HeadlessSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/Exception.h"
#include "support/FakeSettingsPlatform.h"

namespace {

namespace fs = std::filesystem;

// Turns slashes into backslashes, so "/tmp/a" becomes "\tmp\a". Each byte is widened by itself, so
// only ASCII paths keep their characters.
std::u16string WindowsPath(const fs::path& path) {
  std::u16string text;
  for (char c : path.string()) text += c == '/' ? u'\\' : char16_t(c);
  return text;
}

class HeadlessFileStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() / ("pictavo-settings-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run under the same process id would otherwise add entries to the
    // listing.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::u16string Path() { return SettingsPathFor(WindowsPath(folder)); }
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path folder;
  HeadlessFileStore store;
};

TEST_F(HeadlessFileStoreTest, WritesReplacesAndLeavesNoTemporaryFile) {
  EXPECT_EQ(store.ReadAll(Path()), std::nullopt);
  // The length is given because a plain literal would end at the NUL: 5 + 1 + 5 = 11 bytes.
  store.WriteAllAtomic(Path(), std::string("first\0bytes", 11));
  EXPECT_EQ(store.ReadAll(Path()), std::string("first\0bytes", 11));
  store.WriteAllAtomic(Path(), "second");
  EXPECT_EQ(store.ReadAll(Path()), "second");
  EXPECT_EQ(Entries(), std::vector<std::string>{"Pictavo.ini"});
}

TEST_F(HeadlessFileStoreTest, FailedReplaceKeepsTheOldFile) {
  store.WriteAllAtomic(Path(), "old");
  // A directory where the temporary file would have to replace: rename fails.
  const std::u16string blocked = WindowsPath(folder / "blocked");
  fs::create_directories(folder / "blocked" / "inside");
  EXPECT_THROW(store.WriteAllAtomic(blocked, "new"), Exception);
  EXPECT_THROW(store.WriteAllAtomic(WindowsPath(folder / "missing" / "Pictavo.ini"), "new"), Exception);
  EXPECT_EQ(store.ReadAll(Path()), "old");
  std::vector<std::string> entries = Entries();
  // A directory iterator gives no fixed order. After sorting, the capital P comes before the small
  // b.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Pictavo.ini", "blocked"})) << "no temporary file left behind";
}

TEST_F(HeadlessFileStoreTest, UnreadableFileThrows) {
  // A folder under the file's name cannot be read as a file.
  fs::create_directories(folder / "Pictavo.ini");
  EXPECT_THROW(store.ReadAll(Path()), Exception);
}

TEST(HeadlessAnsiCodePage, IsWindows1251) {
  HeadlessAnsiCodePage cp;
  const std::u16string text = u"Az Яя Ёё Ђ €№\u00A0\u0098";
  const std::string bytes = "Az \xDF\xFF \xA8\xB8 \x80 \x88\xB9\xA0\x98";
  EXPECT_EQ(cp.ToAnsi(text), bytes);
  EXPECT_EQ(cp.FromAnsi(bytes), text);
  // One character without a place in the code page fails the whole text, with no replacement put
  // in.
  EXPECT_EQ(cp.ToAnsi(u"Zoë"), std::nullopt);
  EXPECT_EQ(cp.ToAnsi(u"Ω"), std::nullopt);
}

class HeadlessOptionsDialogTest : public testing::Test {
 protected:
  MemoryFileStore files;
  Latin1CodePage ansi;
  // Declared last because its initialiser uses the two members above, and members are built in
  // declaration order.
  SettingsFile settings{u"C:\\p\\Pictavo.ini", files, ansi};
};

TEST_F(HeadlessOptionsDialogTest, OkStoresTrimmedTextsAndCancelNothing) {
  std::u16string shownChannel;
  HeadlessOptionsDialogView ok([&](const TfrmOptions& shown, HeadlessOptionsDialogView::Session& session) {
    shownChannel = shown.eChannel.Text;
    session.channel = u"  #art\t";
    session.result = platform::ModalResult::OK;
  });
  ShowOptionsDialog(settings, ok);
  EXPECT_EQ(shownChannel, u"pictavo");
  EXPECT_EQ(settings.ReadString(u"GeneralSettings", u"PaintChannel", u""), u"#art");
  EXPECT_EQ(settings.ReadString(u"GeneralSettings", u"PaintPrompterName", u""), u"VozevAzu");

  HeadlessOptionsDialogView cancel([&](const TfrmOptions& shown, HeadlessOptionsDialogView::Session& session) {
    shownChannel = shown.eChannel.Text;
    // The result is left as it came, which counts as cancelling, so the typed channel is dropped.
    session.channel = u"#other";
  });
  ShowOptionsDialog(settings, cancel);
  EXPECT_EQ(shownChannel, u"#art");
  EXPECT_EQ(cancel.ShownCount(), 1);
  EXPECT_EQ(settings.ReadString(u"GeneralSettings", u"PaintChannel", u""), u"#art");
}

}  // namespace
