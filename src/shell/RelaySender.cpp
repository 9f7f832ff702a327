/*
 * Decides whether a private sender is the relay bot by walking comma-separated lists in place,
 * without copying: any listed address settles the question, and otherwise the name in the key
 * does.
 */
#include "shell/RelaySender.h"

#include "dialogs/SettingsText.h"
#include "protocol/AsciiText.h"

namespace {

// Calls found(entry) for each non-empty entry of the comma-separated list until it
// returns true; whether one did.
template <class Found>
bool AnyEntry(std::u16string_view list, Found found) {
  while (true) {
    const std::size_t comma = list.find(u',');
    // In "a, ,b" the entries are "a", an empty one that is skipped, and "b"; without a comma,
    // substr takes the rest.
    const std::u16string_view entry = TrimBlanks(list.substr(0, comma));
    if (!entry.empty() && found(entry)) return true;
    if (comma == std::u16string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace

bool ListedAddress(std::u16string_view list, std::u16string_view address) {
  return AnyEntry(list, [address](std::u16string_view entry) { return SameTextAscii(entry, address); });
}

bool IsRelaySender(std::u16string_view key, std::u16string_view address, std::u16string_view prompterName,
                   std::u16string_view prompterAddresses) {
  // Accepts the first non-empty entry, so a list such as " , " counts as empty.
  if (AnyEntry(prompterAddresses, [](std::u16string_view) { return true; }))
    return ListedAddress(prompterAddresses, address);
  return !prompterName.empty() && key.starts_with(u'&') && SameTextAscii(key.substr(1), prompterName);
}
