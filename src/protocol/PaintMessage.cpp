/*
 * Wraps a drawing command in the link-like text that carries it, recognises and unwraps such text,
 * and splits a payload at tabs. It also maps channels and private users to board keys and back,
 * and sending uses that mapping to choose between the two posting calls.
 */
#include "protocol/PaintMessage.h"

#include "protocol/AsciiText.h"

namespace {

constexpr std::u16string_view kPrefix = u"[url=";
constexpr std::u16string_view kSuffix = u"]paint[/url]";

}  // namespace

std::u16string WrapPaintCommand(std::u16string_view command) {
  std::u16string text;
  text.reserve(kPrefix.size() + command.size() + kSuffix.size());
  text.append(kPrefix).append(command).append(kSuffix);
  return text;
}

bool IsPaintMessage(std::u16string_view text) {
  // The length test keeps prefix and suffix from overlapping and the subtraction from wrapping; at
  // exactly 5 + 12 = 17 characters the payload is empty.
  return text.size() >= kPrefix.size() + kSuffix.size() && SameTextAscii(text.substr(0, kPrefix.size()), kPrefix) &&
         SameTextAscii(text.substr(text.size() - kSuffix.size()), kSuffix);
}

std::optional<std::u16string_view> PaintPayload(std::u16string_view text) {
  if (!IsPaintMessage(text)) return std::nullopt;
  return text.substr(kPrefix.size(), text.size() - kPrefix.size() - kSuffix.size());
}

std::vector<std::u16string_view> SplitCommands(std::u16string_view payload) {
  std::vector<std::u16string_view> elements;
  for (;;) {
    const std::size_t tab = payload.find(u'\t');
    // Without a tab, substr takes the rest, so n tabs yield n + 1 elements and an empty payload
    // yields one empty element.
    elements.push_back(payload.substr(0, tab));
    if (tab == std::u16string_view::npos) return elements;
    payload.remove_prefix(tab + 1);
  }
}

namespace {

constexpr std::u16string_view kPrivatePrefix = u"&";
constexpr std::u16string_view kAmpersandChannelPrefix = u"& ";

}  // namespace

// Channel "&x" becomes "& &x", which keeps it apart from "&x", the private key of user "x".
std::u16string ChannelBoardKey(std::u16string_view channel) {
  std::u16string key;
  if (channel.starts_with(kPrivatePrefix)) key = kAmpersandChannelPrefix;
  return key.append(channel);
}

std::u16string PrivateBoardKey(std::u16string_view user) {
  return std::u16string(kPrivatePrefix).append(user);
}

TBoardDestination BoardDestination(std::u16string_view key) {
  // The longer prefix must be tested first because it also starts with "&": otherwise "& &x" would
  // be posted privately.
  if (key.starts_with(kAmpersandChannelPrefix)) return {false, key.substr(kAmpersandChannelPrefix.size())};
  if (key.starts_with(kPrivatePrefix)) return {true, key.substr(kPrivatePrefix.size())};
  return {false, key};
}

std::u16string_view HostTabKey(std::u16string_view key) {
  return key.starts_with(kAmpersandChannelPrefix) ? key.substr(kAmpersandChannelPrefix.size()) : key;
}

void SendPaintCommand(std::u16string_view key, std::u16string_view command, const TPaintPoster& poster) {
  const std::u16string text = WrapPaintCommand(command);
  const TBoardDestination destination = BoardDestination(key);
  if (destination.IsPrivate)
    poster.PostPrivate(destination.Name, text);
  else
    poster.PostToChannel(destination.Name, text);
}
