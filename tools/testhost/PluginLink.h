#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ChatClient;
class ChatTransport;

// The host's side of the plug-in link: loads the DLL, calls its six exports, answers its
// queries and decodes its requests into the log. Posts go out through the chat transport.
class PluginLink {
 public:
  explicit PluginLink(ChatClient& client) : client_(client) {}

  bool Load(const std::wstring& path, std::string& error);
  void Unload();
  bool Loaded() const { return module_ != nullptr; }
  HMODULE Module() const { return module_; }
  // Whether the DLL is still in the process, whoever holds it: after the last
  // FreeLibrary it must be gone.
  bool Mapped() const;

  int32_t Start();
  void Stop();
  void ShowOptions();
  void ShowAbout();
  // PluginProcess with a buffer of exactly these bytes; description goes to the log.
  void Deliver(int32_t event, const std::vector<uint8_t>& bytes, const std::string& description) {
    Deliver(event, bytes, int32_t(bytes.size()), description);
  }
  // The same with another size than the bytes' (a host fault the plug-in must survive).
  void Deliver(int32_t event, const std::vector<uint8_t>& bytes, int32_t size, const std::string& description);
  // The same without a log line: many events in a measured run, whose log would cost more
  // than the plug-in.
  void DeliverUnlogged(int32_t event, const std::vector<uint8_t>& bytes);
  int32_t GetData(int32_t code, void* buffer, int32_t size);

  // What the host answers to queries 12, 14 and 2010; an override (or its absence: no
  // answer at all) replaces the answer of one code.
  std::wstring ownName;
  std::wstring settingsDir;
  std::map<int32_t, std::optional<std::wstring>> overrides;
  int32_t pluginId = 4711;
  ChatTransport* transport = nullptr;  // where requests 50 and 63 go

  // Event buffers in the host's layouts.
  static std::vector<uint8_t> ChannelMessage(const std::wstring& sender, const std::wstring& channel, int32_t kind,
                                             const std::wstring& text);
  static std::vector<uint8_t> PrivateMessage(const std::wstring& sender, const std::wstring& address, int32_t kind,
                                             const std::wstring& text);
  static std::vector<uint8_t> OwnName(const std::wstring& name);
  static std::vector<uint8_t> OneString(const std::wstring& text);
  static std::vector<uint8_t> OneInt(int32_t value);

 private:
  // PluginProcess on a copy of the bytes: a buffer of exactly the event's size.
  void Process(int32_t event, std::vector<uint8_t> copy, int32_t size);
  static int32_t __stdcall HostProcess(int32_t pluginId, int32_t code, void* buffer, int32_t length);
  static int32_t __stdcall HostGetData(int32_t pluginId, int32_t code, void* buffer, int32_t size, int32_t zero1,
                                       int32_t zero2);
  void OnRequest(int32_t code, const void* buffer, int32_t length);
  std::optional<std::wstring> Answer(int32_t code) const;
  void CheckId(int32_t pluginId, const char* callback);

  using StartFn = int32_t(__stdcall*)(int32_t, void*, void*);
  using VoidFn = void(__stdcall*)();
  using ProcessFn = void(__stdcall*)(int32_t, void*, int32_t);
  using GetDataFn = int32_t(__stdcall*)(int32_t, int32_t, int32_t, void*, int32_t);

  ChatClient& client_;
  std::wstring path_;
  HMODULE module_ = nullptr;
  StartFn start_ = nullptr;
  VoidFn stop_ = nullptr, showOptions_ = nullptr, showAbout_ = nullptr;
  ProcessFn process_ = nullptr;
  GetDataFn getData_ = nullptr;
};
