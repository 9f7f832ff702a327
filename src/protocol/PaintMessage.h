#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The chat envelope of drawing commands: "[url=" + command + "]paint[/url]", posted to the
// board's channel, or privately when the board key is "&" + user name.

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

// Wraps one command and posts it to the board: a key beginning with "&" goes privately to
// the user named by the rest of it, any other key to that channel. Failures of the poster
// pass on to the caller.
void SendPaintCommand(std::u16string_view key, std::u16string_view command, const TPaintPoster& poster);
