// The board registry: opening, finding and closing boards, and the host events that reach
// them (joining and leaving channels, messages in channels and private conversations).
#include <vector>

#include "dialogs/SettingsFile.h"
#include "engine/CommonGraphics.h"
#include "protocol/PaintMessage.h"
#include "shell/Plugin.h"
#include "shell/RelaySender.h"
#include "shell/SettingsFileBoardSettings.h"

ListedBoard* Plugin::FindBoard(std::u16string_view key) {
  return boardList_ ? boardList_->Find(key) : nullptr;
}

ListedBoard* Plugin::FindBoardByChatWindow(platform::WindowHandle window) {
  return boardList_ ? boardList_->FindByChatWindow(window) : nullptr;
}

ListedBoard* Plugin::OpenBoard(const std::u16string& key, platform::WindowHandle chatWindow) {
  if (!boardList_ || BoardExists(key)) return nullptr;
  engineDue_ = false;
  if (!dmCommonGraphics_) {
    dmCommonGraphics_ = std::make_unique<TdmCommonGraphics>();
    dmCommonGraphics_->SetFontRasterizer(platform_.fonts);
  }
  BoardServices services;
  services.Settings = boardSettings_.get();
  services.HostWindows = &platform_.windows;
  // The window lives in the host panel from the start, hidden until the board shows.
  auto board = std::make_unique<ListedBoard>(platform_.boardWindows.Create(hostPanel_), *dmCommonGraphics_,
                                             std::move(services), &platform_.timers);
  TfmPictavo& form = board->Form();
  form.LoadPreferences(key);
  form.GetHostPanelSize = [this](std::int32_t& width, std::int32_t& height) { HostPanelSize(width, height); };
  form.Poster.PostToChannel = [this](std::u16string_view channel, std::u16string_view text) {
    host_.PostToChannel(channel, text);
  };
  form.Poster.PostPrivate = [this](std::u16string_view user, std::u16string_view text) {
    host_.PostPrivate(user, text);
  };
  // Another board of the same tab (a channel "&bob" beside the conversation with bob) may
  // already be docked over the chat view on screen.
  if (chatWindow == 0 && HostTabKey(key) == activeKey_ &&
      (activeChatWindow_ == 0 || !FindBoardByChatWindow(activeChatWindow_)))
    chatWindow = activeChatWindow_;
  form.ChatWindow = chatWindow;
  if (chatWindow != 0) form.SetVisible(true);
  board->Sync();
  boardList_->Add(std::move(board));
  return &boardList_->At(boardList_->Count() - 1);
}

void Plugin::CloseBoard(ListedBoard& board) {
  std::unique_ptr<ListedBoard> closed = boardList_->Remove(board);
  if (!closed) return;
  // Its chat view is going or stays as the host left it: the board's end must not move it.
  closed->Form().ChatWindow = 0;
  ReleaseBoard(std::move(closed));
}

void Plugin::ReleaseBoard(std::unique_ptr<ListedBoard> board) {
  closingBoards_.Release(std::move(board), [this] {
    if (engineDue_ && closingBoards_.Empty() && (!boardList_ || boardList_->Empty())) {
      engineDue_ = false;
      dmCommonGraphics_.reset();
    }
  });
}

void Plugin::FreeEngine() {
  // A closing board still draws with it until its handler has returned.
  if (closingBoards_.Empty())
    dmCommonGraphics_.reset();
  else
    engineDue_ = true;
}

void Plugin::MakeRoomForUnseenBoard() {
  std::vector<ListedBoard*> unseen;
  for (std::size_t i = 0; i < boardList_->Count(); ++i) {
    TfmPictavo& form = boardList_->At(i).Form();
    if (form.ChatWindow == 0 && BoardDestination(form.BoardKey).IsPrivate) unseen.push_back(&boardList_->At(i));
  }
  if (unseen.size() < MaxUnseenBoards) return;
  // Never on screen, so nothing of its preferences changed: writing a section for every
  // name would let the settings file grow without end too.
  unseen.front()->Form().SkipSavingPreferences();
  CloseBoard(*unseen.front());
}

void Plugin::ChatViewResized(platform::WindowHandle window) {
  if (ListedBoard* board = FindBoardByChatWindow(window))
    Reporting(u"CallWndHookProc()", [&] { board->Form().FitToHostPanel(); });
}

void Plugin::ChatViewDestroyed(platform::WindowHandle window) {
  if (ListedBoard* board = FindBoardByChatWindow(window)) Reporting(u"CallWndHookProc()", [&] { CloseBoard(*board); });
}

void Plugin::SyncBoardWindows() {
  // A window's sync can set off host messages that come back here: once is enough.
  if (!boardList_ || syncing_) return;
  syncing_ = true;
  for (std::size_t i = 0; i < boardList_->Count(); ++i) boardList_->At(i).Sync();
  syncing_ = false;
}

std::u16string Plugin::PaintChannel() const {
  return settingsFile_->ReadString(GeneralSettings::Section, GeneralSettings::PaintChannel,
                                   GeneralSettings::PaintChannelDefault);
}

bool Plugin::IsRelaySender(const std::u16string& key, const std::u16string& address) const {
  using namespace GeneralSettings;
  return ::IsRelaySender(key, address, settingsFile_->ReadString(Section, PaintPrompterName, PaintPrompterNameDefault),
                         settingsFile_->ReadString(Section, PaintPrompterAddresses, u""));
}

void Plugin::ChannelMessage(const ChannelMessageEvent& event) {
  ListedBoard* board = FindBoard(ChannelBoardKey(event.channel));
  if (board == nullptr || event.kind != PlainMessageKind) return;
  // The own drawings were drawn when they were made: their echo only shows where they fell.
  if (event.sender == ownUserName_)
    board->Form().OwnPaintMessageEchoed(event.text);
  else
    board->Form().ApplyPaintMessage(event.text);
  // A board out of step asks the relay bot for the channel's history, once.
  if (board->Form().TakeResyncRequest()) {
    using namespace GeneralSettings;
    host_.PostPrivate(settingsFile_->ReadString(Section, PaintPrompterName, PaintPrompterNameDefault), kResyncRequest);
  }
}

void Plugin::PrivateMessage(const PrivateMessageEvent& event) {
  std::u16string key = PrivateBoardKey(event.sender);
  const bool relay = IsRelaySender(key, event.address);
  if (relay) {
    host_.NotifyRelaySender(key);
    key = ChannelBoardKey(PaintChannel());
  }
  if (event.kind != PlainMessageKind || !IsPaintMessage(event.text)) return;
  ListedBoard* board = FindBoard(key);
  // The relay bot's drawings go to the paint channel's board only. A message without a
  // sender names no conversation to open a board for.
  if (board == nullptr && !relay && !event.sender.empty()) {
    MakeRoomForUnseenBoard();
    board = OpenBoard(key, 0);
  }
  if (board == nullptr) return;
  if (relay)
    board->Form().ApplyRelayMessage(event.text);
  else
    board->Form().ApplyPaintMessage(event.text);
}

void Plugin::ChannelJoined(const std::u16string& channel) {
  if (channel != PaintChannel()) return;
  OpenBoard(ChannelBoardKey(channel), 0);
  SelectActiveBoard(std::nullopt);
}

void Plugin::ChannelLeft(const std::u16string& channel) {
  if (ListedBoard* board = FindBoard(ChannelBoardKey(channel))) CloseBoard(*board);
  if (boardList_->Empty()) FreeEngine();
}
