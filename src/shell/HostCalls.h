#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The host's two callbacks. On 32-bit Windows they are stdcall, as the host calls us.
#if defined(_WIN32) && defined(__i386__)
#define PICTAVO_STDCALL __attribute__((stdcall))
#else
#define PICTAVO_STDCALL
#endif

// HostProcess (PluginId, request code, request buffer, its length): the result is not used.
using HostProcessFn = std::int32_t(PICTAVO_STDCALL*)(std::int32_t pluginId, std::int32_t code, const void* buffer,
                                                     std::int32_t length);
// HostGetData (PluginId, query code, reply buffer or null, its size or 0, 0, 0): the bytes
// the reply needs (size probe) or the bytes written.
using HostGetDataFn = std::int32_t(PICTAVO_STDCALL*)(std::int32_t pluginId, std::int32_t code, void* buffer,
                                                     std::int32_t size, std::int32_t reserved1, std::int32_t reserved2);

// Requests and queries of the host. These wrappers are the only code that calls the host.
namespace HostRequest {
constexpr std::int32_t PostToChannel = 50;
constexpr std::int32_t PostPrivate = 63;
constexpr std::int32_t NotifyRelaySender = 65;
constexpr std::int32_t ReportError = 100;
}  // namespace HostRequest

namespace HostQuery {
constexpr std::int32_t OwnUserName = 12;
constexpr std::int32_t ActiveKey = 14;
constexpr std::int32_t SettingsFolder = 2010;
}  // namespace HostQuery

// The link to the host given at start. Until then (or with null callbacks) requests go
// nowhere and queries answer the empty string.
class HostCalls {
 public:
  HostCalls() = default;
  HostCalls(std::int32_t pluginId, HostProcessFn hostProcess, HostGetDataFn hostGetData)
      : pluginId(pluginId), hostProcess(hostProcess), hostGetData(hostGetData) {}

  std::int32_t PluginId() const { return pluginId; }

  // Size probe, then the reply read as one string; empty when the probe answers 0 or less
  // or the reply does not hold a whole string.
  std::u16string HostQueryString(std::int32_t code) const;
  std::u16string GetOwnUserName() const { return HostQueryString(HostQuery::OwnUserName); }
  std::u16string GetActiveKey() const { return HostQueryString(HostQuery::ActiveKey); }
  // The settings file's path in the folder the host names for our files.
  std::u16string GetSettingsPath() const;

  void PostToChannel(std::u16string_view channel, std::u16string_view text) const;
  void PostPrivate(std::u16string_view user, std::u16string_view text) const;
  // Names the relay bot's sender; one leading "&" is dropped, an empty name sends nothing.
  void NotifyRelaySender(std::u16string_view user) const;
  // Sends "Pictavo " + where + ": " + message.
  void ReportError(std::u16string_view message, std::u16string_view where) const;

 private:
  void Send(std::int32_t code, const class HostBufferWriter& request) const;

  std::int32_t pluginId = 0;
  HostProcessFn hostProcess = nullptr;
  HostGetDataFn hostGetData = nullptr;
};

// The report text of request 100.
std::u16string ErrorReportText(std::u16string_view message, std::u16string_view where);
