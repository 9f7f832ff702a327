// The lifecycle against the headless platform, which exists in the native build only.
#ifndef PICTAVO_WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "FakeHost.h"
#include "HeadlessPlatform.h"
#include "dialogs/SettingsFile.h"
#include "engine/ErrorReport.h"
#include "engine/Exception.h"
#include "shell/Plugin.h"

namespace {

namespace fs = std::filesystem;

// The message of the exception f throws.
template <class F>
std::u16string FailureOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  // Reached only when f returns normally; the test is marked failed here, since the empty string
  // returned next might happen to match.
  ADD_FAILURE() << "no exception";
  return {};
}

// Gives each test its own settings folder, a fake host and a plug-in that is not started yet. The
// destructor body removes the folder first, then the members go in reverse order, so the plug-in
// is destroyed before the host, and the headless platform, being a base class, outlives both.
class PluginLifecycle : public testing::Test, protected HeadlessPlatform {
 protected:
  PluginLifecycle() {
    char name[] = "/tmp/pictavo-lifecycle-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable array and not a string
    // literal.
    folder = mkdtemp(name);
    host.answers[HostQuery::SettingsFolder] = std::u16string(folder.begin(), folder.end());
    // The plug-in joins with a backslash while the tests look for the file with a slash; in the
    // headless file store both reach the same file.
    settingsPath = host.answers[HostQuery::SettingsFolder] + u"\\Pictavo.ini";
    host.answers[HostQuery::OwnUserName] = u"Пётр";
    host.answers[HostQuery::ActiveKey] = u"pictavo";
    // Another client process's main window comes first in the system's order.
    foreignMain = windows.CreateInOtherProcess(u"TfChatClient");
    main = windows.Create(u"TfChatClient", 0, {100, 100, 900, 700});
    windows.Create(u"TToolBar", main);
    // Start has to settle on this panel, the one holding the chat views, and not on the TPanel
    // made after it.
    panel = windows.Create(u"TPanel", main, {0, 40, 800, 600});
    windows.Create(u"TPanel", main);
    // Hidden and created before the visible view, so a lookup that ignored visibility could take
    // the wrong one.
    hiddenChat = windows.Create(u"TRichView", panel, {}, false);
    chat = windows.Create(u"TRichView", panel, {0, 0, 800, 560});
  }

  ~PluginLifecycle() override { fs::remove_all(folder); }

  bool SettingsWritten() const { return fs::exists(folder + "/Pictavo.ini"); }
  std::int32_t Start() { return plugin.PluginStart(7, &FakeHost::Process, &FakeHost::GetData); }
  void Event(std::int32_t code, const std::vector<std::uint8_t>& bytes) {
    plugin.PluginProcess(code, bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  std::vector<std::int32_t> QueriedCodes() const {
    std::vector<std::int32_t> codes;
    for (const auto& q : host.queries)
      if (q.probe) codes.push_back(q.code);
    return codes;
  }

  std::string folder;
  std::u16string settingsPath;
  FakeHost host;
  Plugin plugin{platform};
  platform::WindowHandle foreignMain = 0, main = 0, panel = 0, hiddenChat = 0, chat = 0;
};

TEST_F(PluginLifecycle, StartFindsOwnWindowsHooksAndAsksTheHost) {
  // Written before the start, so reading art back shows that the start loaded the file; the
  // default passed below is empty.
  files.WriteAllAtomic(settingsPath, "[GeneralSettings]\r\nPaintChannel=art\r\n");
  ASSERT_EQ(Start(), 1);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(plugin.PluginId(), 7);
  ASSERT_NE(plugin.SettingsFile(), nullptr);
  EXPECT_EQ(plugin.SettingsFile()->FileName(), settingsPath);
  EXPECT_EQ(plugin.SettingsFile()->ReadString(u"GeneralSettings", u"PaintChannel", u""), u"art");
  EXPECT_EQ(plugin.HostMainWindow(), main);
  EXPECT_EQ(plugin.HostPanel(), panel);
  EXPECT_EQ(hooks.installed, (std::set<platform::HookHandle>{plugin.CallWndHook(), plugin.GetMessageHook()}));
  // Needed beside the set comparison: two equal handles would collapse into one set element and
  // still match a single installed hook.
  EXPECT_NE(plugin.CallWndHook(), plugin.GetMessageHook());
  ASSERT_NE(plugin.BoardList(), nullptr);
  EXPECT_TRUE(plugin.BoardList()->Empty());
  EXPECT_EQ(plugin.OwnUserName(), u"Пётр");
  EXPECT_EQ(plugin.ActiveKey(), u"pictavo");
  EXPECT_EQ(plugin.ActiveChatWindow(), chat);
  EXPECT_EQ(QueriedCodes(), (std::vector<std::int32_t>{2010, 12, 14}));
  EXPECT_EQ(plugin.dmCommonGraphics(), nullptr);
}

TEST_F(PluginLifecycle, StartWithoutOwnMainWindowFailsWithCode1AndStopStillWritesSettings) {
  // The other process's window of the same class remains, so this also shows that a class match
  // alone is not accepted.
  windows.Destroy(main);
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(messages.shown, (std::vector<std::u16string>{u"Ошибка запуска плагина Pictavo код 1"}));
  EXPECT_EQ(plugin.HostMainWindow(), 0u);
  EXPECT_TRUE(hooks.installed.empty());
  EXPECT_EQ(plugin.BoardList(), nullptr);
  // The settings are loaded before the window is looked for and survive the failure, which is why
  // the stop below has something to write.
  ASSERT_NE(plugin.SettingsFile(), nullptr);

  plugin.PluginStop();
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(SettingsWritten());
  EXPECT_EQ(plugin.SettingsFile(), nullptr);
}

TEST_F(PluginLifecycle, SecondStartFailsWithCode2AndKeepsTheRunningState) {
  ASSERT_EQ(Start(), 1);
  ::SettingsFile* settings = plugin.SettingsFile();
  // This value exists in memory only. Finding it again after the refused start, in the same
  // object, shows that the settings were neither reloaded nor replaced.
  settings->WriteString(u"GeneralSettings", u"PaintChannel", u"unsaved");
  const auto hooksBefore = hooks.installed;

  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(messages.shown, (std::vector<std::u16string>{u"Ошибка запуска плагина Pictavo код 2"}));
  EXPECT_EQ(hooks.installed, hooksBefore);
  EXPECT_EQ(plugin.SettingsFile(), settings);
  EXPECT_EQ(settings->ReadString(u"GeneralSettings", u"PaintChannel", u""), u"unsaved");
}

TEST_F(PluginLifecycle, StartFailsWithCode3WhileTheSecondHookIsStillHeld) {
  ASSERT_EQ(Start(), 1);
  const platform::HookHandle held = plugin.GetMessageHook();
  // A stuck hook cannot be removed, so the stop clears the first handle but keeps this one. The
  // next start then gets past the first hook and fails at the second with code 3.
  hooks.stuck.insert(held);
  plugin.PluginStop();
  EXPECT_EQ(plugin.CallWndHook(), 0u);
  EXPECT_EQ(plugin.GetMessageHook(), held);

  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(messages.shown, (std::vector<std::u16string>{u"Ошибка запуска плагина Pictavo код 3"}));
  EXPECT_NE(plugin.CallWndHook(), 0u);  // the first hook of this start is kept until stop
  EXPECT_EQ(plugin.BoardList(), nullptr);

  hooks.stuck.clear();
  // With nothing stuck, this stop removes both the old second hook and the first hook of the
  // failed start, and only then can a start succeed again.
  plugin.PluginStop();
  EXPECT_TRUE(hooks.installed.empty());
  EXPECT_EQ(Start(), 1);
}

TEST_F(PluginLifecycle, StopRemovesHooksThenFreesBoardsInOrderThenWritesSettings) {
  ASSERT_EQ(Start(), 1);
  // Event 30 joins the paint channel, which opens its board; the private drawing in event 10 opens
  // a second one under the sender's name with an ampersand in front.
  Event(30, HostBytes({u"pictavo"}));
  Event(10, HostBytes({u"bob", u"10.0.0.2", 0, 0, u"[url=CLBRD]paint[/url]"}));
  ASSERT_EQ(plugin.BoardList()->Count(), 2u);
  std::vector<std::u16string> freed;
  // The order can only be seen from inside the stop, so the checks run as each board is destroyed:
  // hooks already gone, settings still there.
  boardWindows.onDestroy = [&](const std::u16string& key) {
    EXPECT_TRUE(hooks.installed.empty()) << "board " << std::string(key.begin(), key.end());
    EXPECT_NE(plugin.SettingsFile(), nullptr);  // boards save into it
    freed.push_back(key);
  };
  plugin.PluginStop();
  EXPECT_EQ(freed, (std::vector<std::u16string>{u"pictavo", u"&bob"}));
  EXPECT_TRUE(SettingsWritten());
  EXPECT_EQ(plugin.dmCommonGraphics(), nullptr);
  EXPECT_EQ(plugin.BoardList(), nullptr);
  EXPECT_EQ(plugin.SettingsFile(), nullptr);
  EXPECT_EQ(plugin.CallWndHook(), 0u);
  EXPECT_EQ(plugin.GetMessageHook(), 0u);
  EXPECT_EQ(plugin.HostMainWindow(), 0u);
  EXPECT_EQ(plugin.HostPanel(), 0u);
  EXPECT_EQ(plugin.OwnUserName(), u"");
  EXPECT_EQ(plugin.ActiveKey(), u"");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PluginLifecycle, FailuresAtStartAndStopAreShownWithTheirRoutine) {
  fs::create_directory(folder + "/Pictavo.ini");  // there, but not readable as a file
  EXPECT_EQ(Start(), 0);
  // The expected text comes from making the store fail in the same way, so the test does not
  // depend on the system's wording.
  EXPECT_EQ(messages.shown,
            (std::vector<std::u16string>{u"PluginStart() " + FailureOf([&] { files.ReadAll(settingsPath); })}));

  fs::remove(folder + "/Pictavo.ini");
  messages.shown.clear();
  ASSERT_EQ(Start(), 1);
  // Without its folder the settings file cannot be written, so the stop fails at that step and
  // shows the message instead of letting the exception out.
  fs::remove_all(folder);
  plugin.PluginStop();
  ASSERT_EQ(messages.shown.size(), 1u);
  // The store's message names a temporary file of its own: compare up to it.
  const std::u16string expected = u"PluginStop() " + FailureOf([&] { files.WriteAllAtomic(settingsPath, ""); });
  // If the message has no .tmp, find gives npos and substr keeps the whole text, so the comparison
  // still holds.
  EXPECT_EQ(messages.shown[0].substr(0, expected.find(u".tmp")), expected.substr(0, expected.find(u".tmp")));
  EXPECT_NE(plugin.SettingsFile(), nullptr);  // the steps after the failure are skipped
}

TEST_F(PluginLifecycle, OptionsNeedAStartedPlugin) {
  plugin.PluginShowOptions();
  EXPECT_EQ(messages.shown, (std::vector<std::u16string>{u"Для редактирования настроек требуется запуск плагина"}));
  EXPECT_EQ(optionsView.ShownCount(), 0);

  messages.shown.clear();
  ASSERT_EQ(Start(), 1);
  plugin.PluginShowOptions();
  EXPECT_EQ(optionsView.ShownCount(), 1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PluginLifecycle, AboutNeedsNoStartAndAsksNothingOfTheHost) {
  plugin.PluginShowAbout();
  EXPECT_EQ(aboutView.shown, 1);
  ASSERT_EQ(Start(), 1);
  // Counted after the start, because the start itself queries the host.
  const std::size_t requests = host.requests.size(), queries = host.queries.size();
  plugin.PluginShowAbout();
  EXPECT_EQ(aboutView.shown, 2);
  plugin.PluginStop();
  plugin.PluginShowAbout();
  EXPECT_EQ(aboutView.shown, 3);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(host.requests.size(), requests);
  EXPECT_EQ(host.queries.size(), queries);
}

TEST_F(PluginLifecycle, ReportsReachTheHostFromStartOn) {
  // The free function has no sink until a plug-in has started, so this report is dropped and not
  // kept for later delivery.
  ReportError(u"before", u"x()");
  EXPECT_TRUE(host.requests.empty());
  ASSERT_EQ(Start(), 1);
  ReportError(u"Out of memory", u"TfmPictavo.SetPen()");
  ASSERT_EQ(host.RequestsOf(100).size(), 1u);
  EXPECT_EQ(host.RequestsOf(100)[0].bytes, HostBytes({2, 0, 0, u"Pictavo TfmPictavo.SetPen(): Out of memory"}));
  EXPECT_EQ(host.RequestsOf(100)[0].pluginId, 7);
}

TEST_F(PluginLifecycle, DestroyedWhileStartedLeavesNoHooksAndNoSink) {
  {
    // A second plug-in is used because its destructor must run inside the test. It has to take
    // back both the hooks and the report sink, or the report below would go to an object that is
    // gone.
    Plugin unloaded(platform);
    ASSERT_EQ(unloaded.PluginStart(7, &FakeHost::Process, &FakeHost::GetData), 1);
    EXPECT_EQ(hooks.installed.size(), 2u);
  }
  EXPECT_TRUE(hooks.installed.empty());
  ReportError(u"late", u"x()");
  EXPECT_TRUE(host.requests.empty());
}

TEST_F(PluginLifecycle, HostPanelSizeIsTheWindowRectangleOrNothing) {
  // Starting from -1 shows that the call writes zeros itself and does not just leave the arguments
  // alone.
  std::int32_t width = -1, height = -1;
  plugin.HostPanelSize(width, height);
  EXPECT_EQ(std::pair(width, height), std::pair(0, 0));
  ASSERT_EQ(Start(), 1);
  plugin.HostPanelSize(width, height);
  // The panel's rectangle is 0, 40, 800, 600, so the height is 600 - 40 = 560.
  EXPECT_EQ(std::pair(width, height), std::pair(800, 560));
  windows.Destroy(panel);
  plugin.HostPanelSize(width, height);
  EXPECT_EQ(std::pair(width, height), std::pair(0, 0));
}

TEST_F(PluginLifecycle, UserNameAndTabEvents) {
  ASSERT_EQ(Start(), 1);
  // The host's answer changes first: state 1 must leave the old name in place, while state 2 makes
  // the plug-in ask again.
  host.answers[HostQuery::OwnUserName] = u"Анна";
  Event(3, HostBytes({1}));
  EXPECT_EQ(plugin.OwnUserName(), u"Пётр");
  Event(3, HostBytes({2}));
  EXPECT_EQ(plugin.OwnUserName(), u"Анна");

  // The host would still answer with the previous name, so the new one can only have come from the
  // event's fourth field.
  Event(7, HostBytes({u"", u"", 0, u"Вася"}));
  EXPECT_EQ(plugin.OwnUserName(), u"Вася");

  const auto queries = host.queries.size();
  // Swapping the visible view before event 9 shows that the chat window is looked up anew on a tab
  // change.
  windows.ShowWindow(chat, false);
  windows.ShowWindow(hiddenChat, true);
  Event(9, HostBytes({u"&Анна"}));
  EXPECT_EQ(plugin.ActiveKey(), u"&Анна");
  EXPECT_EQ(plugin.ActiveChatWindow(), hiddenChat);
  EXPECT_EQ(host.queries.size(), queries);  // the key came with the event
}

TEST_F(PluginLifecycle, ShortNegativeAndUnknownEventsChangeNothing) {
  ASSERT_EQ(Start(), 1);
  const auto queries = host.queries.size();
  struct Case {
    std::int32_t code;
    std::vector<std::uint8_t> bytes;
    // For event 5 the whole buffer is 42 bytes and the channel's string fills bytes 14 to 31;
    // taking off 14 leaves 28, five of its seven letters.
    std::size_t cut;  // bytes taken off the end
  } cases[] = {
      {3, HostBytes({2}), 1},
      {7, HostBytes({u"", u"", 0, u"abc"}), 1},
      {7, HostBytes({u"", u"", 0, -1}), 0},
      {9, HostBytes({u"ab"}), 2},
      {9, {}, 0},
      {5, HostBytes({u"a", u"", 0, u"pictavo", 0, u"t"}), 14},  // ends inside the channel
      {10, HostBytes({u"a", -1}), 0},
      {30, HostBytes({-5}), 0},
      {31, HostBytes({u"pictavo"}), 3},
      {4, HostBytes({u"x"}), 0},
  };
  for (Case& c : cases) {
    c.bytes.resize(c.bytes.size() - c.cut);
    Event(c.code, c.bytes);
  }
  plugin.PluginProcess(7, nullptr, 100);
  // The temporary vector lives until the call returns, so the pointer is valid and only the
  // negative size is at fault.
  plugin.PluginProcess(9, HostBytes({u"x"}).data(), -8);
  EXPECT_EQ(plugin.OwnUserName(), u"Пётр");
  EXPECT_EQ(plugin.ActiveKey(), u"pictavo");
  // A shortened event 3 taken as state 2 would have queried the name again; the empty request list
  // shows that bad events are dropped without an error report.
  EXPECT_EQ(host.queries.size(), queries);
  EXPECT_TRUE(host.requests.empty());
}

TEST_F(PluginLifecycle, EventsAndStopBeforeStartDoNothing) {
  Event(7, HostBytes({u"", u"", 0, u"Вася"}));
  Event(3, HostBytes({2}));
  EXPECT_EQ(plugin.OwnUserName(), u"");
  EXPECT_TRUE(host.queries.empty());
  // Nothing was loaded, so the stop has no settings to write and must not leave a file behind.
  plugin.PluginStop();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(SettingsWritten());
}

}  // namespace

#endif
