/*
 * Turns typed calls into the host's two callbacks. A query asks for the size, allocates it, asks
 * again and decodes one string; a request is built by a writer and passed through Send, which
 * drops it when there is no callback. Failures of a query show up only as an empty string.
 */
#include "shell/HostCalls.h"

#include <algorithm>
#include <vector>

#include "dialogs/SettingsFile.h"
#include "shell/HostBuffer.h"

std::u16string HostCalls::HostQueryString(std::int32_t code) const {
  if (hostGetData == nullptr) return {};
  // A null buffer of size 0 asks only how many bytes the reply needs.
  const std::int32_t needed = hostGetData(pluginId, code, nullptr, 0, 0, 0);
  if (needed <= 0) return {};
  std::vector<std::uint8_t> reply(static_cast<std::size_t>(needed));
  const std::int32_t written = hostGetData(pluginId, code, reply.data(), needed, 0, 0);
  // Never read beyond what we allocated, whatever the host reports.
  HostBufferReader reader(reply.data(), std::min(written, needed));
  // A negative or too small written count leaves the reader short of a whole string, which ends as
  // the empty string.
  return reader.ReadString().value_or(std::u16string());
}

std::u16string HostCalls::GetSettingsPath() const {
  return SettingsPathFor(HostQueryString(HostQuery::SettingsFolder));
}

void HostCalls::Send(std::int32_t code, const HostBufferWriter& request) const {
  if (hostProcess == nullptr) return;
  const auto& bytes = request.Bytes();
  // The bytes belong to the caller's temporary writer and stay valid only until this call returns.
  hostProcess(pluginId, code, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

void HostCalls::PostToChannel(std::u16string_view channel, std::u16string_view text) const {
  Send(HostRequest::PostToChannel, HostBufferWriter().WriteString(channel).WriteInt32(0).WriteString(text));
}

void HostCalls::PostPrivate(std::u16string_view user, std::u16string_view text) const {
  Send(HostRequest::PostPrivate, HostBufferWriter().WriteString(user).WriteInt32(0).WriteString(text));
}

void HostCalls::NotifyRelaySender(std::u16string_view user) const {
  // Only one is dropped: "&&bob" is sent as "&bob", and a lone "&" sends nothing.
  if (user.starts_with(u'&')) user.remove_prefix(1);
  if (user.empty()) return;
  Send(HostRequest::NotifyRelaySender, HostBufferWriter().WriteString(user));
}

void HostCalls::ReportError(std::u16string_view message, std::u16string_view where) const {
  Send(HostRequest::ReportError,
       HostBufferWriter().WriteInt32(2).WriteInt32(0).WriteInt32(0).WriteString(ErrorReportText(message, where)));
}

std::u16string ErrorReportText(std::u16string_view message, std::u16string_view where) {
  // A failure "x" in "PluginProcess()" reads "Pictavo PluginProcess(): x".
  std::u16string text = u"Pictavo ";
  text += where;
  text += u": ";
  text += message;
  return text;
}
