#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "shell/HostBuffer.h"

// The events the host delivers to PluginProcess and their buffers. Each parser reads its
// layout from offset 0 and answers nothing when the buffer is too short for it or holds a
// negative count: the whole event is then ignored.
namespace HostEvent {
constexpr std::int32_t StateChanged = 3;
constexpr std::int32_t ChannelMessage = 5;
constexpr std::int32_t OwnUserName = 7;
constexpr std::int32_t TabShown = 9;
constexpr std::int32_t PrivateMessage = 10;
constexpr std::int32_t ChannelJoined = 30;
constexpr std::int32_t ChannelLeft = 31;
}  // namespace HostEvent

// The host state in which the own user name is asked again.
constexpr std::int32_t HostStateSignedIn = 2;

// Only messages of this kind carry chat text; the text of any other kind is not read.
constexpr std::int32_t PlainMessageKind = 0;

// Event 5: string sender; string (not used); int32 (not used); string channel;
// int32 message kind; string message text.
struct ChannelMessageEvent {
  std::u16string sender;
  std::u16string channel;
  std::int32_t kind = 0;
  std::u16string text;  // empty unless kind is PlainMessageKind
};

// Event 10: string sender; string sender's network address; int32 (not used);
// int32 message kind; string message text.
struct PrivateMessageEvent {
  std::u16string sender;
  std::u16string address;
  std::int32_t kind = 0;
  std::u16string text;  // empty unless kind is PlainMessageKind
};

// Event 3: int32 state.
std::optional<std::int32_t> ParseStateChanged(HostBufferReader reader);
std::optional<ChannelMessageEvent> ParseChannelMessage(HostBufferReader reader);
// Event 7: string (not used); string (not used); int32 (not used); string user name.
std::optional<std::u16string> ParseOwnUserName(HostBufferReader reader);
// Events 9 (key of the tab now shown), 30 and 31 (channel): one string.
std::optional<std::u16string> ParseFirstString(HostBufferReader reader);
std::optional<PrivateMessageEvent> ParsePrivateMessage(HostBufferReader reader);
