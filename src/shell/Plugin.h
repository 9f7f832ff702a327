#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "shell/BoardList.h"
#include "shell/HostCalls.h"
#include "shell/HostEvents.h"

class SettingsFile;
class TdmCommonGraphics;

// The texts the lifecycle shows.
namespace PluginTexts {
inline constexpr char16_t StartFailed[] = u"Ошибка запуска плагина Pictavo код ";  // + 1, 2 or 3
inline constexpr char16_t StartException[] = u"PluginStart() ";                  // + message
inline constexpr char16_t StopException[] = u"PluginStop() ";                    // + message
inline constexpr char16_t OptionsNeedStart[] = u"Для редактирования настроек требуется запуск плагина";
inline constexpr char16_t DisplayName[] = u"Pictavo - доска для рисования";
}  // namespace PluginTexts

// Host window classes.
namespace HostClass {
inline constexpr char16_t MainWindow[] = u"TfChatClient";
inline constexpr char16_t Panel[] = u"TPanel";
inline constexpr char16_t ChatView[] = u"TRichView";
}  // namespace HostClass

// Codes of PluginGetData.
namespace PluginDataCode {
constexpr std::int32_t Interface = 2800;    // answered with int32 2; what 2 means is the host's business
constexpr std::int32_t DisplayName = 2810;  // answered with the display name
}  // namespace PluginDataCode

// The plug-in's lifecycle and its global state: one instance lives as long as the library.
// Failures never leave the entry points: start and stop show theirs, events report theirs.
class Plugin {
 public:
  explicit Plugin(platform::Platform& platform);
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
  // without one, from the host.
  void SelectActiveBoard(std::optional<std::u16string> key);

  // The width and height of HostPanel's window rectangle; 0 and 0 when it cannot be read.
  void HostPanelSize(std::int32_t& width, std::int32_t& height);

  const HostCalls& Host() const { return host_; }
  platform::Platform& Platform() { return platform_; }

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
  std::int32_t StartFailure(int code);
  platform::WindowHandle FindHostMainWindow();
  platform::WindowHandle FirstChild(platform::WindowHandle parent, const std::u16string& className, bool visibleOnly);

  // Event handlers of the board registry.
  void ChannelMessage(const ChannelMessageEvent& event);
  void PrivateMessage(const PrivateMessageEvent& event);
  void ChannelJoined(const std::u16string& channel);
  void ChannelLeft(const std::u16string& channel);

  platform::Platform& platform_;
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
};
