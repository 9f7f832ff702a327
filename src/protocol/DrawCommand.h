#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Bitmap32.h"
#include "engine/Geometry.h"

// The drawing commands as plain values, their text form and the reading of a received
// one. A paint-source token is carried as its six characters; turning it into a paint
// source (TTexture::FromText) is the applier's business.

// "P" pencil stroke (a straight line is a stroke of two points), "B" brush stroke.
struct TStrokeCommand {
  char16_t Code = u'P';
  std::uint8_t Alpha = 255;
  std::u16string Source;  // paint-source token
  std::uint8_t Size = 0;  // "P": pen width in pixels; "B": brush index
  std::vector<TPoint> Points;
  friend bool operator==(const TStrokeCommand&, const TStrokeCommand&) = default;
};

// "R" rectangle, "E" ellipse.
struct TFigureCommand {
  bool IsEllipse = false;
  std::uint8_t Alpha = 255;
  std::u16string BorderSource;
  std::u16string FillSource;
  std::uint8_t Style = 0;  // 0 fill only, 1 border only, 2 border and fill; 3..9 are read as sent
  std::uint8_t BorderWidth = 0;
  std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  friend bool operator==(const TFigureCommand&, const TFigureCommand&) = default;
};

// "S" stamp, drawn Size x 8 pixels square.
struct TStampCommand {
  std::uint8_t Alpha = 255;
  std::u16string Source;
  std::uint8_t Size = 0;
  std::uint8_t Index = 0;
  std::int32_t X = 0, Y = 0;
  friend bool operator==(const TStampCommand&, const TStampCommand&) = default;
};

// "F" flood fill.
struct TFillCommand {
  std::uint8_t Alpha = 255;
  std::u16string Source;
  std::int32_t X = 0, Y = 0;
  friend bool operator==(const TFillCommand&, const TFillCommand&) = default;
};

// "T" text. On the wire the text stands between two spaces.
struct TTextCommand {
  std::uint8_t Alpha = 255;
  std::u16string Source;
  std::uint8_t FontStyle = 0;  // 1 bold + 2 italic + 4 underline
  std::uint8_t FontIndex = 0;  // position in FontNames(); 9 names none of them
  std::uint8_t FontSize = 0;   // points
  std::int32_t X = 0, Y = 0;
  std::u16string Text;
  friend bool operator==(const TTextCommand&, const TTextCommand&) = default;
};

// "CLBRD", "UNDO", "REDO".
enum class TControlCommand { Clear, Undo, Redo };

using TPaintCommand =
    std::variant<TStrokeCommand, TFigureCommand, TStampCommand, TFillCommand, TTextCommand, TControlCommand>;

// Command texts. Every field is written with its fixed width. Two guards keep the text
// readable by every peer: coordinates are clamped to kMinSentCoord..kMaxCoord (beyond them
// a coordinate would come back wrapped, or its first character would be a control
// character such as TAB, CR or NUL that splits or cuts the message), and characters below
// U+0020 are left out of a text, so the command can never carry a TAB. A token must have
// six characters (Exception otherwise).
constexpr std::int32_t kMinSentCoord = -5151;
std::u16string EncodeCommand(const TStrokeCommand& c);
std::u16string EncodeCommand(const TFigureCommand& c);
std::u16string EncodeCommand(const TStampCommand& c);
std::u16string EncodeCommand(const TFillCommand& c);
std::u16string EncodeCommand(const TTextCommand& c);
std::u16string EncodeCommand(TControlCommand c);
std::u16string EncodeCommand(const TPaintCommand& c);

// A text that is empty once the characters up to U+0020 are trimmed from both ends is not
// sent at all; any other text is sent untrimmed.
bool IsBlankText(std::u16string_view text);
// The font style digit of the three flags.
std::uint8_t FontStyleOf(bool bold, bool italic, bool underline);
// The text command for a text typed in a font: style from its flags, index from its name
// (FontIndexOf), size in points; nothing when the text is blank.
std::optional<TTextCommand> MakeTextCommand(std::uint8_t alpha, std::u16string source, const TFont32& font,
                                            std::int32_t x, std::int32_t y, std::u16string text);

enum class TReadStatus {
  Ignored,  // not a command: empty, shorter than five characters, an unknown code or word
  Invalid,  // a field broke its rule: the command is dropped
  Valid,
};

struct TCommandRead {
  TReadStatus Status = TReadStatus::Ignored;
  // Valid: the whole command. Invalid: the fields read before the one that broke its rule,
  // in the alternative of the command's code; the others keep their defaults.
  TPaintCommand Command;
  // Fields read by their rules, in the order of the command: the code is not counted,
  // alpha is 1, the first token 2, then "P"/"B" size, "R"/"E" fill token, ... An applier
  // that keeps working objects across the commands of one message uses this to carry out
  // what an invalid command read before it failed (FieldsRead >= 2: its token was read).
  int FieldsRead = 0;
};

// Reads one element of a received payload. "UNDO" and "REDO" are compared exactly,
// letter case included; so is "CLBRD". Points run to the end: characters left over after
// the last whole point are ignored, as is a text field's first and last character.
TCommandRead ReadCommand(std::u16string_view element);
