// The board registry and the routing of host events to boards, against the headless
// platform, which exists in the native build only.
#ifndef PICTAVO_WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "FakeHost.h"
#include "HeadlessPlatform.h"
#include "board/BoardChoosers.h"
#include "board/ImageChooserLayout.h"
#include "dialogs/SettingsFile.h"
#include "headless/HeadlessSettings.h"
#include "shell/PaintMenuItem.h"
#include "shell/Plugin.h"
#include "shell/RelaySender.h"
#include "support/HostileTranscript.h"

namespace {

namespace fs = std::filesystem;

// The worked pencil stroke: a black line from (10, 20) to (40, 20).
const char16_t kDrawing[] = u"[url=PFF00000005АКАФБИАФ]paint[/url]";

// A host with a panel of tabs, one chat view each, only the active one visible; the
// plug-in started in it, signed in as alice.
class Registry : public testing::Test, protected HeadlessPlatform {
 protected:
  Registry() {
    char name[] = "/tmp/pictavo-registry-XXXXXX";
    folder = mkdtemp(name);
    host.answers[HostQuery::SettingsFolder] = std::u16string(folder.begin(), folder.end());
    host.answers[HostQuery::OwnUserName] = u"alice";
    main = windows.Create(u"TfChatClient", 0, {0, 0, 800, 600});
    panel = windows.Create(u"TPanel", main, {0, 40, 800, 600});
  }
  ~Registry() override {
    plugin.PluginStop();
    fs::remove_all(folder);
  }

  void Start(const std::string& generalSettings = "") {
    if (!generalSettings.empty()) std::ofstream(folder + "/Pictavo.ini") << "[GeneralSettings]\r\n" << generalSettings;
    ASSERT_EQ(plugin.PluginStart(7, &FakeHost::Process, &FakeHost::GetData), 1);
  }
  void Event(std::int32_t code, const std::vector<std::uint8_t>& bytes) {
    plugin.PluginProcess(code, bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  // The tab's chat view, made on first use (hidden).
  platform::WindowHandle View(const std::u16string& key) {
    if (!views.contains(key)) views[key] = windows.Create(u"TRichView", panel, {0, 0, 800, 560}, false);
    return views[key];
  }
  // The tab comes on screen, as the host shows it: event 9.
  void ShowTab(const std::u16string& key) {
    for (auto& [k, view] : views) windows.ShowWindow(view, false);
    windows.ShowWindow(View(key), true);
    host.answers[HostQuery::ActiveKey] = key;
    Event(9, HostBytes({key.c_str()}));
  }
  void Join(const std::u16string& channel) {
    ShowTab(channel);
    Event(30, HostBytes({channel.c_str()}));
  }
  void ChannelMsg(const char16_t* channel, const char16_t* sender, const char16_t* text, std::int32_t kind = 0) {
    Event(5, kind == 0 ? HostBytes({sender, u"", 0, channel, kind, text}) : HostBytes({sender, u"", 0, channel, kind}));
  }
  void PrivateMsg(const char16_t* sender, const char16_t* address, const char16_t* text, std::int32_t kind = 0) {
    Event(10, kind == 0 ? HostBytes({sender, address, 0, kind, text}) : HostBytes({sender, address, 0, kind}));
  }

  TfmPictavo* Board(const std::u16string& key) {
    ListedBoard* board = plugin.FindBoard(key);
    return board != nullptr ? &board->Form() : nullptr;
  }
  std::int32_t Drawn(const std::u16string& key) {
    TfmPictavo* board = Board(key);
    return board != nullptr ? board->UndoCount() : -1;
  }
  std::vector<std::u16string> Keys() {
    std::vector<std::u16string> keys;
    for (std::size_t i = 0; i < plugin.BoardList()->Count(); ++i)
      keys.push_back(plugin.BoardList()->At(i).Form().BoardKey);
    return keys;
  }
  std::vector<std::vector<std::uint8_t>> Requests(std::int32_t code) {
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const auto& r : host.RequestsOf(code)) bytes.push_back(r.bytes);
    return bytes;
  }
  // The in-memory window of a board, as its window's Sync left it.
  const HeadlessWindows::Window& BoardWindow(std::size_t index) {
    return windows.Get(windows.ChildWindows(panel, HeadlessBoardWindows::ClassName).at(index));
  }
  std::string SettingsText() {
    std::stringstream s;
    s << std::ifstream(folder + "/Pictavo.ini").rdbuf();
    return s.str();
  }

  std::string folder;
  FakeHost host;
  Plugin plugin{platform};
  platform::WindowHandle main = 0, panel = 0;
  std::map<std::u16string, platform::WindowHandle> views;
};

TEST_F(Registry, JoiningThePaintChannelOpensOneBoardDockedAboveItsChatView) {
  Start();
  Join(u"Pictavo");  // the channel compare is exact
  Join(u"news");
  EXPECT_TRUE(plugin.BoardList()->Empty());
  EXPECT_EQ(plugin.dmCommonGraphics(), nullptr);

  Join(u"pictavo");
  Join(u"pictavo");
  ASSERT_EQ(Keys(), (std::vector<std::u16string>{u"pictavo"}));
  EXPECT_NE(plugin.dmCommonGraphics(), nullptr);
  TfmPictavo& board = *Board(u"pictavo");
  EXPECT_EQ(board.ChatWindow, View(u"pictavo"));
  EXPECT_TRUE(board.Visible);
  // Panel 800 x 560, the chat text keeps its default 50 pixels below the board.
  EXPECT_EQ(board.BoundsRect(), (TRect{0, 0, 800, 510}));
  EXPECT_EQ(windows.Get(View(u"pictavo")).bounds, (TRect{0, 510, 800, 560}));
  EXPECT_TRUE(BoardWindow(0).visible);
  EXPECT_EQ(BoardWindow(0).bounds, (TRect{0, 0, 800, 510}));
}

TEST_F(Registry, ChannelMessagesReachTheBoardUnlessTheyAreTheOwnOrNotPlain) {
  Start();
  Join(u"pictavo");
  Join(u"news");
  struct Case {
    const char16_t* channel;
    const char16_t* sender;
    std::int32_t kind;
    std::int32_t drawn;  // the board's undo balance afterwards
  } cases[] = {
      {u"pictavo", u"alice", 0, 0},  // the own drawings were drawn when made
      {u"pictavo", u"Alice", 0, 1},  // the own-name compare is exact
      {u"pictavo", u"bob", 3, 1},    // not a plain message
      {u"news", u"bob", 0, 1},       // a channel without a board
      {u"pictavo", u"bob", 0, 2},
  };
  for (const Case& c : cases) {
    ChannelMsg(c.channel, c.sender, kDrawing, c.kind);
    EXPECT_EQ(Drawn(u"pictavo"), c.drawn) << std::string(c.sender, c.sender + 3) << " " << c.kind;
  }
  ChannelMsg(u"pictavo", u"bob", u"hello");
  EXPECT_EQ(Drawn(u"pictavo"), 2);
  EXPECT_EQ(Keys(), (std::vector<std::u16string>{u"pictavo"}));
  EXPECT_TRUE(host.RequestsOf(100).empty());
  // The picture changed: the windows were asked to show it again.
  EXPECT_GT(boardWindows.pictureRepaints, 0);
}

TEST_F(Registry, TheEchoOfTheOwnPostConfirmsItOnTheBoard) {
  Start();
  Join(u"pictavo");
  ChannelMsg(u"pictavo", u"bob", kDrawing);
  TfmPictavo& board = *Board(u"pictavo");
  const std::u16string posted = u"[url=UNDO\t" + TStateCheck{1, board.ShownStateHash()}.Element() + u"]paint[/url]";
  board.Undo(true);
  ASSERT_EQ(Requests(50), (std::vector<std::vector<std::uint8_t>>{HostBytes({u"pictavo", 0, posted.c_str()})}));
  EXPECT_EQ(board.UnconfirmedPosts(), 1u);
  ChannelMsg(u"pictavo", u"Alice", u"[url=UNDO]paint[/url]");  // someone else's undo
  ChannelMsg(u"pictavo", u"alice", u"[url=REDO]paint[/url]");  // not what was posted
  EXPECT_EQ(board.UnconfirmedPosts(), 1u);
  ChannelMsg(u"pictavo", u"alice", posted.c_str());
  EXPECT_EQ(board.UnconfirmedPosts(), 0u);
  // The other undo came first: the own one found nothing left to take back.
  EXPECT_EQ(Drawn(u"pictavo"), 0);
  EXPECT_EQ(board.lRedo().size(), 1u);
}

TEST_F(Registry, ABoardOutOfStepAsksTheRelayBotForTheHistoryOnce) {
  Start();
  Join(u"pictavo");
  // bob had five drawing messages more on his board than this one ever got.
  for (int i = 0; i < 2; ++i) ChannelMsg(u"pictavo", u"bob", u"[url=PFF00000005АКАФБИАФ\tK00000005]paint[/url]");
  EXPECT_TRUE(Board(u"pictavo")->OutOfStep());
  EXPECT_EQ(Requests(63), (std::vector<std::vector<std::uint8_t>>{HostBytes({u"VozevAzu", 0, u"PICTAVO RESEND"})}));
  PrivateMsg(u"VozevAzu", u"", u"[url=KBLANK\tPFF00000005АКАФБИАФ]paint[/url]");
  EXPECT_FALSE(Board(u"pictavo")->OutOfStep());
  EXPECT_EQ(Drawn(u"pictavo"), 1);
}

TEST_F(Registry, APrivateDrawingFromANewUserOpensAHiddenBoardThatShowsWithItsTab) {
  Start();
  Join(u"pictavo");
  PrivateMsg(u"bob", u"10.0.0.2", u"hello");     // no drawing: no board
  PrivateMsg(u"bob", u"10.0.0.2", kDrawing, 4);  // not plain: no board
  EXPECT_EQ(Keys(), (std::vector<std::u16string>{u"pictavo"}));
  PrivateMsg(u"bob", u"10.0.0.2", kDrawing);
  PrivateMsg(u"bob", u"10.0.0.2", kDrawing);
  ASSERT_EQ(Keys(), (std::vector<std::u16string>{u"pictavo", u"&bob"}));
  EXPECT_EQ(Drawn(u"&bob"), 2);
  EXPECT_EQ(Drawn(u"pictavo"), 0);
  TfmPictavo& bob = *Board(u"&bob");
  EXPECT_FALSE(bob.Visible);
  EXPECT_EQ(bob.ChatWindow, 0u);
  EXPECT_FALSE(BoardWindow(1).visible);

  // Its tab comes on screen: the channel's board hides, bob's docks over bob's chat view.
  ShowTab(u"&bob");
  EXPECT_FALSE(Board(u"pictavo")->Visible);
  EXPECT_FALSE(BoardWindow(0).visible);
  EXPECT_TRUE(bob.Visible);
  EXPECT_TRUE(BoardWindow(1).visible);
  EXPECT_EQ(bob.ChatWindow, View(u"&bob"));
  EXPECT_EQ(windows.Get(View(u"&bob")).bounds, (TRect{0, 510, 800, 560}));

  // Back: the channel's board keeps the chat view it was first docked over.
  ShowTab(u"pictavo");
  EXPECT_TRUE(Board(u"pictavo")->Visible);
  EXPECT_EQ(Board(u"pictavo")->ChatWindow, View(u"pictavo"));
  EXPECT_FALSE(bob.Visible);

  // A drawing from a user whose conversation is on screen shows its board at once.
  ShowTab(u"&carol");
  PrivateMsg(u"carol", u"10.0.0.3", kDrawing);
  EXPECT_TRUE(Board(u"&carol")->Visible);
  EXPECT_EQ(Board(u"&carol")->ChatWindow, View(u"&carol"));
}

TEST_F(Registry, TheRelayBotDrawsOnThePaintChannelsBoard) {
  Start("PaintPrompterAddresses= 10.9.9.9 , ,Relay.Example \r\n");
  // No paint channel board yet: the relay drawing is dropped, but the sender is named.
  PrivateMsg(u"vozevAZU", u"10.9.9.9", kDrawing);
  EXPECT_TRUE(plugin.BoardList()->Empty());
  Join(u"pictavo");
  struct Case {
    const char16_t* sender;
    const char16_t* address;
    const char16_t* text;
    bool relay;
  } cases[] = {
      {u"VOZEVAZU", u"10.9.9.9", kDrawing, true},      // the bot's name in other letter case
      {u"VozevAzu", u"10.9.9.9", u"hello", true},      // every message of the bot is announced
      {u"mallory", u"10.9.9.9", kDrawing, true},       // a listed address
      {u"mallory", u"RELAY.example", kDrawing, true},  // addresses ignore Latin case too
      {u"VozevAzu2", u"", kDrawing, false},            // neither name nor address: a private board
      // The bot's name from an address not listed: somebody else took the nick.
      {u"VozevAzu", u"10.6.6.6", kDrawing, false},
  };
  std::vector<std::vector<std::uint8_t>> announced = {HostBytes({u"vozevAZU"})};
  for (const Case& c : cases) {
    PrivateMsg(c.sender, c.address, c.text);
    if (c.relay) announced.push_back(HostBytes({c.sender}));
  }
  PrivateMsg(u"VozevAzu", u"10.9.9.9", kDrawing, 2);  // named before its kind is looked at
  announced.push_back(HostBytes({u"VozevAzu"}));
  EXPECT_EQ(Requests(65), announced);
  EXPECT_EQ(Drawn(u"pictavo"), 3);
  EXPECT_EQ(Keys(), (std::vector<std::u16string>{u"pictavo", u"&VozevAzu2", u"&VozevAzu"}));
}

TEST_F(Registry, RelayNamesAndAddressesCompareOnlyLatinLettersWithoutCase) {
  struct Case {
    const char16_t* key;
    const char16_t* address;
    const char16_t* name;
    const char16_t* addresses;
    bool relay;
  } cases[] = {
      {u"&vozevazu", u"", u"VozevAzu", u"", true},
      {u"vozevazu", u"", u"VozevAzu", u"", false},  // a channel key names no sender
      {u"&Бот", u"", u"бот", u"", false},           // Cyrillic letters keep their case
      {u"&Бот", u"", u"Бот", u"", true},
      {u"&", u"", u"", u"", false},           // no bot name: nobody
      {u"&x", u"", u"VozevAzu", u"", false},  // no addresses: no address matches
      {u"&x", u"", u"VozevAzu", u",,", false},
      {u"&x", u"a.b", u"VozevAzu", u" c.d,A.B ", true},
      {u"&x", u"a.b ", u"VozevAzu", u"a.b", false},  // the sender's address is taken as it is
      // Once the bot's addresses are listed, its nick alone is not enough: anybody may take it.
      {u"&VozevAzu", u"e.f", u"VozevAzu", u"a.b", false},
      {u"&VozevAzu", u"a.b", u"VozevAzu", u"a.b", true},
      {u"&VozevAzu", u"e.f", u"VozevAzu", u" , ", true},  // only empty entries: none listed
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsRelaySender(c.key, c.address, c.name, c.addresses), c.relay)
        << std::u16string(c.key).size() << " " << std::u16string(c.addresses).size();
}

TEST_F(Registry, LeavingTheChannelClosesItsBoardSavesItAndFreesTheEngineWhenNoneIsLeft) {
  Start();
  Join(u"pictavo");
  Board(u"pictavo")->ChatWindowHeight = 120;
  PrivateMsg(u"bob", u"", kDrawing);
  Event(31, HostBytes({u"pictavo"}));
  EXPECT_EQ(Keys(), (std::vector<std::u16string>{u"&bob"}));
  EXPECT_NE(SettingsText().find("[pictavo]\r\nChatWindowHeight=120\r\n"), std::string::npos) << SettingsText();
  EXPECT_NE(plugin.dmCommonGraphics(), nullptr);  // bob's board still draws with it
  EXPECT_EQ(windows.ChildWindows(panel, HeadlessBoardWindows::ClassName).size(), 1u);
  // The board's end leaves its chat view where it was.
  EXPECT_EQ(windows.Get(View(u"pictavo")).bounds, (TRect{0, 510, 800, 560}));

  // Leaving a channel without a board frees the engine once no board is left.
  plugin.ChatViewDestroyed(View(u"&bob"));  // bob's board has no chat view yet
  Event(31, HostBytes({u"news"}));
  EXPECT_NE(plugin.dmCommonGraphics(), nullptr);
  ShowTab(u"&bob");
  plugin.ChatViewDestroyed(View(u"&bob"));
  EXPECT_TRUE(plugin.BoardList()->Empty());
  EXPECT_NE(SettingsText().find("[&bob]"), std::string::npos);
  EXPECT_NE(plugin.dmCommonGraphics(), nullptr);  // only leaving a channel frees it
  Event(31, HostBytes({u"news"}));
  EXPECT_EQ(plugin.dmCommonGraphics(), nullptr);

  // A board opened later makes a new engine.
  Join(u"pictavo");
  ChannelMsg(u"pictavo", u"bob", kDrawing);
  EXPECT_EQ(Drawn(u"pictavo"), 1);
}

TEST_F(Registry, AChannelNamedLikeAPrivateKeyHasABoardAndASectionOfItsOwn) {
  // A file written before: the conversation with bob's section, a channel's.
  std::ofstream(folder + "/Pictavo.ini") << "[GeneralSettings]\r\nPaintChannel=&bob\r\n"
                                         << "[&bob]\r\nPenSize=3\r\n[news]\r\nPenSize=4\r\n";
  Start();
  Join(u"&bob");  // the channel's tab, the channel's chat view on screen
  const platform::WindowHandle channelView = View(u"&bob");
  PrivateMsg(u"bob", u"", kDrawing);
  ASSERT_EQ(Keys(), (std::vector<std::u16string>{u"& &bob", u"&bob"}));
  TfmPictavo& channel = *Board(u"& &bob");
  TfmPictavo& conversation = *Board(u"&bob");
  EXPECT_EQ(conversation.sTBPenSize.Position(), 3) << "the conversation's section, as before";
  EXPECT_EQ(channel.sTBPenSize.Position(), 10) << "the channel starts from the defaults";
  EXPECT_TRUE(channel.Visible);
  EXPECT_FALSE(conversation.Visible) << "the channel's tab is on screen";
  EXPECT_EQ(conversation.ChatWindow, 0u);

  ChannelMsg(u"&bob", u"carol", kDrawing);
  EXPECT_EQ(Drawn(u"& &bob"), 1);
  EXPECT_EQ(Drawn(u"&bob"), 1);
  // Each undo goes with the state check of its board.
  const auto undo = [](TfmPictavo& b) {
    return u"[url=UNDO\t" + TStateCheck{1, b.ShownStateHash()}.Element() + u"]paint[/url]";
  };
  const std::u16string channelUndo = undo(channel), conversationUndo = undo(conversation);
  channel.Undo(true);
  conversation.Undo(true);
  EXPECT_EQ(Requests(50), (std::vector<std::vector<std::uint8_t>>{HostBytes({u"&bob", 0, channelUndo.c_str()})}));
  EXPECT_EQ(Requests(63), (std::vector<std::vector<std::uint8_t>>{HostBytes({u"bob", 0, conversationUndo.c_str()})}));
  EXPECT_EQ(plugin.PaintMenuOpening(PaintMenu::HostFirstCommand, false), Plugin::PaintMenuAction::None)
      << "the channel's chat view has its board";

  // The conversation's tab: the host names it alike, its chat view tells it apart.
  const platform::WindowHandle conversationView = windows.Create(u"TRichView", panel, {0, 0, 800, 560}, false);
  windows.ShowWindow(channelView, false);
  windows.ShowWindow(conversationView, true);
  Event(9, HostBytes({u"&bob"}));
  EXPECT_FALSE(channel.Visible);
  EXPECT_TRUE(conversation.Visible);
  EXPECT_EQ(conversation.ChatWindow, conversationView);
  windows.ShowWindow(conversationView, false);
  windows.ShowWindow(channelView, true);
  Event(9, HostBytes({u"&bob"}));
  EXPECT_TRUE(channel.Visible);
  EXPECT_FALSE(conversation.Visible);

  Event(31, HostBytes({u"&bob"}));
  EXPECT_EQ(Keys(), (std::vector<std::u16string>{u"&bob"}));
  plugin.PluginStop();
  HeadlessFileStore files;
  HeadlessAnsiCodePage ansi;
  const SettingsFile written(SettingsPathFor(std::u16string(folder.begin(), folder.end())), files, ansi);
  EXPECT_EQ(written.Sections(), (std::vector<std::u16string>{u"GeneralSettings", u"&bob", u"news", u"& &bob"}));
  EXPECT_EQ(written.ReadInteger(u"&bob", u"PenSize", 0), 3);
  EXPECT_EQ(written.ReadInteger(u"news", u"PenSize", 0), 4);
  EXPECT_EQ(written.ReadInteger(u"& &bob", u"PenSize", 0), 10);
}

TEST_F(Registry, FailuresWhileHandlingAMessageAreReportedAsTheMessageHandlers) {
  Start();
  boardWindows.failCreate = u"no window";
  PrivateMsg(u"bob", u"", kDrawing);
  Join(u"pictavo");
  EXPECT_TRUE(plugin.BoardList()->Empty());
  EXPECT_EQ(Requests(100),
            (std::vector<std::vector<std::uint8_t>>{HostBytes({2, 0, 0, u"Pictavo ppGetMessage(): no window"}),
                                                    HostBytes({2, 0, 0, u"Pictavo PluginProcess(): no window"})}));
  // The plug-in goes on: the next board opens.
  boardWindows.failCreate.clear();
  PrivateMsg(u"bob", u"", kDrawing);
  EXPECT_EQ(Drawn(u"&bob"), 1);
}

TEST_F(Registry, StoppingWithReceivedWorkWaitingDropsTheWorkAndLeavesNoTimer) {
  Start();
  Join(u"pictavo");
  const std::u16string heavy = hostile::JoinedStrokes(3000, 16);
  ChannelMsg(u"pictavo", u"bob", heavy.c_str());
  ASSERT_TRUE(Board(u"pictavo")->ReceivingPending());
  plugin.PluginStop();
  EXPECT_EQ(timers.Count(), 0u);
  timers.Advance(100);
  EXPECT_NE(SettingsText().find("[pictavo]"), std::string::npos);
}

// The process's resident memory in MB.
double ResidentMB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

TEST_F(Registry, DrawingsUnderAThousandNewNamesKeepAFewUnseenBoardsAndTheConversationsOnScreen) {
  Start();
  Join(u"pictavo");
  ShowTab(u"&bob");
  PrivateMsg(u"bob", u"10.0.0.2", kDrawing);
  PrivateMsg(u"carol", u"10.0.0.3", kDrawing);  // not looked at
  ShowTab(u"pictavo");
  const double before = ResidentMB();
  for (int i = 0; i < 1000; ++i) {
    const std::u16string name = u"stranger" + std::u16string(1, char16_t(u'A' + i % 26)) +
                                char16_t(u'0' + i / 26 % 10) + char16_t(u'a' + i / 260);
    PrivateMsg(name.c_str(), u"10.6.6.6", kDrawing);
  }
  const double grown = ResidentMB() - before;
  std::printf("resident memory grew by %.1f MB over 1,000 strangers' drawings\n", grown);
#ifndef __SANITIZE_ADDRESS__  // the sanitizer keeps freed memory in quarantine
  EXPECT_LT(grown, 200.0);
#endif
  const std::vector<std::u16string> keys = Keys();
  EXPECT_EQ(keys.size(), 2 + Plugin::MaxUnseenBoards);
  // The conversation on screen before keeps its board and drawing; carol's, never seen,
  // went with the first strangers.
  EXPECT_EQ(Drawn(u"&bob"), 1);
  EXPECT_EQ(Board(u"&carol"), nullptr);
  // The newest unseen boards are all there and show when their tab does.
  EXPECT_EQ(Drawn(keys.back()), 1);
  ShowTab(keys.back());
  EXPECT_TRUE(Board(keys.back())->Visible);
  // Boards closed to make room write no sections; the ones left write theirs at stop.
  plugin.PluginStop();
  const std::string written = SettingsText();
  EXPECT_NE(written.find("[&bob]"), std::string::npos);
  EXPECT_EQ(written.find("[&carol]"), std::string::npos);
  std::size_t strangers = 0;
  for (std::size_t at = written.find("[&stranger"); at != std::string::npos; at = written.find("[&stranger", at + 1))
    ++strangers;
  EXPECT_EQ(strangers, Plugin::MaxUnseenBoards);
}

TEST_F(Registry, AResizedChatViewReDocksItsBoard) {
  Start();
  Join(u"pictavo");
  windows.MoveWindow(panel, {0, 40, 640, 440}, true);
  windows.MoveWindow(View(u"pictavo"), {0, 0, 640, 400}, true);  // the host fits its view to the panel
  plugin.ChatViewResized(View(u"pictavo"));
  EXPECT_EQ(BoardWindow(0).bounds, (TRect{0, 0, 640, 350}));
  EXPECT_EQ(windows.Get(View(u"pictavo")).bounds, (TRect{0, 350, 640, 400}));
}

TEST_F(Registry, TheMenuItemGoesIntoTheHostMenuOfAPrivateConversationWithoutABoardOnce) {
  using Action = Plugin::PaintMenuAction;
  struct Case {
    const char* what;
    const char16_t* tab;  // on screen; bob has a board
    std::int32_t firstCommand;
    bool carriesItem;  // the item put in on an earlier showing begins the menu
    Action action;
  } cases[] = {
      {"private, no board", u"&carol", 29, false, Action::Insert},
      {"a channel", u"news", 29, false, Action::None},
      {"the paint channel", u"pictavo", 29, false, Action::None},
      {"a board open", u"&bob", 29, false, Action::None},
      {"another first item", u"&carol", 28, false, Action::None},
      {"a submenu first", u"&carol", -1, false, Action::None},
      {"shown again", u"&carol", 6284, true, Action::Enable},
      {"shown again, board open", u"&bob", 6284, true, Action::Gray},
      {"shown again in a channel", u"news", 6284, true, Action::Gray},
      {"no tab on screen", u"", 29, false, Action::None},
  };
  Start();
  Join(u"pictavo");
  PrivateMsg(u"bob", u"", kDrawing);
  for (const Case& c : cases) {
    ShowTab(c.tab);
    EXPECT_EQ(plugin.PaintMenuOpening(c.firstCommand, c.carriesItem), c.action) << c.what;
    // Measured and drawn while the menu is open, whenever the item is in it.
    EXPECT_EQ(plugin.MenuItemInserted(), c.action != Action::None) << c.what;
    plugin.PaintMenuClosed();
    EXPECT_FALSE(plugin.MenuItemInserted()) << c.what;
  }
  EXPECT_EQ(Keys(), (std::vector<std::u16string>{u"pictavo", u"&bob"}));
}

TEST_F(Registry, PickingTheMenuItemOpensThePrivateBoardOnScreenDockedAndShown) {
  Start();
  Join(u"pictavo");
  ShowTab(u"&carol");
  plugin.PaintMenuPicked();
  ASSERT_EQ(Keys(), (std::vector<std::u16string>{u"pictavo", u"&carol"}));
  TfmPictavo& carol = *Board(u"&carol");
  EXPECT_TRUE(carol.Visible);
  EXPECT_EQ(carol.ChatWindow, View(u"&carol"));
  EXPECT_TRUE(BoardWindow(1).visible);  // synced at once
  EXPECT_EQ(windows.Get(View(u"&carol")).bounds, (TRect{0, 510, 800, 560}));

  // Picked again, or with a channel on screen (an item kept from an earlier showing):
  // no other board.
  plugin.PaintMenuPicked();
  ShowTab(u"news");
  plugin.PaintMenuPicked();
  EXPECT_EQ(Keys(), (std::vector<std::u16string>{u"pictavo", u"&carol"}));

  // A board that cannot be made is reported as the hook's failure; the plug-in goes on.
  ShowTab(u"&dave");
  boardWindows.failCreate = u"no window";
  plugin.PaintMenuPicked();
  EXPECT_EQ(Requests(100),
            (std::vector<std::vector<std::uint8_t>>{HostBytes({2, 0, 0, u"Pictavo GetMessageHookProc(): no window"})}));
  boardWindows.failCreate.clear();
  plugin.PaintMenuPicked();
  EXPECT_NE(Board(u"&dave"), nullptr);
}

// The image chooser and the colour dialog wait in nested loops, in which the host goes on
// delivering its events: one of them may close the board whose handler waits.
class WaitingChoosers : public BoardChoosers {
 public:
  std::int32_t ShowImageChooser(const TControl&, const TAlphaImageList&, bool, std::int32_t, std::int32_t) override {
    if (!colorDialog) whileOpen();
    return colorDialog ? ChooserColorButton : 3;
  }
  std::optional<TColor32> ChooseColor(TColor32) override {
    whileOpen();
    return Color32(255, 0, 0);
  }
  bool colorDialog = false;
  std::function<void()> whileOpen;
};

TEST_F(Registry, ABoardClosedWhileItsChooserWaitsIsFreedWhenTheHandlerReturns) {
  struct Case {
    const char* name;
    bool colorDialog;
    std::function<void()> close;
    bool freesEngine;  // once the board is gone
    bool stops;
  };
  const Case cases[] = {
      {"leaving the channel", false, [&] { Event(31, HostBytes({u"pictavo"})); }, true, false},
      {"leaving it from the colour dialog", true, [&] { Event(31, HostBytes({u"pictavo"})); }, true, false},
      {"the chat view destroyed", false, [&] { plugin.ChatViewDestroyed(View(u"pictavo")); }, false, false},
      {"the plug-in stopped", true, [&] { plugin.PluginStop(); }, true, true},
  };
  WaitingChoosers choosers;
  boardWindows.choosers = &choosers;
  std::vector<std::u16string> destroyed;
  boardWindows.onDestroy = [&](const std::u16string& key) { destroyed.push_back(key); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    destroyed.clear();
    boardWindows.endedWaits = 0;
    Start();
    Join(u"pictavo");
    ListedBoard& listed = *plugin.FindBoard(u"pictavo");
    TfmPictavo& board = listed.Form();
    board.sTBPenSize.SetPosition(7);
    const platform::WindowHandle window = windows.ChildWindows(panel, HeadlessBoardWindows::ClassName).at(0);
    bool waited = false;
    choosers.colorDialog = c.colorDialog;
    choosers.whileOpen = [&] {
      c.close();
      waited = true;
      // Out of the registry's reach, but the board and its window are still there; what
      // it waits for is told to end.
      EXPECT_EQ(plugin.FindBoard(u"pictavo"), nullptr);
      EXPECT_TRUE(destroyed.empty());
      EXPECT_TRUE(windows.Exists(window));
      EXPECT_FALSE(windows.Get(window).visible);
      EXPECT_EQ(boardWindows.endedWaits, 1);
      EXPECT_NE(plugin.dmCommonGraphics(), nullptr);
      EXPECT_NE(SettingsText().find("PenSize=7"), std::string::npos) << SettingsText();
    };
    static_cast<HeadlessBoardWindow&>(listed.Window()).Run([](TfmPictavo& b) { b.sSBPenColorClick(&b.sSBPenColor); });
    EXPECT_TRUE(waited);
    EXPECT_EQ(destroyed, (std::vector<std::u16string>{u"pictavo"}));
    EXPECT_FALSE(windows.Exists(window));
    EXPECT_EQ(plugin.dmCommonGraphics() == nullptr, c.freesEngine);
    EXPECT_TRUE(Requests(50).empty());
    EXPECT_TRUE(Requests(100).empty());
    if (!c.stops) plugin.PluginStop();
    host.requests.clear();
  }
}

}  // namespace

#endif
