#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The chat envelope of drawing commands: "[url=" + command + "]paint[/url]", posted to the
// board's channel, or privately when the board is a private conversation's.

// Board keys, which also name the boards' settings sections. A private conversation's key
// is "&" + user name; a channel's is its name, except that a channel whose name begins with
// "&" gets "& " in front ("&bob" is "& &bob"), so that it never shares a board or a section
// with the conversation with bob. No user name begins with a blank.
std::u16string ChannelBoardKey(std::u16string_view channel);
std::u16string PrivateBoardKey(std::u16string_view user);

// Where a board's posts go: the channel, or the user of a private conversation.
struct TBoardDestination {
  bool IsPrivate = false;
  std::u16string_view Name;  // a view into the key
};
TBoardDestination BoardDestination(std::u16string_view key);

// The key as the host names the board's tab: the channel's name, or "&" + user name. The
// host names a channel "&bob" and the conversation with bob alike.
std::u16string_view HostTabKey(std::u16string_view key);

std::u16string WrapPaintCommand(std::u16string_view command);

// Whether a chat message carries the envelope: it begins with "[url=" and ends with
// "]paint[/url]", letter case ignored (A to Z), the two parts not overlapping.
bool IsPaintMessage(std::u16string_view text);

// The payload of a paint message (a view into text), or nothing when the text is not one.
std::optional<std::u16string_view> PaintPayload(std::u16string_view text);

// The payload split at every TAB, in order: no TAB gives one element, two TABs in a row
// an empty element, a TAB at the end a final empty one. Each element is one command.
std::vector<std::u16string_view> SplitCommands(std::u16string_view payload);

// The host calls a board posts through.
struct TPaintPoster {
  std::function<void(std::u16string_view channel, std::u16string_view text)> PostToChannel;
  std::function<void(std::u16string_view user, std::u16string_view text)> PostPrivate;
};

// Wraps one command and posts it to the board's destination (BoardDestination). Failures
// of the poster pass on to the caller.
void SendPaintCommand(std::u16string_view key, std::u16string_view command, const TPaintPoster& poster);
