#include "shell/Plugin.h"

#include <cstring>
#include <exception>

#include "dialogs/Options.h"
#include "dialogs/SettingsFile.h"
#include "engine/CommonGraphics.h"
#include "engine/ErrorReport.h"
#include "engine/Exception.h"
#include "engine/Guarded.h"
#include "protocol/PaintMessage.h"
#include "shell/SettingsFileBoardSettings.h"

namespace {

// A standard exception's text, byte by byte.
std::u16string WhatText(const std::exception& e) {
  std::u16string text;
  for (const char* c = e.what(); *c != '\0'; ++c) text += static_cast<char16_t>(static_cast<unsigned char>(*c));
  return text;
}

// Runs f; a failure is shown in a message box as prefix + message.
template <class F>
void ShowingFailure(platform::MessageBoxes& messages, std::u16string_view prefix, F&& f) {
  std::u16string message;
  try {
    f();
    return;
  } catch (const Exception& e) {
    message = e.Message();
  } catch (const std::exception& e) {
    message = WhatText(e);
  }
  messages.ShowMessage(std::u16string(prefix) + message);
}

}  // namespace

std::int32_t Plugin::PluginGetData(std::int32_t code, void* buffer, std::int32_t size) {
  HostBufferWriter reply;
  switch (code) {
    case PluginDataCode::Interface:
      reply.WriteInt32(2);
      break;
    case PluginDataCode::DisplayName:
      reply.WriteString(PluginTexts::DisplayName);
      break;
    default:
      return 0;
  }
  const auto needed = static_cast<std::int32_t>(reply.Bytes().size());
  if (buffer != nullptr && size >= needed) std::memcpy(buffer, reply.Bytes().data(), reply.Bytes().size());
  return needed;
}

// Touching the sink here makes it outlive a plug-in that lives in static storage.
Plugin::Plugin(PluginPlatform& platform) : platform_(platform) {
  SetErrorSink(nullptr);
}

Plugin::~Plugin() {
  SetErrorSink(nullptr);
  // Unloaded without a stop: hooks left behind would call into a library that is gone.
  if (callWndHook_ != 0) platform_.hooks.Remove(callWndHook_);
  if (getMessageHook_ != 0) platform_.hooks.Remove(getMessageHook_);
  // Boards go first: they save into the settings and draw with the engine.
  boardList_.reset();
  closingBoards_.FreeAll();
}

std::int32_t Plugin::PluginStart(std::int32_t pluginId, HostProcessFn hostProcess, HostGetDataFn hostGetData) {
  std::int32_t result = 0;
  ShowingFailure(platform_.messages, PluginTexts::StartException,
                 [&] { result = Start(pluginId, hostProcess, hostGetData); });
  return result;
}

std::int32_t Plugin::StartFailure(int code) {
  platform_.messages.ShowMessage(PluginTexts::StartFailed + std::u16string(1, static_cast<char16_t>(u'0' + code)));
  return 0;
}

std::int32_t Plugin::Start(std::int32_t pluginId, HostProcessFn hostProcess, HostGetDataFn hostGetData) {
  host_ = HostCalls(pluginId, hostProcess, hostGetData);
  SetErrorSink(
      [this](const std::u16string& message, const std::u16string& where) { host_.ReportError(message, where); });

  // A store left by a start without a stop stays: boards may hold it, and what it holds
  // in memory would be lost unwritten.
  if (!settingsFile_)
    settingsFile_ = std::make_unique<::SettingsFile>(host_.GetSettingsPath(), platform_.files, platform_.ansi);
  if (!boardSettings_) boardSettings_ = std::make_unique<SettingsFileBoardSettings>(*settingsFile_);

  hostMainWindow_ = FindHostMainWindow();
  if (hostMainWindow_ == 0) return StartFailure(1);
  hostPanel_ = FirstChild(hostMainWindow_, HostClass::Panel, false);

  // A failure to install a hook goes unnoticed: the plug-in then runs without it.
  if (callWndHook_ != 0) return StartFailure(2);
  callWndHook_ = platform_.hooks.Install(platform::ThreadHooks::Kind::CallWndProc);
  if (getMessageHook_ != 0) return StartFailure(3);
  getMessageHook_ = platform_.hooks.Install(platform::ThreadHooks::Kind::GetMessage);

  boardList_ = std::make_unique<::BoardList>();
  ownUserName_ = host_.GetOwnUserName();
  SelectActiveBoard(std::nullopt);
  return 1;
}

void Plugin::PluginStop() {
  ShowingFailure(platform_.messages, PluginTexts::StopException, [&] { Stop(); });
}

void Plugin::Stop() {
  if (callWndHook_ != 0 && platform_.hooks.Remove(callWndHook_)) callWndHook_ = 0;
  if (getMessageHook_ != 0 && platform_.hooks.Remove(getMessageHook_)) getMessageHook_ = 0;

  // A start that failed early left no list.
  if (boardList_) {
    if (boardSettings_) boardSettings_->HoldWrites();
    // In list order; a board waiting in a handler of its window has saved now and goes
    // when the handler returns.
    while (!boardList_->Empty()) ReleaseBoard(boardList_->Remove(boardList_->At(0)));
    boardList_.reset();
  }
  hostMainWindow_ = 0;
  hostPanel_ = 0;
  menuItemInserted_ = false;
  activeKey_.clear();
  ownUserName_.clear();

  if (settingsFile_) {
    settingsFile_->UpdateFile();
    boardSettings_.reset();
    settingsFile_.reset();
  }
  FreeEngine();
}

void Plugin::PluginShowOptions() {
  if (!settingsFile_) {
    platform_.messages.ShowMessage(PluginTexts::OptionsNeedStart);
    return;
  }
  ShowOptionsDialog(*settingsFile_, platform_.optionsView);
}

void Plugin::PluginShowAbout() {
  platform_.aboutView.ShowAbout();
}

platform::WindowHandle Plugin::FindHostMainWindow() {
  // Another process of the same client has its own main window: take ours.
  for (platform::WindowHandle window : platform_.windows.TopLevelWindows(HostClass::MainWindow))
    if (platform_.windows.InCurrentProcess(window)) return window;
  return 0;
}

platform::WindowHandle Plugin::FirstChild(platform::WindowHandle parent, const std::u16string& className,
                                          bool visibleOnly) {
  if (parent == 0) return 0;
  for (platform::WindowHandle child : platform_.windows.ChildWindows(parent, className))
    if (!visibleOnly || platform_.windows.IsVisible(child)) return child;
  return 0;
}

void Plugin::SelectActiveBoard(std::optional<std::u16string> key) {
  activeChatWindow_ = FirstChild(hostPanel_, HostClass::ChatView, true);
  activeKey_ = key ? std::move(*key) : host_.GetActiveKey();
  if (!boardList_) return;
  TfmPictavo* shown = ActiveTabBoard();
  for (std::size_t i = 0; i < boardList_->Count(); ++i) {
    TfmPictavo& board = boardList_->At(i).Form();
    if (&board != shown) board.SetVisible(false);
  }
  if (shown == nullptr) return;
  // A board keeps the chat view it was first docked over.
  if (shown->ChatWindow == 0) shown->ChatWindow = activeChatWindow_;
  shown->SetVisible(true);
}

TfmPictavo* Plugin::ActiveTabBoard() {
  // The host names a channel "&bob" and the conversation with bob alike: when both have a
  // board, the one docked over the chat view on screen is the tab's, else one not docked yet.
  TfmPictavo* first = nullptr;
  TfmPictavo* undocked = nullptr;
  for (std::size_t i = 0; i < boardList_->Count(); ++i) {
    TfmPictavo& board = boardList_->At(i).Form();
    if (HostTabKey(board.BoardKey) != activeKey_) continue;
    if (activeChatWindow_ != 0 && board.ChatWindow == activeChatWindow_) return &board;
    if (first == nullptr) first = &board;
    if (undocked == nullptr && board.ChatWindow == 0) undocked = &board;
  }
  return undocked != nullptr ? undocked : first;
}

void Plugin::HostPanelSize(std::int32_t& width, std::int32_t& height) {
  TRect rect;
  const bool read = hostPanel_ != 0 && platform_.windows.WindowRect(hostPanel_, rect);
  width = read ? rect.Width() : 0;
  height = read ? rect.Height() : 0;
}

void Plugin::PluginProcess(std::int32_t code, const void* buffer, std::int32_t size) {
  // Events come only between start and stop; one outside that finds nothing to act on.
  if (!boardList_) return;
  const bool message = code == HostEvent::ChannelMessage || code == HostEvent::PrivateMessage;
  Reporting(message ? u"ppGetMessage()" : u"PluginProcess()", [&] { Dispatch(code, HostBufferReader(buffer, size)); });
}

void Plugin::Reporting(const std::u16string& where, const std::function<void()>& f) {
  try {
    Guarded(where, f);
  } catch (const std::exception& e) {
    // Not one of ours: reported all the same, and what set it off is dropped.
    ReportError(WhatText(e), where);
  }
  SyncBoardWindows();
}

void Plugin::Dispatch(std::int32_t code, HostBufferReader buffer) {
  switch (code) {
    case HostEvent::StateChanged:
      if (ParseStateChanged(buffer) == HostStateSignedIn) ownUserName_ = host_.GetOwnUserName();
      break;
    case HostEvent::ChannelMessage:
      if (auto event = ParseChannelMessage(buffer)) ChannelMessage(*event);
      break;
    case HostEvent::OwnUserName:
      if (auto name = ParseOwnUserName(buffer)) ownUserName_ = std::move(*name);
      break;
    case HostEvent::TabShown:
      if (auto key = ParseFirstString(buffer)) SelectActiveBoard(std::move(*key));
      break;
    case HostEvent::PrivateMessage:
      if (auto event = ParsePrivateMessage(buffer)) PrivateMessage(*event);
      break;
    case HostEvent::ChannelJoined:
      if (auto channel = ParseFirstString(buffer)) ChannelJoined(*channel);
      break;
    case HostEvent::ChannelLeft:
      if (auto channel = ParseFirstString(buffer)) ChannelLeft(*channel);
      break;
    default:
      break;
  }
}
