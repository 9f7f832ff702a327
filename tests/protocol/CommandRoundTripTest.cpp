/*
 * Checks the wire format in both directions, mostly through a table of commands. Each row is
 * encoded where it has values to start from, then wrapped, recognised, unwrapped, split and read,
 * and the result is encoded and read once more. The helper functions build the commands for the
 * table and for the tests after it. Those tests pin the length of each kind of command and show
 * that paint sources keep their meaning as six-character tokens.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/Texture.h"
#include "protocol/CommandFields.h"
#include "protocol/DrawCommand.h"
#include "protocol/FontList.h"
#include "protocol/PaintMessage.h"

namespace {

// One row: a command built from values (when given) must encode to `wire`; `wire`, sent in
// its envelope, must read back as `decoded`, and `decoded` must encode to `canonical` (the wire text itself unless
// the wire text is not the one our encoder writes), which reads back as `decoded` again.
struct RoundTrip {
  const char* name;
  // Left empty for wire forms the encoder does not write; such rows are tested from reading
  // onwards.
  std::optional<TPaintCommand> from;
  std::u16string wire;
  // Can differ from the values in `from` where encoding loses something: a fill at 3000, -6000
  // reads back at kMaxCoord, kMinSentCoord, and a tab inside a text is gone.
  TPaintCommand decoded;
  std::u16string canonical = {};
};

// The code is P or B and decides the kind of stroke. An empty list of points is allowed and still
// makes a valid command.
TStrokeCommand Stroke(char16_t code, std::uint8_t alpha, std::u16string source, std::uint8_t size,
                      std::vector<TPoint> points) {
  TStrokeCommand c;
  c.Code = code, c.Alpha = alpha, c.Source = std::move(source), c.Size = size, c.Points = std::move(points);
  return c;
}

// The rectangle only carries the two corners, which go into the command unchanged and in the given
// order. Alpha stands last so that most rows can leave it at 255.
TFigureCommand Figure(bool ellipse, std::u16string border, std::u16string fill, std::uint8_t style, std::uint8_t width,
                      TRect r, std::uint8_t alpha = 255) {
  TFigureCommand c;
  c.IsEllipse = ellipse, c.Alpha = alpha, c.BorderSource = std::move(border), c.FillSource = std::move(fill);
  c.Style = style, c.BorderWidth = width, c.X1 = r.Left, c.Y1 = r.Top, c.X2 = r.Right, c.Y2 = r.Bottom;
  return c;
}

// Alpha is not a parameter here and keeps the command's default, which the table shows on the wire
// as FF.
TStampCommand Stamp(std::u16string source, std::uint8_t size, std::uint8_t index, TPoint p) {
  TStampCommand c;
  c.Source = std::move(source), c.Size = size, c.Index = index, c.X = p.X, c.Y = p.Y;
  return c;
}

TFillCommand Fill(std::uint8_t alpha, std::u16string source, TPoint p) {
  TFillCommand c;
  c.Alpha = alpha, c.Source = std::move(source), c.X = p.X, c.Y = p.Y;
  return c;
}

// Takes the text without the two spaces that the encoder puts around it. Alpha stays at its
// default, as for stamps.
TTextCommand Text(std::u16string source, std::uint8_t style, std::uint8_t font, std::uint8_t size, TPoint p,
                  std::u16string text) {
  TTextCommand c;
  c.Source = std::move(source), c.FontStyle = style, c.FontIndex = font, c.FontSize = size, c.X = p.X, c.Y = p.Y;
  c.Text = std::move(text);
  return c;
}

// On the wire these points are АК АФ and БИ АФ. Each coordinate is two characters counted from А
// in steps of 32 and 1, so 40 = 1 * 32 + 8 gives Б and И.
const std::vector<TPoint> kPencil = {{10, 20}, {40, 20}};

std::vector<RoundTrip> Table() {
  const auto pencil = Stroke(u'P', 255, u"000000", 5, kPencil);
  return {
      // Reference commands, the same in every copy.
      {"pencil stroke", pencil, u"PFF00000005АКАФБИАФ", pencil},
      {"flood fill in red", Fill(255, u"0000FF", {100, 50}), u"FFF0000FFГДБТ", Fill(255, u"0000FF", {100, 50})},
      {"rectangle", Figure(false, u"000000", u"FFFFFF", 2, 5, {10, 20, 100, 50}), u"RFF000000FFFFFF205АКАФГДБТ",
       Figure(false, u"000000", u"FFFFFF", 2, 5, {10, 20, 100, 50})},
      {"text Hi", Text(u"FF0000", FontStyleOf(true, true, false), FontIndexOf(u"Tahoma"), 14, {100, 50}, u"Hi"),
       u"TFFFF0000350EГДБТ Hi ", Text(u"FF0000", 3, 5, 14, {100, 50}, u"Hi")},
      {"texture source", Fill(255, u"T03000", {0, 0}), u"FFFT03000АААА", Fill(255, u"T03000", {0, 0})},
      // Every other kind and the edges of each field.
      {"click: one point", Stroke(u'P', 255, u"000000", 1, {{0, 0}}), u"PFF00000001АААА",
       Stroke(u'P', 255, u"000000", 1, {{0, 0}})},
      {"straight line", Stroke(u'P', 55, u"T0EFFF", 16, {{-1, -32}, {799, 599}}), u"P37T0EFFF10АїїАШЯТЧ",
       Stroke(u'P', 55, u"T0EFFF", 16, {{-1, -32}, {799, 599}})},
      {"brush stroke", Stroke(u'B', 128, u"00FF00", 11, {{1, 2}, {3, 4}, {2047, 2047}}), u"B8000FF000BАБАВАГАДяЯяЯ",
       Stroke(u'B', 128, u"00FF00", 11, {{1, 2}, {3, 4}, {2047, 2047}})},
      {"ellipse, alpha 0", Figure(true, u"T01000", u"123456", 0, 16, {-31, 0, 32, 31}, 0),
       u"E00T010001234560"
       u"10АЎААБААЯ",
       Figure(true, u"T01000", u"123456", 0, 16, {-31, 0, 32, 31}, 0)},
      {"figure style 9", Figure(false, u"000000", u"000000", 9, 1, {0, 0, 0, 0}), u"RFF000000000000901АААААААА",
       Figure(false, u"000000", u"000000", 9, 1, {0, 0, 0, 0})},
      {"stamp", Stamp(u"ABCDEF", 16, 24, {400, 300}), u"SFFABCDEF1018МРЙМ", Stamp(u"ABCDEF", 16, 24, {400, 300})},
      {"text with both spaces kept", Text(u"000000", 7, 8, 72, {0, 0}, u" a "), u"TFF0000007848АААА  a  ",
       Text(u"000000", 7, 8, 72, {0, 0}, u" a ")},
      {"text in another script", Text(u"000000", 0, 0, 8, {5, 5}, u"Привет\tмир\x01"), u"TFF0000000008АЕАЕ Приветмир ",
       Text(u"000000", 0, 0, 8, {5, 5}, u"Приветмир")},
      {"font outside the list", Text(u"000000", 0, FontIndexOf(u"Wingdings"), 10, {1, 1}, u"x"),
       u"TFF000000090AАБАБ x ", Text(u"000000", 0, 9, 10, {1, 1}, u"x")},
      {"coordinates beyond the sendable range are clamped", Fill(255, u"000000", {3000, -6000}), u"FFF000000яЯ Ў",
       Fill(255, u"000000", {kMaxCoord, kMinSentCoord})},
      {"coordinate with byte 0x98", Fill(255, u"000000", {-1280, 0}), u"FFF000000\u0098ААА",
       Fill(255, u"000000", {-1280, 0})},
      {"clear", TControlCommand::Clear, u"CLBRD", TControlCommand::Clear},
      {"undo", TControlCommand::Undo, u"UNDO", TControlCommand::Undo},
      {"redo", TControlCommand::Redo, u"REDO", TControlCommand::Redo},
      // Received forms our encoder does not write.
      {"lower-case hex", std::nullopt, u"Pff00000005АКАФ", Stroke(u'P', 255, u"000000", 5, {{10, 20}}),
       u"PFF00000005АКАФ"},
      {"three characters after the last point", std::nullopt, u"PFF00000005АКАФБИА",
       Stroke(u'P', 255, u"000000", 5, {{10, 20}}), u"PFF00000005АКАФ"},
      {"one character after the last point", std::nullopt, u"BFF00000000АКАФБ",
       Stroke(u'B', 255, u"000000", 0, {{10, 20}}), u"BFF00000000АКАФ"},
      {"one hex digit left for the pen width", std::nullopt, u"PFF0000005", Stroke(u'P', 255, u"000000", 5, {}),
       u"PFF00000005"},
      {"pen width 00, no points", std::nullopt, u"PFF00000000", Stroke(u'P', 255, u"000000", 0, {}), u"PFF00000000"},
      {"text field shorter than its spaces", std::nullopt, u"TFF000000000AАААА x",
       Text(u"000000", 0, 0, 10, {0, 0}, u""), u"TFF000000000AАААА  "},
      {"text without spaces", std::nullopt, u"TFF000000000AААААxyz", Text(u"000000", 0, 0, 10, {0, 0}, u"y"),
       u"TFF000000000AАААА y "},
      {"leftover after a fixed command", std::nullopt, u"FFF0000FFГДБТxyz", Fill(255, u"0000FF", {100, 50}),
       u"FFF0000FFГДБТ"},
      {"foreign coordinate characters", std::nullopt, u"FFF000000??\u4E00?", Fill(255, u"000000", {-4257, -4257}),
       u"FFF000000;ї;ї"},
      {"unreadable tokens are the painter's business", std::nullopt, u"FFFXYZXYZАААА", Fill(255, u"XYZXYZ", {0, 0})},
  };
}

}  // namespace

TEST(CommandRoundTrip, EveryRow) {
  for (const RoundTrip& row : Table()) {
    // Names the row in every failure below, as the checks themselves do not mention it.
    SCOPED_TRACE(row.name);
    const std::u16string& canonical = row.canonical.empty() ? row.wire : row.canonical;
    if (row.from) {
      EXPECT_EQ(EncodeCommand(*row.from), row.wire);
    }
    // The whole road: wrapped, recognised, unwrapped, still one element.
    const std::u16string message = WrapPaintCommand(row.wire);
    const auto payload = PaintPayload(message);
    // The payload is dereferenced next, so this must stop the test and not merely record a
    // failure. The same goes for the element count before elements[0].
    ASSERT_TRUE(payload);
    const auto elements = SplitCommands(*payload);
    // Commands are separated by tabs, so a tab let through in a text would show up here as a
    // second element.
    ASSERT_EQ(elements.size(), 1u);
    const TCommandRead read = ReadCommand(elements[0]);
    ASSERT_EQ(read.Status, TReadStatus::Valid);
    EXPECT_TRUE(read.Command == row.decoded);
    const std::u16string again = EncodeCommand(read.Command);
    EXPECT_EQ(again, canonical);
    // Reading the canonical form again must change nothing, so one pass through reader and encoder
    // settles any accepted variant.
    EXPECT_TRUE(ReadCommand(again).Command == row.decoded);
  }
}

TEST(CommandRoundTrip, SentLengths) {
  // 11 + 4n for strokes, fixed for the others, 19 + text for text.
  EXPECT_EQ(EncodeCommand(Stroke(u'P', 255, u"000000", 5, {{1, 1}})).size(), 15u);
  // Seven points: 1 code + 2 alpha + 6 source + 2 width = 11, and 7 * 4 = 28 more.
  EXPECT_EQ(EncodeCommand(Stroke(u'B', 255, u"000000", 5, std::vector<TPoint>(7))).size(), 39u);
  // 1 code + 2 alpha + two sources of 6 + 1 style + 2 width + 4 coordinates of 2 = 26.
  EXPECT_EQ(EncodeCommand(Figure(true, u"000000", u"000000", 2, 5, {})).size(), 26u);
  EXPECT_EQ(EncodeCommand(Stamp(u"000000", 1, 1, {})).size(), 17u);
  EXPECT_EQ(EncodeCommand(Fill(255, u"000000", {})).size(), 13u);
  // The 19 are 1 code, 2 alpha, 6 source, 1 style, 1 font, 2 size, 4 for the position and the 2
  // enclosing spaces.
  EXPECT_EQ(EncodeCommand(Text(u"000000", 0, 0, 8, {}, u"abc")).size(), 22u);
}

TEST(CommandRoundTrip, PaintSourcesTravelAsTheirTokens) {
  // Fifteen entries make 14 the last index the list can serve.
  const TBitmap32List textures(15, TBitmap32(2, 2, clWhite32));
  TTexture red, texture;
  red.SetColor(Color32(255, 0, 0));
  texture.SetColor(clWhite32);
  texture.SetTextureIndex(14, textures);

  TFigureCommand sent = Figure(false, red.ToText(), texture.ToText(), 2, 5, {10, 20, 100, 50});
  // Red comes out as 0000FF, so the token holds blue first and red last. In T0EFFF the two digits
  // after T are the texture index in hex, 0E for 14.
  EXPECT_EQ(EncodeCommand(sent), u"RFF0000FFT0EFFF205АКАФГДБТ");

  const TCommandRead read = ReadCommand(EncodeCommand(sent));
  ASSERT_EQ(read.Status, TReadStatus::Valid);
  TTexture border, fill;
  border.FromText(std::get<TFigureCommand>(read.Command).BorderSource, textures);
  fill.FromText(std::get<TFigureCommand>(read.Command).FillSource, textures);
  EXPECT_EQ(border.Color, Color32(255, 0, 0));
  // A plain colour token leaves no texture chosen, which is index -1.
  EXPECT_EQ(border.TextureIndex, -1);
  EXPECT_EQ(fill.TextureIndex, 14);
}
