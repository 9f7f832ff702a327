/*
 * Checks the conversions between UTF-8, UTF-16 code units and raw UTF-16 bytes, and the detection
 * of byte order marks. Tables pair well-formed and broken input with the exact output expected,
 * under both ways of replacing broken UTF-8. Results are compared as hexadecimal text made by
 * Units and Bytes, which keeps unprintable characters and lone surrogates readable in a failure.
 * The encoder and the decoder deliberately disagree on lone surrogates: they can be written as
 * UTF-8 but do not decode back.
 */
#include "engine/TextCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Code units as hexadecimal, so a failure shows what came out.
std::string Units(std::u16string_view text) {
  std::string out;
  // Room for a space, four digits and the terminator; a char16_t never needs more than four
  // digits.
  char unit[8];
  for (char16_t c : text) {
    std::snprintf(unit, sizeof unit, "%s%04X", out.empty() ? "" : " ", unsigned(c));
    out += unit;
  }
  return out;
}

std::string Bytes(std::string_view bytes) {
  std::string out;
  char byte[8];
  for (char c : bytes) {
    // Plain char may be signed: without the cast, C3 would widen to FFFFFFC3 and no longer fit the
    // buffer.
    std::snprintf(byte, sizeof byte, "%s%02X", out.empty() ? "" : " ", unsigned(static_cast<unsigned char>(c)));
    out += byte;
  }
  return out;
}

// U+FFFD, the replacement character that stands in for undecodable input.
constexpr char16_t R = 0xFFFD;

TEST(TextCodec, Utf8DecodesEveryLengthAndReplacesBrokenSequencesByByteOrBySequence) {
  struct Case {
    const char* name;
    std::string bytes;
    // For E0 80 AF the first policy gives one replacement per byte, three in all, and the second
    // gives one for the run. F8 announces no length, so it and the bytes after it are separate
    // errors under both. A byte that cannot continue a sequence is not swallowed: in C3 C3 A9 the
    // second C3 still begins a good character.
    std::u16string eachByte, eachSequence;
  } cases[] = {
      {"empty", "", u"", u""},
      {"ASCII, DEL included", "A\x7F", u"A\x7F", u"A\x7F"},
      {"two bytes", "Caf\xC3\xA9", u"Caf\u00E9", u"Caf\u00E9"},
      {"three bytes, the last of the plane", "\xE2\x82\xAC\xEF\xBF\xBF", u"\u20AC\uFFFF", u"\u20AC\uFFFF"},
      {"four bytes, a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600", u"\U0001F600"},
      {"the highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", u"\U0010FFFF"},
      {"a stray continuation byte", "\x80\x41", {R, u'A'}, {R, u'A'}},
      {"overlong two bytes", "\xC0\x80", {R, R}, {R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}, {R}},
      {"a surrogate's code point", "\xED\xA0\x80", {R, R, R}, {R}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, {R}},
      {"a lead above F4", "\xF5\x80\x80\x80", {R, R, R, R}, {R}},
      {"a lead of no length", "\xF8\x88\x80", {R, R, R}, {R, R, R}},
      {"cut by another character", "\xE2\x82\x41", {R, R, u'A'}, {R, u'A'}},
      {"cut by the end", "x\xF0\x9F\x98", {u'x', R, R, R}, {u'x', R}},
      {"cut by a new lead", "\xC3\xC3\xA9", {R, u'\u00E9'}, {R, u'\u00E9'}},
      {"a broken lead and a byte that is never UTF-8", "\xC3(\xFF", {R, u'(', R}, {R, u'(', R}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Units(Utf8ToUtf16(c.bytes, Utf8Errors::EachByte)), Units(c.eachByte)) << c.name;
    EXPECT_EQ(Units(Utf8ToUtf16(c.bytes, Utf8Errors::EachSequence)), Units(c.eachSequence)) << c.name;
  }
}

TEST(TextCodec, Utf8EncodesPairsAsOneSequenceAndLoneSurrogatesAsTheirOwnValue) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string bytes;
    // False for lone surrogates: D800 is written as ED A0 80, which the decoder rejects as a
    // surrogate's code point, so only replacements would come back.
    bool roundTrip;  // well-formed UTF-16 decodes back to itself
  } cases[] = {
      {"empty", u"", "", true},
      {"one to three bytes", u"A\u00E9\u20AC\uFFFF", "A\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF", true},
      {"a surrogate pair", u"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", true},
      {"a lone high surrogate at the end", {u'a', char16_t(0xD800)}, "a\xED\xA0\x80", false},
      {"a high surrogate before a letter", {char16_t(0xDBFF), u'b'}, "\xED\xAF\xBF\x62", false},
      {"a lone low surrogate", {char16_t(0xDC00)}, "\xED\xB0\x80", false},
      {"a pair the wrong way round", {char16_t(0xDC00), char16_t(0xD800)}, "\xED\xB0\x80\xED\xA0\x80", false},
  };
  for (const Case& c : cases) {
    const std::string bytes = Utf16ToUtf8(c.text);
    EXPECT_EQ(Bytes(bytes), Bytes(c.bytes)) << c.name;
    if (c.roundTrip) {
      EXPECT_EQ(Units(Utf8ToUtf16(bytes, Utf8Errors::EachByte)), Units(c.text)) << c.name;
    }
  }
}

TEST(TextCodec, CodePointsJoinPairsOnly) {
  // D83D DE00 joins to 10000 + (3D << 10) + 200 = 1F600 in hexadecimal. DC00 D800 is in the wrong
  // order, and the last D800 has nothing after it, so these stay single.
  const std::u16string text = {u'a', 0xD83D, 0xDE00, 0xDC00, 0xD800, u'b', 0xD800};
  std::vector<char32_t> points;
  // NextCodePoint moves i past what it read, one unit or two, so the loop has no step of its own.
  for (std::size_t i = 0; i < text.size();) points.push_back(NextCodePoint(text, i));
  EXPECT_EQ(points, (std::vector<char32_t>{U'a', 0x1F600, 0xDC00, 0xD800, U'b', 0xD800}));
}

TEST(TextCodec, Utf16BytesInBothOrders) {
  const std::u16string text = u"A\u20AC\U0001F600";
  // The length is given because the data holds zero bytes, at which a plain C string would end.
  const std::string le("A\0\xAC\x20\x3D\xD8\x00\xDE", 8), be("\0A\x20\xAC\xD8\x3D\xDE\x00", 8);
  EXPECT_EQ(Bytes(Utf16ToBytes(text, false)), Bytes(le));
  EXPECT_EQ(Bytes(Utf16ToBytes(text, true)), Bytes(be));
  EXPECT_EQ(Units(Utf16FromBytes(le, false)), Units(text));
  EXPECT_EQ(Units(Utf16FromBytes(be, true)), Units(text));
  EXPECT_EQ(Units(Utf16FromBytes(le + "x", false)), Units(text)) << "a last odd byte is dropped";
}

TEST(TextCodec, MarkedTextDecodesAsItsMarkSays) {
  struct Case {
    const char* name;
    // The UTF-8 row ends in a stray 80, so it also shows that the chosen error policy reaches the
    // decoder. UTF-16 rows with zero bytes need an explicit length.
    std::string bytes;
    ByteOrderMark mark;
    std::u16string text;
  } cases[] = {
      {"UTF-16 LE", std::string("\xFF\xFE\x61\0\x04\x04", 6), ByteOrderMark::Utf16LE, u"a\u0404"},
      {"UTF-16 BE", std::string("\xFE\xFF\0a\x04\x04", 6), ByteOrderMark::Utf16BE, u"a\u0404"},
      {"UTF-8", "\xEF\xBB\xBF\x61\xD0\x84\x80", ByteOrderMark::Utf8, {u'a', u'\u0404', R}},
      {"a mark alone", "\xFF\xFE", ByteOrderMark::Utf16LE, u""},
      {"no mark", "a=b", ByteOrderMark::None, u""},
      {"half a mark", "\xEF\xBB\x61", ByteOrderMark::None, u""},
      {"nothing", "", ByteOrderMark::None, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ByteOrderMarkOf(c.bytes), c.mark) << c.name;
    const std::optional<MarkedText> marked = DecodeMarkedText(c.bytes, Utf8Errors::EachByte);
    // A mark with nothing after it yields an empty text, while input without a whole mark yields
    // no result at all. The caller can tell the two apart.
    ASSERT_EQ(marked.has_value(), c.mark != ByteOrderMark::None) << c.name;
    if (!marked) continue;
    EXPECT_EQ(marked->Mark, c.mark) << c.name;
    EXPECT_EQ(Units(marked->Text), Units(c.text)) << c.name;
    EXPECT_TRUE(c.bytes.starts_with(ByteOrderMarkBytes(c.mark))) << c.name;
  }
  EXPECT_EQ(ByteOrderMarkBytes(ByteOrderMark::None), "");
}

}  // namespace
