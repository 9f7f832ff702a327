/*
 * Decodes the buffers of host events into values or structs. Fields have no offsets of their own,
 * so each parser must read or skip every earlier field in layout order to reach a later one.
 * Readers are taken by value, which leaves the caller's cursor untouched.
 */
#include "shell/HostEvents.h"

namespace {
// The text follows the kind only in a plain message; for other kinds it is not read.
bool ReadMessageText(HostBufferReader& reader, std::int32_t kind, std::u16string& text) {
  // Counts as success with text left empty, so a message of another kind is still delivered as an
  // event.
  if (kind != PlainMessageKind) return true;
  auto read = reader.ReadString();
  if (!read) return false;
  text = std::move(*read);
  return true;
}
}  // namespace

std::optional<std::int32_t> ParseStateChanged(HostBufferReader reader) {
  return reader.ReadInt32();
}

std::optional<ChannelMessageEvent> ParseChannelMessage(HostBufferReader reader) {
  ChannelMessageEvent event;
  auto sender = reader.ReadString();
  if (!sender || !reader.SkipString() || !reader.SkipInt32()) return std::nullopt;
  auto channel = reader.ReadString();
  // If the channel failed, this reads from the wrong place, but the check below then discards
  // both.
  auto kind = reader.ReadInt32();
  if (!channel || !kind) return std::nullopt;
  event.sender = std::move(*sender);
  event.channel = std::move(*channel);
  event.kind = *kind;
  if (!ReadMessageText(reader, event.kind, event.text)) return std::nullopt;
  return event;
}

std::optional<std::u16string> ParseOwnUserName(HostBufferReader reader) {
  if (!reader.SkipString() || !reader.SkipString() || !reader.SkipInt32()) return std::nullopt;
  return reader.ReadString();
}

std::optional<std::u16string> ParseFirstString(HostBufferReader reader) {
  return reader.ReadString();
}

std::optional<PrivateMessageEvent> ParsePrivateMessage(HostBufferReader reader) {
  PrivateMessageEvent event;
  auto sender = reader.ReadString();
  auto address = reader.ReadString();
  // Short-circuiting means the skip happens only once both strings were read.
  if (!sender || !address || !reader.SkipInt32()) return std::nullopt;
  auto kind = reader.ReadInt32();
  if (!kind) return std::nullopt;
  event.sender = std::move(*sender);
  event.address = std::move(*address);
  event.kind = *kind;
  if (!ReadMessageText(reader, event.kind, event.text)) return std::nullopt;
  return event;
}
