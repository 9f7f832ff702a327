#include "shell/RelaySender.h"

namespace {

char16_t LatinLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool Blank(char16_t c) {
  return c <= u' ';
}

std::u16string_view Trimmed(std::u16string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool SameIgnoringLatinCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LatinLower(a[i]) != LatinLower(b[i])) return false;
  return true;
}

bool ListedAddress(std::u16string_view list, std::u16string_view address) {
  while (true) {
    const std::size_t comma = list.find(u',');
    const std::u16string_view entry = Trimmed(list.substr(0, comma));
    if (!entry.empty() && SameIgnoringLatinCase(entry, address)) return true;
    if (comma == std::u16string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

bool IsRelaySender(std::u16string_view key, std::u16string_view address, std::u16string_view prompterName,
                   std::u16string_view prompterAddresses) {
  if (!prompterName.empty() && key.starts_with(u'&') && SameIgnoringLatinCase(key.substr(1), prompterName)) return true;
  return ListedAddress(prompterAddresses, address);
}
