#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/BoardList.h"
#include "shell/HostCalls.h"
#include "shell/HostEvents.h"
#include "shell/PluginPlatform.h"

class SettingsFile;
class SettingsFileBoardSettings;
class TdmCommonGraphics;

// The texts the lifecycle shows.
namespace PluginTexts {
inline constexpr char16_t StartFailed[] = u"Ошибка запуска плагина Pictavo код ";  // + 1, 2 or 3
inline constexpr char16_t StartException[] = u"PluginStart() ";                    // + message
inline constexpr char16_t StopException[] = u"PluginStop() ";                      // + message
inline constexpr char16_t OptionsNeedStart[] = u"Для редактирования настроек требуется запуск плагина";
inline constexpr char16_t DisplayName[] = u"Pictavo - доска для рисования";
}  // namespace PluginTexts

// Host window classes.
namespace HostClass {
inline constexpr char16_t MainWindow[] = u"TfChatClient";
inline constexpr char16_t Panel[] = u"TPanel";
inline constexpr char16_t ChatView[] = u"TRichView";
}  // namespace HostClass

// The plug-in-wide settings the registry reads on every use.
namespace GeneralSettings {
inline constexpr char16_t Section[] = u"GeneralSettings";
inline constexpr char16_t PaintChannel[] = u"PaintChannel";
inline constexpr char16_t PaintChannelDefault[] = u"pictavo";
inline constexpr char16_t PaintPrompterName[] = u"PaintPrompterName";
inline constexpr char16_t PaintPrompterNameDefault[] = u"VozevAzu";
inline constexpr char16_t PaintPrompterAddresses[] = u"PaintPrompterAddresses";
}  // namespace GeneralSettings

// Codes of PluginGetData.
namespace PluginDataCode {
constexpr std::int32_t Interface = 2800;    // answered with int32 2; what 2 means is the host's business
constexpr std::int32_t DisplayName = 2810;  // answered with the display name
}  // namespace PluginDataCode

// The plug-in's lifecycle and its global state: one instance lives as long as the library.
// Failures never leave the entry points: start and stop show theirs, events report theirs.
class Plugin {
 public:
  explicit Plugin(PluginPlatform& platform);
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // 1 started, 0 failed (the reason shown to the user).
  std::int32_t PluginStart(std::int32_t pluginId, HostProcessFn hostProcess, HostGetDataFn hostGetData);
  void PluginStop();
  void PluginProcess(std::int32_t code, const void* buffer, std::int32_t size);
  void PluginShowOptions();
  void PluginShowAbout();
  // The reply to the code, written at offset 0 of the buffer when the buffer holds it;
  // returns the reply's size (also for a size probe of size 0), 0 for other codes.
  static std::int32_t PluginGetData(std::int32_t code, void* buffer, std::int32_t size);

  // Finds the visible chat view and takes the tab on screen from the event (event 9) or,
  // without one, from the host; then shows the board of that tab (docking it over the
  // visible chat view when it has none yet) and hides every other board.
  void SelectActiveBoard(std::optional<std::u16string> key);
  // The board of the tab on screen (ActiveKey, ActiveChatWindow), or null.
  TfmPictavo* ActiveTabBoard();

  // The width and height of HostPanel's window rectangle; 0 and 0 when it cannot be read.
  void HostPanelSize(std::int32_t& width, std::int32_t& height);

  // ---- Board registry -----------------------------------------------------------------
  ListedBoard* FindBoard(std::u16string_view key);
  bool BoardExists(std::u16string_view key) { return FindBoard(key) != nullptr; }
  ListedBoard* FindBoardByChatWindow(platform::WindowHandle window);
  // A new board for the key, docked over chatWindow (without one: the visible chat view
  // when the key is the tab on screen) and shown when it has a chat view; null when the
  // key has a board already. The drawing engine is created with the first board.
  ListedBoard* OpenBoard(const std::u16string& key, platform::WindowHandle chatWindow);
  // Takes the board out of the list and frees it, leaving its chat view where it is; a
  // board waiting in one of its window's handlers is freed when the handler returns.
  void CloseBoard(ListedBoard& board);
  // The host's chat views: a resized one re-docks its board, a destroyed one closes it.
  void ChatViewResized(platform::WindowHandle window);
  void ChatViewDestroyed(platform::WindowHandle window);
  // Brings every board's window in line with its board.
  void SyncBoardWindows();

  // ---- The menu item (src/shell/PaintMenuItem.h) ----------------------------------------
  enum class PaintMenuAction { None, Insert, Enable, Gray };
  // A host pop-up menu opens. The item goes in (Insert) when a private conversation
  // without a board is on screen and the menu's first item has command 29; a menu that
  // begins with the item put in on an earlier showing keeps it, enabled only when it
  // would have been inserted now. Either way the item is measured and drawn until the
  // menu closes (MenuItemInserted).
  PaintMenuAction PaintMenuOpening(std::int32_t firstCommand, bool carriesItem);
  void PaintMenuClosed() { menuItemInserted_ = false; }
  bool MenuItemInserted() const { return menuItemInserted_; }
  // The item was picked: the board of the private conversation on screen opens, docked
  // over its chat view and shown at once.
  void PaintMenuPicked();

  const HostCalls& Host() const { return host_; }
  PluginPlatform& Platform() { return platform_; }

  // Global state.
  std::int32_t PluginId() const { return host_.PluginId(); }
  ::SettingsFile* SettingsFile() { return settingsFile_.get(); }
  platform::WindowHandle HostMainWindow() const { return hostMainWindow_; }
  platform::WindowHandle HostPanel() const { return hostPanel_; }
  platform::HookHandle CallWndHook() const { return callWndHook_; }
  platform::HookHandle GetMessageHook() const { return getMessageHook_; }
  ::BoardList* BoardList() { return boardList_.get(); }
  const std::u16string& OwnUserName() const { return ownUserName_; }
  const std::u16string& ActiveKey() const { return activeKey_; }
  platform::WindowHandle ActiveChatWindow() const { return activeChatWindow_; }
  TdmCommonGraphics* dmCommonGraphics() { return dmCommonGraphics_.get(); }

 private:
  std::int32_t Start(std::int32_t pluginId, HostProcessFn hostProcess, HostGetDataFn hostGetData);
  void Stop();
  void Dispatch(std::int32_t code, HostBufferReader buffer);
  // Runs f; a failure is reported with the label, and the boards' windows are synced.
  void Reporting(const std::u16string& where, const std::function<void()>& f);
  bool PaintMenuWanted();
  std::int32_t StartFailure(int code);
  platform::WindowHandle FindHostMainWindow();
  platform::WindowHandle FirstChild(platform::WindowHandle parent, const std::u16string& className, bool visibleOnly);

  // Event handlers of the board registry.
  void ChannelMessage(const ChannelMessageEvent& event);
  void PrivateMessage(const PrivateMessageEvent& event);
  void ChannelJoined(const std::u16string& channel);
  void ChannelLeft(const std::u16string& channel);
  std::u16string PaintChannel() const;
  bool IsRelaySender(const std::u16string& key, const std::u16string& address) const;
  // Frees a board taken out of the list, or keeps it among the closing boards.
  void ReleaseBoard(std::unique_ptr<ListedBoard> board);
  // The engine goes now, or with the last closing board when no board is listed then.
  void FreeEngine();

  PluginPlatform& platform_;
  HostCalls host_;
  std::unique_ptr<::SettingsFile> settingsFile_;
  platform::WindowHandle hostMainWindow_ = 0;
  platform::WindowHandle hostPanel_ = 0;
  platform::HookHandle callWndHook_ = 0;
  platform::HookHandle getMessageHook_ = 0;
  std::unique_ptr<::BoardList> boardList_;
  std::u16string ownUserName_;
  std::u16string activeKey_;
  platform::WindowHandle activeChatWindow_ = 0;
  std::unique_ptr<TdmCommonGraphics> dmCommonGraphics_;
  ClosingBoards closingBoards_;
  bool engineDue_ = false;  // to be freed with the last closing board
  // What every board is given: its preferences in the settings file.
  std::unique_ptr<SettingsFileBoardSettings> boardSettings_;
  bool syncing_ = false;
  bool menuItemInserted_ = false;
};
