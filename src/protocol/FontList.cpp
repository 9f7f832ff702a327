/*
 * Keeps the fonts of text commands in a fixed table and finds a name's position by linear search
 * through it.
 */
#include "protocol/FontList.h"

#include "protocol/AsciiText.h"

const std::array<std::u16string_view, 9>& FontNames() {
  // Positions are sent in commands, so entries must keep their order: "tahoma" gives 5.
  static constexpr std::array<std::u16string_view, 9> kNames = {
      u"Arial",  u"Comic Sans MS",   u"Courier New",  u"Garamond", u"Microsoft Sans Serif",
      u"Tahoma", u"Times New Roman", u"Trebuchet MS", u"Verdana"};
  return kNames;
}

std::uint8_t FontIndexOf(std::u16string_view name) {
  const auto& names = FontNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameTextAscii(names[i], name)) return std::uint8_t(i);
  return kNoFontIndex;
}
