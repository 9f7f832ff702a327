#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 and UTF-16 in bytes: the settings file, transcripts, the stand-in's scripts and
// logs, names handed to native libraries. Plain code: no locale, no operating system.

// The code point at text[i], a surrogate pair joined into one; an unpaired surrogate
// stands for itself. Advances i past what it read. i must be below text.size().
char32_t NextCodePoint(std::u16string_view text, std::size_t& i);

// UTF-8 of UTF-16 text. A surrogate pair becomes one four-byte sequence; an unpaired
// surrogate is written as the three bytes of its own value, so distinct names stay
// distinct (such output is not well-formed UTF-8).
std::string Utf16ToUtf8(std::u16string_view text);

// What a decoder makes of bytes that are not well-formed UTF-8 (overlong forms, surrogate
// code points, values above U+10FFFF, cut or stray sequences). Each case is one U+FFFD for:
enum class Utf8Errors {
  // every byte at which no well-formed sequence begins (decoding goes on at the next byte);
  EachByte,
  // a lead byte together with the continuation bytes after it, up to the length the lead
  // announces; a byte that announces no length (a stray continuation, F8 to FF) alone.
  EachSequence,
};
std::u16string Utf8ToUtf16(std::string_view bytes, Utf8Errors errors);

// UTF-16 code units of bytes in the given byte order, no byte-order mark expected; a last
// odd byte is dropped.
std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian);
// The code units of text as bytes in the given byte order, without a byte-order mark.
std::string Utf16ToBytes(std::u16string_view text, bool bigEndian);

enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE };
// The mark bytes begin with ("\xFF\xFE", "\xFE\xFF" or "\xEF\xBB\xBF").
ByteOrderMark ByteOrderMarkOf(std::string_view bytes);
// The bytes of a mark; empty for None.
std::string_view ByteOrderMarkBytes(ByteOrderMark mark);

// Text that begins with a byte-order mark, decoded as the mark says (errors applies to
// UTF-8); nullopt for bytes without a mark, which only the caller's code page can read.
struct MarkedText {
  ByteOrderMark Mark;
  std::u16string Text;
};
std::optional<MarkedText> DecodeMarkedText(std::string_view bytes, Utf8Errors errors);
