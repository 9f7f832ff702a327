/*
 * Translates paint commands to and from their text form: a code letter followed by fields that are
 * recognised by position alone. EncodeCommand builds the text through a TCommandWriter;
 * ReadCommand picks the command type by the first letter and lets a TCommandReader take the fields
 * off the front. The two sides share no description of the layout, so a change to the fields of a
 * command has to be made in both its EncodeCommand and its ReadFields. Undo, redo and clear are
 * whole words without fields.
 */
#include "protocol/DrawCommand.h"

#include <algorithm>

#include "engine/Exception.h"
#include "protocol/CommandFields.h"
#include "protocol/FontList.h"

namespace {

constexpr std::size_t kTokenWidth = 6;

class TCommandWriter {
 public:
  explicit TCommandWriter(char16_t code) : text_(1, code) {}
  TCommandWriter& Hex(std::int32_t v) { return Put(HexByteField(v)); }
  TCommandWriter& Digit(std::int32_t v) { return Put(DigitField(v)); }
  // 3000 is sent as 2047; unclamped it would wrap and be read as -5192.
  TCommandWriter& Coord(std::int32_t v) { return Put(CoordToStr(std::clamp(v, kMinSentCoord, kMaxCoord))); }
  TCommandWriter& Point(TPoint p) { return Coord(p.X).Coord(p.Y); }
  TCommandWriter& Token(std::u16string_view token) {
    // Any other length would shift the fields after it, which the reader finds only by counting
    // characters.
    if (token.size() != kTokenWidth) throw Exception(u"paint-source token must have six characters");
    return Put(token);
  }
  TCommandWriter& Put(std::u16string_view s) {
    text_ += s;
    return *this;
  }
  // Moves the text out, so this has to be the last call on a writer.
  std::u16string Text() { return std::move(text_); }

 private:
  std::u16string text_;
};

// Takes the fields of a received command off its front, counting those read by their
// rules; the first one that breaks its rule fails the reader for good.
class TCommandReader {
 public:
  explicit TCommandReader(std::u16string_view rest) : rest_(rest) {}

  bool Hex(std::uint8_t& out) { return Take(ReadHexByte(CutLeft(rest_, 2)), out); }
  bool Digit(std::uint8_t& out) { return Take(ReadDigit(CutLeft(rest_, 1)), out); }
  bool Coord(std::int32_t& out) {
    const std::u16string_view field = CutLeft(rest_, 2);
    // StrToCoord throws on a short field; this test turns a command that ends early into a failed
    // read instead.
    if (field.size() < 2) return Fail();
    out = StrToCoord(field);
    return Count();
  }
  // A short token is still a token (the paint source ignores it), so this never fails.
  bool Token(std::u16string& out) {
    out = std::u16string(CutLeft(rest_, kTokenWidth));
    return Count();
  }
  // Whole points up to the end; one to three characters left over are ignored.
  bool Points(std::vector<TPoint>& out) {
    // Eleven characters give two points and leave three over. With fewer than four the list is
    // empty, which still counts as a field read.
    out.resize(rest_.size() / 4);
    for (TPoint& p : out) {
      p.X = StrToCoord(CutLeft(rest_, 2));
      p.Y = StrToCoord(CutLeft(rest_, 2));
    }
    rest_ = {};
    return Count();
  }
  // The rest without its first and its last character.
  bool Text(std::u16string& out) {
    // " Hi " gives "Hi". The outer characters are dropped without a look at what they are, and a
    // rest of two or fewer gives an empty text.
    out = rest_.size() <= 2 ? std::u16string() : std::u16string(rest_.substr(1, rest_.size() - 2));
    rest_ = {};
    return Count();
  }

  int FieldsRead() const { return read_; }

 private:
  bool Take(std::optional<std::uint8_t> v, std::uint8_t& out) {
    // On failure out is not written, so the command keeps the value it had in that field.
    if (!v) return Fail();
    out = *v;
    return Count();
  }
  bool Count() {
    ++read_;
    return true;
  }
  // Records nothing in the reader: reading stops because the && chains in ReadFields make no
  // further call after a false.
  static bool Fail() { return false; }

  std::u16string_view rest_;
  int read_ = 0;
};

// The calls run from left to right, so their order is the order of the fields in the text and must
// match what EncodeCommand writes for the same type.
bool ReadFields(TCommandReader& r, TStrokeCommand& c) {
  return r.Hex(c.Alpha) && r.Token(c.Source) && r.Hex(c.Size) && r.Points(c.Points);
}

bool ReadFields(TCommandReader& r, TFigureCommand& c) {
  return r.Hex(c.Alpha) && r.Token(c.BorderSource) && r.Token(c.FillSource) && r.Digit(c.Style) &&
         r.Hex(c.BorderWidth) && r.Coord(c.X1) && r.Coord(c.Y1) && r.Coord(c.X2) && r.Coord(c.Y2);
}

bool ReadFields(TCommandReader& r, TStampCommand& c) {
  return r.Hex(c.Alpha) && r.Token(c.Source) && r.Hex(c.Size) && r.Hex(c.Index) && r.Coord(c.X) && r.Coord(c.Y);
}

bool ReadFields(TCommandReader& r, TFillCommand& c) {
  return r.Hex(c.Alpha) && r.Token(c.Source) && r.Coord(c.X) && r.Coord(c.Y);
}

bool ReadFields(TCommandReader& r, TTextCommand& c) {
  return r.Hex(c.Alpha) && r.Token(c.Source) && r.Digit(c.FontStyle) && r.Digit(c.FontIndex) && r.Hex(c.FontSize) &&
         r.Coord(c.X) && r.Coord(c.Y) && r.Text(c.Text);
}

// The command is returned even when a field fails, filled as far as reading got. "F80ABCDEF" sets
// alpha to 128 and the source to "ABCDEF", then fails at X: Invalid, with two fields read.
template <class Command>
TCommandRead Read(Command command, std::u16string_view fields) {
  TCommandReader reader(fields);
  const bool ok = ReadFields(reader, command);
  return {ok ? TReadStatus::Valid : TReadStatus::Invalid, std::move(command), reader.FieldsRead()};
}

}  // namespace

std::u16string EncodeCommand(const TStrokeCommand& c) {
  TCommandWriter w(c.Code);
  w.Hex(c.Alpha).Token(c.Source).Hex(c.Size);
  for (const TPoint& p : c.Points) w.Point(p);
  return w.Text();
}

std::u16string EncodeCommand(const TFigureCommand& c) {
  return TCommandWriter(c.IsEllipse ? u'E' : u'R')
      .Hex(c.Alpha)
      .Token(c.BorderSource)
      .Token(c.FillSource)
      .Digit(c.Style)
      .Hex(c.BorderWidth)
      .Coord(c.X1)
      .Coord(c.Y1)
      .Coord(c.X2)
      .Coord(c.Y2)
      .Text();
}

std::u16string EncodeCommand(const TStampCommand& c) {
  return TCommandWriter(u'S').Hex(c.Alpha).Token(c.Source).Hex(c.Size).Hex(c.Index).Coord(c.X).Coord(c.Y).Text();
}

std::u16string EncodeCommand(const TFillCommand& c) {
  return TCommandWriter(u'F').Hex(c.Alpha).Token(c.Source).Coord(c.X).Coord(c.Y).Text();
}

std::u16string EncodeCommand(const TTextCommand& c) {
  std::u16string text;
  // Characters below the blank, such as tabs and line breaks, are left out.
  std::copy_if(c.Text.begin(), c.Text.end(), std::back_inserter(text), [](char16_t ch) { return ch >= u' '; });
  // The text goes between two blanks because the reader drops the first and last character of what
  // remains; without them it would lose letters.
  return TCommandWriter(u'T')
      .Hex(c.Alpha)
      .Token(c.Source)
      .Digit(c.FontStyle)
      .Digit(c.FontIndex)
      .Hex(c.FontSize)
      .Coord(c.X)
      .Coord(c.Y)
      .Put(u" ")
      .Put(text)
      .Put(u" ")
      .Text();
}

std::u16string EncodeCommand(TControlCommand c) {
  switch (c) {
    case TControlCommand::Clear:
      return u"CLBRD";
    case TControlCommand::Undo:
      return u"UNDO";
    case TControlCommand::Redo:
      return u"REDO";
  }
  throw Exception(u"unknown control command");
}

std::u16string EncodeCommand(const TPaintCommand& c) {
  return std::visit([](const auto& command) { return EncodeCommand(command); }, c);
}

bool IsBlankText(std::u16string_view text) {
  // An empty text counts as blank too, and so do control characters.
  return std::all_of(text.begin(), text.end(), [](char16_t ch) { return ch <= u' '; });
}

std::uint8_t FontStyleOf(bool bold, bool italic, bool underline) {
  // Each style has its own bit: bold with underline gives 5. The highest sum, 7, still fits a
  // one-digit field.
  return std::uint8_t((bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0));
}

std::optional<TTextCommand> MakeTextCommand(std::uint8_t alpha, std::u16string source, const TFont32& font,
                                            std::int32_t x, std::int32_t y, std::u16string text) {
  if (IsBlankText(text)) return std::nullopt;
  TTextCommand c;
  c.Alpha = alpha;
  c.Source = std::move(source);
  c.FontStyle = FontStyleOf(font.Bold, font.Italic, font.Underline);
  c.FontIndex = FontIndexOf(font.Name);
  // Clamped before the cast: 300 becomes 255, where the cast alone would leave 44.
  c.FontSize = std::uint8_t(std::clamp(font.Size, 0, 255));
  c.X = x;
  c.Y = y;
  c.Text = std::move(text);
  return c;
}

TCommandRead ReadCommand(std::u16string_view element) {
  // These two words have four characters, so they must be compared before the length test below
  // turns them away.
  if (element == u"UNDO") return {TReadStatus::Valid, TControlCommand::Undo, 0};
  if (element == u"REDO") return {TReadStatus::Valid, TControlCommand::Redo, 0};
  if (element.size() < 5) return {};
  if (element == u"CLBRD") return {TReadStatus::Valid, TControlCommand::Clear, 0};
  const std::u16string_view fields = element.substr(1);
  switch (element[0]) {
    case u'P':
    case u'B': {
      TStrokeCommand stroke;
      // Both letters share one type, so the letter is kept for EncodeCommand to write back.
      stroke.Code = element[0];
      return Read(std::move(stroke), fields);
    }
    case u'R':
    case u'E': {
      TFigureCommand figure;
      figure.IsEllipse = element[0] == u'E';
      return Read(std::move(figure), fields);
    }
    case u'S':
      return Read(TStampCommand{}, fields);
    case u'F':
      return Read(TFillCommand{}, fields);
    case u'T':
      return Read(TTextCommand{}, fields);
    default:
      return {};
  }
}
