/*
 * Tests the smallest pieces of the wire format: the mapping between bytes and windows-1251
 * characters, coordinates as two such characters, cutting a prefix off a string, and hex and digit
 * fields. Coordinates rest on the mapping, because each half is computed as a byte and sent as its
 * character. The range tests mark where that byte wraps and where it becomes a control character.
 */
#include <gtest/gtest.h>

#include "engine/Exception.h"
#include "protocol/CommandFields.h"
#include "protocol/Cp1251.h"
#include "protocol/DrawCommand.h"

TEST(Cp1251, EveryByteHasItsOwnCharacter) {
  // The counter is an int because an 8-bit one would wrap before reaching 256.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(CharToCp1251(Cp1251ToChar(std::uint8_t(b))), b) << "byte " << b;
  // Spot checks against the published table, and the undefined byte's own treatment.
  EXPECT_EQ(Cp1251ToChar(0xA1), u'\u040E');
  EXPECT_EQ(Cp1251ToChar(0xBF), u'\u0457');
  EXPECT_EQ(Cp1251ToChar(0xB9), u'\u2116');
  EXPECT_EQ(Cp1251ToChar(0x88), u'\u20AC');
  EXPECT_EQ(Cp1251ToChar(0x98), u'\u0098');
  EXPECT_EQ(Cp1251ToChar(0xFF), u'\u044F');
}

TEST(Cp1251, CharacterOutsideTheTableIsQuestionMark) {
  for (char16_t c : {u'\u0099', u'\u00C4', u'\u4E00', u'\uFFFD', char16_t(0xD800)})
    EXPECT_EQ(CharToCp1251(c), '?') << int(c);
}

// The first byte is 192 + value / 32 and the second 192 + value % 32, with division towards zero.
// So 100 gives 195 and 196, ГД, while -31 gives 192 and 161, АЎ.
TEST(Coordinate, KnownCharacters) {
  struct Case {
    std::int32_t value;
    std::u16string text;
  } cases[] = {
      {0, u"АА"},  {31, u"АЯ"},  {32, u"БА"},  {100, u"ГД"}, {599, u"ТЧ"}, {799, u"ШЯ"},        {2047, u"яЯ"},
      {-1, u"Аї"}, {-31, u"АЎ"}, {-32, u"їА"}, {10, u"АК"},  {50, u"БТ"},  {-1280, u"\u0098А"},  // first byte 0x98
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CoordToStr(c.value), c.text) << c.value;
    EXPECT_EQ(StrToCoord(c.text), c.value) << c.value;
  }
}

TEST(Coordinate, WholeRangeComesBackAndAboveItWraps) {
  for (std::int32_t v = kMinCoord; v <= kMaxCoord; ++v) ASSERT_EQ(StrToCoord(CoordToStr(v)), v) << v;
  // One past the end the first byte goes from 255 to 0, which takes 256 * 32 = 8192 off the value.
  EXPECT_EQ(StrToCoord(CoordToStr(2048)), -6144);
  EXPECT_EQ(StrToCoord(CoordToStr(kMinCoord - 1)), kMinCoord - 1 + 8192);
}

TEST(Coordinate, SentRangeHasNoControlCharacters) {
  // A TAB would split the command on receipt, CR, LF or NUL cut the message.
  const auto printable = [](const std::u16string& s) { return s[0] >= u' ' && s[1] >= u' '; };
  for (std::int32_t v = kMinSentCoord; v <= kMaxCoord; ++v) ASSERT_TRUE(printable(CoordToStr(v))) << v;
  // The lowest sendable value, -5151, starts with a space, byte 32; one less starts with byte 31.
  // Above the top, 2048 starts with NUL.
  EXPECT_FALSE(printable(CoordToStr(kMinSentCoord - 1)));
  EXPECT_FALSE(printable(CoordToStr(kMaxCoord + 1)));
}

TEST(Coordinate, ReadingTakesTwoCharactersAndMapsForeignOnesToQuestionMark) {
  EXPECT_EQ(StrToCoord(u"ГДxyz"), 100);
  // A foreign first character counts as '?', byte 63; 6336 is 192 * 32 + 192, the offset that
  // makes АА zero.
  EXPECT_EQ(StrToCoord(u"\u4E00А"), '?' * 32 + 192 - 6336);
  EXPECT_THROW(StrToCoord(u"Г"), Exception);
  EXPECT_THROW(StrToCoord(u""), Exception);
}

// A count beyond the end takes everything, and zero or a negative one takes nothing.
TEST(CutLeft, TakesWhatIsThere) {
  struct Case {
    std::u16string s;
    std::int32_t n;
    std::u16string head, rest;
  } cases[] = {
      {u"abcdef", 2, u"ab", u"cdef"}, {u"ab", 5, u"ab", u""}, {u"ab", 0, u"", u"ab"},
      {u"ab", -3, u"", u"ab"},        {u"", 2, u"", u""},
  };
  for (const auto& c : cases) {
    std::u16string s = c.s;
    EXPECT_EQ(CutLeft(s, c.n), c.head);
    EXPECT_EQ(s, c.rest);
    // The view form moves only the view along; the characters of c.s stay as they are.
    std::u16string_view v = c.s;
    EXPECT_EQ(CutLeft(v, c.n), c.head);
    EXPECT_EQ(v, c.rest);
  }
}

TEST(Fields, HexByteAndDigitRules) {
  struct Case {
    std::u16string field;
    int value;  // -1: invalid
  } hex[] = {{u"ff", 255}, {u"FF", 255}, {u"0a", 10}, {u"37", 55}, {u"F", 15},     {u"", -1},
             {u"G1", -1},  {u"1G", -1},  {u" 1", -1}, {u"+1", -1}, {u"\uFF11", -1}},
    digit[] = {{u"0", 0}, {u"9", 9}, {u"", -1}, {u"a", -1}, {u"\u0661", -1}};
  // Folds a rejected field into -1, which no byte can equal, so one table serves valid and invalid
  // input.
  const auto value = [](std::optional<std::uint8_t> v) { return v ? int(*v) : -1; };
  for (const auto& c : hex) EXPECT_EQ(value(ReadHexByte(c.field)), c.value) << "hex field of " << c.field.size();
  for (const auto& c : digit) EXPECT_EQ(value(ReadDigit(c.field)), c.value) << "digit field";

  EXPECT_EQ(HexByteField(0), u"00");
  EXPECT_EQ(HexByteField(171), u"AB");
  // Values out of range are held to the nearest one that fits, keeping the field's width.
  EXPECT_EQ(HexByteField(300), u"FF");
  EXPECT_EQ(HexByteField(-1), u"00");
  EXPECT_EQ(DigitField(12), u"9");
}
