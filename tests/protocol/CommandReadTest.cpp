/*
 * Feeds ReadCommand malformed, truncated and random elements and checks how it sorts them: Ignored
 * for what is no command at all, Invalid for a command that breaks off or breaks a field's rule.
 * The other tests hold the encoder to its fixed widths and follow a font and a line of text into a
 * text command. The random test joins both directions, since what was read as valid must survive
 * encoding and a second reading.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "engine/Exception.h"
#include "protocol/DrawCommand.h"
#include "protocol/FontList.h"

TEST(CommandRead, ElementsThatAreNotCommandsOrBreakARule) {
  struct Case {
    const char* name;
    std::u16string element;
    TReadStatus status;
    // Counts the fields taken before the one that failed. For the figure without its last
    // coordinate these are alpha, two sources, style, width and three coordinates, so 8. A source
    // cut short still counts: "FFF0000" yields alpha and "0000", then fails on the missing x.
    int fieldsRead;
  } cases[] = {
      {"empty", u"", TReadStatus::Ignored, 0},
      {"shorter than five", u"PFF0", TReadStatus::Ignored, 0},
      {"control word in lower case", u"undo", TReadStatus::Ignored, 0},
      {"clear in lower case", u"clbrd", TReadStatus::Ignored, 0},
      {"clear with more after it", u"CLBRDX", TReadStatus::Ignored, 0},
      {"undo with more after it", u"UNDO1", TReadStatus::Ignored, 0},
      {"lower-case code", u"pFF00000005АКАФ", TReadStatus::Ignored, 0},
      {"unknown code", u"XFF00000005АКАФ", TReadStatus::Ignored, 0},
      {"alpha G0", u"PG000000005АКАФБИАФ", TReadStatus::Invalid, 0},
      {"alpha with a space", u"P F00000005АКАФ", TReadStatus::Invalid, 0},
      {"pen width missing", u"PFF000000", TReadStatus::Invalid, 2},
      {"short token, then nothing", u"FFF0000", TReadStatus::Invalid, 2},
      {"fill with a short last coordinate", u"FFFT03000ГДБ", TReadStatus::Invalid, 3},
      {"figure style not a digit", u"RFF000000FFFFFFX05АКАФГДБТ", TReadStatus::Invalid, 3},
      {"figure without its last coordinate", u"EFF000000FFFFFF205АКАФГД", TReadStatus::Invalid, 8},
      {"stamp index not hex", u"SFF00000001XZАААА", TReadStatus::Invalid, 3},
      {"text style not an ASCII digit",
       u"TFF000000\u0661"
       u"00EАААА x ",
       TReadStatus::Invalid, 2},
      {"text without its y", u"TFF000000350EГД", TReadStatus::Invalid, 6},
  };
  for (const auto& c : cases) {
    const TCommandRead read = ReadCommand(c.element);
    EXPECT_EQ(read.Status, c.status) << c.name;
    EXPECT_EQ(read.FieldsRead, c.fieldsRead) << c.name;
  }
}

TEST(CommandRead, InvalidCommandKeepsWhatItReadBeforeFailing) {
  // The applier's working paint source takes the token even though the command is dropped.
  const TCommandRead fill = ReadCommand(u"FFFT03000ГДБ");
  // The last coordinate has one character instead of two, so reading stops after alpha, source and
  // x.
  ASSERT_EQ(fill.Status, TReadStatus::Invalid);
  EXPECT_EQ(std::get<TFillCommand>(fill.Command).Source, u"T03000");
  EXPECT_EQ(std::get<TFillCommand>(fill.Command).X, 100);

  // Here the style X is what fails, by which time the code letter and both sources are already
  // stored.
  const TCommandRead figure = ReadCommand(u"EFF000000T02000X05АКАФГДБТ");
  ASSERT_EQ(figure.Status, TReadStatus::Invalid);
  EXPECT_TRUE(std::get<TFigureCommand>(figure.Command).IsEllipse);
  EXPECT_EQ(std::get<TFigureCommand>(figure.Command).FillSource, u"T02000");
}

TEST(CommandEncode, GuardsTheFixedWidths) {
  TFillCommand fill;
  fill.Source = u"00000";  // a token must be six characters
  // One character too few or too many would shift every field after the token, so the encoder
  // throws instead of padding or cutting.
  EXPECT_THROW(EncodeCommand(fill), Exception);
  fill.Source = u"0000000";
  EXPECT_THROW(EncodeCommand(fill), Exception);
}

TEST(TextCommand, BlankTextsAreNotSent) {
  for (std::u16string_view blank : {u"", u"   ", u" \t ", u"\x01"}) EXPECT_TRUE(IsBlankText(blank));
  // The no-break space lies above U+0020 and counts as text, unlike the plain space, tab and
  // control character above.
  for (std::u16string_view text : {u" a ", u"\u00A0", u"x"}) EXPECT_FALSE(IsBlankText(text));
}

TEST(TextCommand, FromTheFont) {
  TFont32 font;
  font.Name = u"tahoma", font.Size = 14, font.Bold = true, font.Italic = true;
  // A blank line yields no command at all, so callers must test the result before using it.
  EXPECT_EQ(MakeTextCommand(255, u"FF0000", font, 100, 50, u"   "), std::nullopt);
  const auto text = MakeTextCommand(255, u"FF0000", font, 100, 50, u"Hi");
  ASSERT_TRUE(text);
  // After alpha and colour come style 3 (bold 1 + italic 2), font index 5 and size 0E, which is
  // 14. The text gets one space on each side, added even when it has spaces of its own, as the
  // next line shows.
  EXPECT_EQ(EncodeCommand(*text), u"TFFFF0000350EГДБТ Hi ");
  EXPECT_EQ(EncodeCommand(*MakeTextCommand(255, u"FF0000", font, 100, 50, u" a ")), u"TFFFF0000350EГДБТ  a  ");
  // A font outside the list is written as index 9, and size 300 is held to FF, the most two hex
  // digits can carry.
  font.Name = u"Wingdings", font.Size = 300, font.Bold = font.Italic = false, font.Underline = true;
  EXPECT_EQ(EncodeCommand(*MakeTextCommand(55, u"000000", font, 0, 0, u"x")),
            u"T37000000"
            u"49FFАААА x ");
}

TEST(TextCommand, FontIndexAndStyle) {
  EXPECT_EQ(FontIndexOf(u"Arial"), 0);
  EXPECT_EQ(FontIndexOf(u"tahoma"), 5);
  EXPECT_EQ(FontIndexOf(u"VERDANA"), 8);
  EXPECT_EQ(FontIndexOf(u"Wingdings"), kNoFontIndex);
  EXPECT_EQ(FontIndexOf(u""), kNoFontIndex);
  EXPECT_EQ(FontStyleOf(false, false, false), 0);
  // Bold adds 1, italic 2 and underline 4, so bold with underline is 5.
  EXPECT_EQ(FontStyleOf(true, false, true), 5);
  EXPECT_EQ(FontStyleOf(true, true, true), 7);
}

namespace {

std::string Printable(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      char buffer[12];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(c));
      out += buffer;
    }
  }
  return out;
}

}  // namespace

TEST(CommandRead, RandomElementsReadStablyAndNeverThrow) {
  // Characters a command is made of, plus some it should never meet. Over the first group a
  // valid command's values survive re-encoding (the encoder's guards change nothing there).
  const std::u16string common = u"0123456789ABCDEFabcdefTPBRESCLUNDOXАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеяЎї";
  const std::u16string rare = u" \t\r\n\x01\u0098\u4E00?";
  // A fixed seed gives the same elements on every run, so a failure can be repeated.
  std::mt19937 rng(20261222);
  for (int i = 0; i < 20000; ++i) {
    const bool withRare = i % 4 == 0;
    // Starting with a known code letter gets most elements past the first check and into the field
    // readers.
    std::u16string element(1, u"PBRESFTCU"[rng() % 9]);
    const std::size_t length = rng() % 40;
    for (std::size_t k = 0; k < length; ++k)
      element += withRare && rng() % 8 == 0 ? rare[rng() % rare.size()] : common[rng() % common.size()];
    TCommandRead read;
    ASSERT_NO_THROW(read = ReadCommand(element)) << Printable(element);
    // Elements with rare characters are only checked for not throwing. The encoder drops control
    // characters from text, for one, so their values need not come back equal.
    if (read.Status != TReadStatus::Valid || withRare) continue;
    const std::u16string again = EncodeCommand(read.Command);
    const TCommandRead reread = ReadCommand(again);
    ASSERT_EQ(reread.Status, TReadStatus::Valid) << Printable(element) << " -> " << Printable(again);
    ASSERT_TRUE(reread.Command == read.Command) << Printable(element) << " -> " << Printable(again);
  }
}
