#pragma once
#include <string_view>

// The rules that make a private sender the relay bot, whose drawings belong on the paint
// channel's board. Names and addresses are equal when the Latin letters A to Z are taken
// without their case; every other code unit must match exactly.

// Whether address is one of the comma-separated entries of list. Blanks around an entry
// are not part of it; empty entries match nothing.
bool ListedAddress(std::u16string_view list, std::u16string_view address);

// The sender's address is a listed one; or, while no address is listed, its key ("&" +
// name) names the relay bot. A nick is anybody's to take on most networks: once the
// bot's addresses are known, the name alone no longer puts drawings on the channel's
// board. An empty bot name names nobody.
bool IsRelaySender(std::u16string_view key, std::u16string_view address, std::u16string_view prompterName,
                   std::u16string_view prompterAddresses);
