// The settings file written while the file system fails: the old file stays whole, each
// failure is reported once, and what the boards saved stays in memory for the next write.
#ifndef PICTAVO_WIN32

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "engine/Exception.h"
#include "headless/HeadlessAboutDialogView.h"
#include "headless/HeadlessBoardWindows.h"
#include "headless/HeadlessMessageBoxes.h"
#include "headless/HeadlessSettings.h"
#include "headless/HeadlessThreadHooks.h"
#include "headless/HeadlessTimers.h"
#include "headless/HeadlessWindows.h"
#include "shell/Plugin.h"
#include "support/FakeSettingsPlatform.h"

namespace {

const std::u16string kPath = u"C:\\p\\Pictavo.ini";
// The tests compare the store with this text byte for byte after a failed write, and its PenSize
// of 3 differs from the 7 set later.
const std::string kOldFile = "[GeneralSettings]\r\nPaintChannel=pictavo\r\n[pictavo]\r\nPenSize=3\r\n";

// A file system whose writes fail as long as `fault` names a failure.
struct FaultyFiles : MemoryFileStore {
  std::u16string fault;
  // Counts failed writes too, since it goes up before the throw.
  int attempts = 0;
  void WriteAllAtomic(const std::u16string& path, std::string_view bytes) override {
    ++attempts;
    // Throws before the base class is reached, so the stored bytes stay as they were; the text
    // becomes, for example, "disk full: C:\p\Pictavo.ini".
    if (!fault.empty()) throw Exception(fault + u": " + path);
    MemoryFileStore::WriteAllAtomic(path, bytes);
  }
};

class SettingsWriteFaults : public testing::TestWithParam<const char16_t*> {
 protected:
  // The host's answers, the chat windows and the old file must be in place before PluginStart. The
  // events then give the plugin two boards, whose settings sections are "pictavo" and "&bob". No
  // fault is set yet, so starting up can't fail on a write.
  SettingsWriteFaults() {
    host.answers[HostQuery::SettingsFolder] = u"C:\\p";
    host.answers[HostQuery::OwnUserName] = u"alice";
    const platform::WindowHandle main = windows.Create(u"TfChatClient", 0, {0, 0, 800, 600});
    windows.Create(u"TPanel", main, {0, 40, 800, 600});
    files.files[kPath] = kOldFile;
    EXPECT_EQ(plugin.PluginStart(7, &FakeHost::Process, &FakeHost::GetData), 1);
    Event(30, HostBytes({u"pictavo"}));
    Event(10, HostBytes({u"bob", u"", 0, 0, u"[url=CLBRD]paint[/url]"}));
  }
  // Covers a test that a fatal assertion ends early; otherwise the test has already stopped the
  // plugin and this is a second stop.
  ~SettingsWriteFaults() override { plugin.PluginStop(); }
  void Event(std::int32_t code, const std::vector<std::uint8_t>& bytes) {
    plugin.PluginProcess(code, bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  std::size_t Reports() { return host.RequestsOf(100).size(); }

  FakeHost host;
  HeadlessWindows windows;
  HeadlessMessageBoxes messages;
  HeadlessThreadHooks hooks;
  FaultyFiles files;
  Latin1CodePage ansi;
  HeadlessOptionsDialogView optionsView;
  HeadlessAboutDialogView aboutView;
  HeadlessBoardWindows boardWindows{windows};
  HeadlessTimers timers;
  PluginPlatform platform{windows, messages, hooks, files, ansi, optionsView, aboutView, boardWindows, timers};
  // Declared last, so it is built after the fakes that platform refers to and destroyed before
  // them.
  Plugin plugin{platform};
};

INSTANTIATE_TEST_SUITE_P(Faults, SettingsWriteFaults,
                         testing::Values(u"disk full", u"rename failed", u"folder is read-only"));

TEST_P(SettingsWriteFaults, AClosedBoardsSaveFailsOnceAndIsWrittenLater) {
  files.fault = GetParam();
  plugin.BoardList()->At(0).Form().sTBPenSize.SetPosition(7);
  Event(31, HostBytes({u"pictavo"}));
  ASSERT_EQ(Reports(), 1u);
  EXPECT_EQ(files.files[kPath], kOldFile);

  // The fault has to go before the stop, whose write then carries both the 7 kept from the failed
  // save and the section of the board still open.
  files.fault.clear();
  plugin.PluginStop();
  EXPECT_TRUE(messages.shown.empty());
  // A fresh SettingsFile reads the stored bytes, not what the plugin holds in memory.
  SettingsFile written(kPath, files, ansi);
  EXPECT_EQ(written.ReadInteger(u"pictavo", u"PenSize", 0), 7) << "the failed save was kept in memory";
  EXPECT_TRUE(written.SectionExists(u"&bob"));
  EXPECT_EQ(Reports(), 1u);
}

TEST_P(SettingsWriteFaults, StoppingWithBoardsReportsTheFailureOnce) {
  files.fault = GetParam();
  plugin.PluginStop();
  EXPECT_EQ(files.attempts, 1) << "the boards save into memory, the stop writes once";
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], u"PluginStop() " + std::u16string(GetParam()) + u": " + kPath);
  // A failure while stopping shows up in a message box and not as a request to the host, unlike
  // the closed board's failure in the test above.
  EXPECT_EQ(Reports(), 0u);
  EXPECT_EQ(files.files[kPath], kOldFile);
}

}  // namespace

#endif
