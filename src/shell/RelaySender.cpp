#include "shell/RelaySender.h"

#include "dialogs/SettingsText.h"
#include "protocol/AsciiText.h"

bool ListedAddress(std::u16string_view list, std::u16string_view address) {
  while (true) {
    const std::size_t comma = list.find(u',');
    const std::u16string_view entry = TrimBlanks(list.substr(0, comma));
    if (!entry.empty() && SameTextAscii(entry, address)) return true;
    if (comma == std::u16string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

bool IsRelaySender(std::u16string_view key, std::u16string_view address, std::u16string_view prompterName,
                   std::u16string_view prompterAddresses) {
  if (!prompterName.empty() && key.starts_with(u'&') && SameTextAscii(key.substr(1), prompterName)) return true;
  return ListedAddress(prompterAddresses, address);
}
