/*
 * Converts text between UTF-16 strings and UTF-8 or UTF-16 bytes, and recognises a leading byte
 * order mark. DecodeMarkedText joins the pieces: it finds the mark, cuts it off and passes the
 * rest to the matching decoder. Malformed UTF-8 turns into U+FFFD instead of stopping the
 * conversion. The functions share no mutable state, so they can be called in any order.
 */
#include "engine/TextCodec.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c < 0xDC00;
}
bool IsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c < 0xE000;
}

// Expects at most 0x10FFFF, so that 20 bits remain after the subtraction, ten for each surrogate.
// U+1F600 leaves 0xF600 and becomes D83D DE00.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += char16_t(c);
    return;
  }
  c -= 0x10000;
  out += char16_t(0xD800 + (c >> 10));
  out += char16_t(0xDC00 + (c & 0x3FF));
}

}  // namespace

// Needs i < text.size() and moves i past the one or two units read. An unpaired surrogate comes
// back as it stands, and the end is checked before the second unit is read.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
  const char32_t c = text[i++];
  if (!IsHighSurrogate(c) || i == text.size() || !IsLowSurrogate(text[i])) return c;
  return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // For example, U+20AC becomes E2 82 AC.
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view bytes, Utf8Errors errors) {
  const auto byte = [bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};  // below: an overlong form
  std::u16string out;
  // Enough for any input: each unit written uses up at least one byte, and a surrogate pair uses
  // four.
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      out += char16_t(lead);
      ++i;
      continue;
    }
    // The sequence's length as the lead announces it (0: none) and the lead's value bits.
    const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    // The shift leaves 5, 4 or 3 value bits for lengths 2, 3 and 4.
    char32_t code = lead & (0x7F >> length);
    std::size_t k = 1;  // the lead and the continuation bytes after it, up to length
    for (; length != 0 && k < length && i + k < bytes.size() && (byte(i + k) & 0xC0) == 0x80; ++k)
      code = (code << 6) | (byte(i + k) & 0x3F);
    // C0 80 is refused here: its code 0 lies below the 0x80 that two bytes must reach.
    const bool valid = length != 0 && k == length && code >= kLeast[length] && code <= 0x10FFFF &&
                       !IsHighSurrogate(code) && !IsLowSurrogate(code);
    if (!valid) {
      out += kReplacement;
      // k is at least 1, so the loop always advances. For E2 82 41, EachSequence skips two bytes
      // and writes one replacement; otherwise 82 is read again and gets its own. Either way 41 is
      // kept as a letter.
      i += errors == Utf8Errors::EachSequence ? k : 1;
      continue;
    }
    AppendUtf16(out, code);
    i += length;
  }
  return out;
}

std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian) {
  // An odd last byte is dropped.
  std::u16string out(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Without the unsigned casts, bytes from 0x80 up could be sign-extended and spoil the other
    // half of the unit.
    const auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
    out[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
  }
  return out;
}

std::string Utf16ToBytes(std::u16string_view text, bool bigEndian) {
  std::string out;
  out.reserve(2 * text.size());
  for (char16_t c : text) {
    const char high = char(c >> 8), low = char(c & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
  return out;
}

ByteOrderMark ByteOrderMarkOf(std::string_view bytes) {
  // The marks start with different bytes, so the order of trial does not matter.
  for (ByteOrderMark mark : {ByteOrderMark::Utf16LE, ByteOrderMark::Utf16BE, ByteOrderMark::Utf8})
    if (bytes.starts_with(ByteOrderMarkBytes(mark))) return mark;
  return ByteOrderMark::None;
}

std::string_view ByteOrderMarkBytes(ByteOrderMark mark) {
  switch (mark) {
    case ByteOrderMark::Utf8:
      return "\xEF\xBB\xBF";
    case ByteOrderMark::Utf16LE:
      return "\xFF\xFE";
    case ByteOrderMark::Utf16BE:
      return "\xFE\xFF";
    case ByteOrderMark::None:
      break;
  }
  return {};
}

// Returns nullopt only when there is no mark, leaving the encoding to the caller; a mark with
// nothing after it gives an empty text. The errors choice affects UTF-8 alone.
std::optional<MarkedText> DecodeMarkedText(std::string_view bytes, Utf8Errors errors) {
  const ByteOrderMark mark = ByteOrderMarkOf(bytes);
  const std::string_view body = bytes.substr(ByteOrderMarkBytes(mark).size());
  switch (mark) {
    case ByteOrderMark::Utf8:
      return MarkedText{mark, Utf8ToUtf16(body, errors)};
    case ByteOrderMark::Utf16LE:
    case ByteOrderMark::Utf16BE:
      return MarkedText{mark, Utf16FromBytes(body, mark == ByteOrderMark::Utf16BE)};
    case ByteOrderMark::None:
      break;
  }
  return std::nullopt;
}
