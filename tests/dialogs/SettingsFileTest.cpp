/*
 * Checks how SettingsFile parses, changes and rewrites an INI file, using an in-memory file store
 * and a Latin-1 code page. A test usually puts raw bytes in the store, opens a SettingsFile on
 * them, changes values in memory and calls UpdateFile. It then compares the written bytes or opens
 * a second SettingsFile on them. Changes stay in the object until UpdateFile, so only a fresh open
 * shows what really reached the file. Several tests also guard the format against names and values
 * that would read back as something else.
 */
#include "dialogs/SettingsFile.h"

#include <gtest/gtest.h>

#include <random>

#include "dialogs/SettingsText.h"
#include "engine/Exception.h"
#include "support/FakeSettingsPlatform.h"

namespace {

const std::u16string kPath = u"C:\\Users\\me\\Pictavo\\Pictavo.ini";

// The result of ToAnsi is dereferenced without a check, so pass only text that Latin-1 can hold.
std::string Latin1(std::u16string_view text) {
  return *Latin1CodePage().ToAnsi(text);
}

// Puts the byte-order mark first and then splits each 16-bit unit: é, 0x00E9, becomes E9 00 in
// little-endian and 00 E9 in big-endian order.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char high = char(c >> 8), low = char(c & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// Each Open builds a new SettingsFile over the same files map, so it sees stored or written bytes
// but nothing another instance still holds in memory. Written uses at, which throws when no file
// exists, so a test that reads it also proves that the file was created.
class SettingsFileTest : public testing::Test {
 protected:
  SettingsFile Open() { return SettingsFile(kPath, files, ansi); }
  void Store(std::string bytes) { files.files[kPath] = std::move(bytes); }
  const std::string& Written() { return files.files.at(kPath); }

  MemoryFileStore files;
  Latin1CodePage ansi;
};

// Each encoding reads the same store and writes back in the encoding it keeps.
TEST_F(SettingsFileTest, EncodingsReadAndWriteBack) {
  // The text is already laid out as the writer lays it out, with an empty line before the second
  // section, so that an unchanged store must reproduce it exactly. The é and ë put a non-ASCII
  // letter into both a value and a section name.
  const std::u16string text = u"[GeneralSettings]\r\nPaintChannel=Café\r\n\r\n[&Zoë]\r\nPenSize=12\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    SettingsFile::Encoding kept;
  };
  const Case cases[] = {
      {"ANSI", Latin1(text), SettingsFile::Encoding::Ansi},
      {"UTF-16 LE", Utf16(text, false), SettingsFile::Encoding::Utf16LE},
      {"UTF-16 BE", Utf16(text, true), SettingsFile::Encoding::Utf16BE},
      {"UTF-8 with mark, written as ANSI",
       "\xEF\xBB\xBF[GeneralSettings]\r\nPaintChannel=Caf\xC3\xA9\r\n\r\n[&Zo\xC3\xAB]\r\nPenSize=12\r\n",
       SettingsFile::Encoding::Ansi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.bytes);
    SettingsFile settings = Open();
    EXPECT_EQ(settings.ReadString(u"GeneralSettings", u"PaintChannel", u""), u"Café");
    EXPECT_EQ(settings.ReadInteger(u"&Zoë", u"PenSize", 0), 12);
    EXPECT_EQ(settings.FileEncoding(), c.kept);
    settings.UpdateFile();
    // The UTF-8 case expects Latin-1 bytes without a mark, as that encoding is read but not kept.
    const std::string expected =
        c.kept == SettingsFile::Encoding::Ansi ? Latin1(text) : Utf16(text, c.kept == SettingsFile::Encoding::Utf16BE);
    EXPECT_EQ(Written(), expected);
  }
}

TEST_F(SettingsFileTest, KeepsTheFileAsWrittenAndAppendsNewSectionsAndKeys) {
  Store(
      Latin1(u"; written by hand\r\n"
             u"  [ #chat ]  \r\n"
             u"  PenSize =  7 \r\n"
             u"a line without equals\r\n"
             u"\r\n"
             u"[GeneralSettings]\r\n"
             u"PaintChannel=pictavo\r\n"
             u"[#CHAT]\r\n"
             u"FontSize=9\r\n"
             u"PenSize=8\r\n"));
  SettingsFile settings = Open();
  // [ #chat ] and [#CHAT] count as one section, listed once under its first spelling with the
  // blanks removed.
  EXPECT_EQ(settings.Sections(), (std::vector<std::u16string>{u"#chat", u"GeneralSettings"}));
  EXPECT_EQ(settings.ReadInteger(u"#chat", u"PenSize", 0), 7) << "the first of two equal keys counts";
  // The write in another case must change the existing line in place and keep its spelling, so
  // PenSize=7 becomes PenSize=3. The later duplicate PenSize=8 stays as it was.
  settings.WriteInteger(u"#chat", u"PENSIZE", 3);
  settings.WriteInteger(u"#new", u"ChatWindowHeight", 50);
  settings.WriteString(u"generalsettings", u"PaintPrompterName", u"VozevAzu");
  settings.UpdateFile();
  // The comment and the line without equals survive, while blanks around names and values go. The
  // lines of the second #chat section move up into the first, new keys go to the end of their
  // section and new sections to the end of the file. One empty line precedes each header here.
  EXPECT_EQ(Written(), Latin1(u"; written by hand\r\n"
                              u"\r\n[#chat]\r\n"
                              u"PenSize=3\r\n"
                              u"a line without equals\r\n"
                              u"FontSize=9\r\n"
                              u"PenSize=8\r\n"
                              u"\r\n[GeneralSettings]\r\n"
                              u"PaintChannel=pictavo\r\n"
                              u"PaintPrompterName=VozevAzu\r\n"
                              u"\r\n[#new]\r\n"
                              u"ChatWindowHeight=50\r\n"));
}

TEST_F(SettingsFileTest, NamesMatchWithoutRegardToCase) {
  // Stored as UTF-16 because Latin-1 has no Cyrillic or Greek letters. The lookups below need case
  // folding for those alphabets too, not just for ASCII.
  Store(Utf16(u"[#Рисуем]\r\nPenSize=4\r\n[Ελλάδα]\r\nFontBold=1\r\n[ÉTÉ]\r\nKey=x\r\n", false));
  SettingsFile settings = Open();
  EXPECT_EQ(settings.ReadInteger(u"#рисуем", u"pensize", 0), 4);
  EXPECT_EQ(settings.ReadInteger(u"#РИСУЕМ", u"PENSIZE", 0), 4);
  EXPECT_TRUE(settings.ReadBool(u"ΕΛΛΆΔΑ", u"fontbold", false));
  EXPECT_EQ(settings.ReadString(u"été", u"KEY", u""), u"x");
  EXPECT_FALSE(settings.ValueExists(u"#Рисуем2", u"PenSize"));
  // Writing under another spelling must find the existing entry; otherwise the section count would
  // grow to four or a second key would appear.
  settings.WriteInteger(u"#РИСУЕМ", u"PENSIZE", 5);
  EXPECT_EQ(settings.Sections().size(), 3u);
  EXPECT_EQ(settings.Keys(u"#Рисуем"), (std::vector<std::u16string>{u"PenSize"}));
}

TEST_F(SettingsFileTest, MissingKeysGiveDefaultsAndReadingWritesNothing) {
  // Nothing was stored, so this opens a file that doesn't exist, which gives an empty store and no
  // error. Only the UpdateFile below creates the file, with no content.
  SettingsFile settings = Open();
  EXPECT_EQ(settings.ReadString(u"GeneralSettings", u"PaintChannel", u"pictavo"), u"pictavo");
  EXPECT_EQ(settings.ReadInteger(u"#x", u"BrushTextureIndex", -1), -1);
  EXPECT_TRUE(settings.ReadBool(u"#x", u"FontBold", true));
  EXPECT_TRUE(settings.Sections().empty());
  EXPECT_EQ(files.writes, 0);
  settings.UpdateFile();
  EXPECT_EQ(Written(), "");
}

TEST_F(SettingsFileTest, IntegersAndBooleans) {
  struct Case {
    std::u16string text;
    std::int32_t integer;  // read with the default 99
    bool boolean;          // read with the default true
  };
  // An integer must fill the whole text, in decimal or in hexadecimal after 0x or $, with an
  // optional sign. Hexadecimal may use all 32 bits, so 0xFFFFFFFF wraps to -1, but decimal
  // 2147483648 is out of range and gives the default 99. For booleans, only 0 and False read as
  // false here; the other rows give true, which is also the default.
  const Case cases[] = {
      {u"42", 42, true},
      {u"-7", -7, true},
      {u"+3", 3, true},
      {u"0", 0, false},
      {u"0x1F", 31, true},
      {u"$ff", 255, true},
      {u"0xFFFFFFFF", -1, true},
      {u"-0x10", -16, true},
      {u"2147483647", 2147483647, true},
      {u"-2147483648", INT32_MIN, true},
      {u"2147483648", 99, true},
      {u"12abc", 99, true},
      {u"", 99, true},
      {u"0x", 99, true},
      {u"0x123456789", 99, true},
      {u"1.5", 99, true},
      {u"- 1", 99, true},
      {u"False", 99, false},
      {u"TRUE", 99, true},
      {u"yes", 99, true},
  };
  for (const Case& c : cases) {
    Store(Latin1(u"[s]\r\nk=" + c.text + u"\r\n"));
    SettingsFile settings = Open();
    const std::string shown(c.text.begin(), c.text.end());
    EXPECT_EQ(settings.ReadInteger(u"s", u"k", 99), c.integer) << shown;
    EXPECT_EQ(settings.ReadBool(u"s", u"k", true), c.boolean) << shown;
  }
  SettingsFile settings = Open();
  settings.WriteInteger(u"s", u"a", INT32_MIN);
  settings.WriteBool(u"s", u"b", true);
  settings.WriteBool(u"s", u"c", false);
  // Reading back as strings checks the stored form: integers in decimal, booleans as 1 and 0.
  EXPECT_EQ(settings.ReadString(u"s", u"a", u""), u"-2147483648");
  EXPECT_EQ(settings.ReadString(u"s", u"b", u""), u"1");
  EXPECT_EQ(settings.ReadString(u"s", u"c", u""), u"0");
  // b2 was not written, and the existing key b must not answer for it.
  EXPECT_FALSE(settings.ReadBool(u"s", u"b2", false));
}

// A text the ANSI code page cannot hold turns the file into UTF-16 LE for good.
TEST_F(SettingsFileTest, TextOutsideTheAnsiCodePageSwitchesToUtf16) {
  const struct {
    const char* name;
    std::u16string section, key, value;
  } cases[] = {
      {"value", u"GeneralSettings", u"PaintPrompterName", u"Иван"},
      {"section", u"&Иван", u"PenSize", u"3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Latin-1 can hold é, so the file starts as ANSI and the switch is caused by the new entry
    // alone.
    Store(Latin1(u"[GeneralSettings]\r\nPaintChannel=café\r\n"));
    {
      SettingsFile settings = Open();
      settings.WriteString(c.section, c.key, c.value);
      settings.UpdateFile();
      EXPECT_EQ(settings.FileEncoding(), SettingsFile::Encoding::Utf16LE);
      EXPECT_EQ(Written().substr(0, 2), "\xFF\xFE");
      // In the value case this removes the only text that needed UTF-16, and the mark must still
      // be there after the next write.
      settings.DeleteKey(c.section, c.key);
      settings.UpdateFile();
      EXPECT_EQ(Written().substr(0, 2), "\xFF\xFE") << "stays UTF-16 once switched";
      settings.WriteString(c.section, c.key, c.value);
      settings.UpdateFile();
    }
    // A fresh open proves that both the new text and the older café survived the change of
    // encoding.
    SettingsFile reread = Open();
    EXPECT_EQ(reread.ReadString(c.section, c.key, u""), c.value);
    EXPECT_EQ(reread.ReadString(u"GeneralSettings", u"PaintChannel", u""), u"café");
  }
}

// A stray first line that encodes like a byte-order mark must not change how the file
// reads the next time.
TEST_F(SettingsFileTest, AnsiTextBeginningLikeAByteOrderMarkIsWrittenAsUtf16) {
  // The leading line feed makes this read as ANSI, with FF FE as the text of the second line. Were
  // the empty line dropped and the rest written as ANSI, those two bytes would come first and the
  // next open would take the file for UTF-16.
  Store("\n\xFF\xFE\r\n[GeneralSettings]\r\nPaintChannel=pictavo\r\n");
  Open().UpdateFile();
  const SettingsFile reread = Open();
  EXPECT_EQ(reread.ReadString(u"GeneralSettings", u"PaintChannel", u""), u"pictavo");
  EXPECT_EQ(reread.Keys(u"GeneralSettings").size(), 1u);
  // A second open and update must give identical bytes, so the rewriting settles after one pass.
  const std::string first = Written();
  Open().UpdateFile();
  EXPECT_EQ(Written(), first);
}

// Board sections are named by channels and users from the network. A name that cannot be
// written as itself is kept in memory only: the file is exactly what it would be without it.
TEST_F(SettingsFileTest, NamesThatWouldBreakTheFormatAreNotWritten) {
  // Written out raw, this would close the current line and add a complete section with its own
  // PaintChannel. Other rows reach the same end by different means: the key "[GeneralSettings"
  // with the value "x]" would form the line [GeneralSettings=x], which looks like a header.
  const std::u16string evil = u"\r\n[GeneralSettings]\r\nPaintChannel=evil\r\n";
  const struct {
    const char* name;
    std::u16string section, key, value;
  } cases[] = {
      {"section with a line break", u"#a]" + evil, u"PenSize", u"3"},
      {"section with a bare LF", u"#a\nPaintChannel=evil", u"PenSize", u"3"},
      {"section with a bare CR", u"\r[GeneralSettings]", u"PaintChannel", u"evil"},
      {"section with a tab", u"#a\tb", u"PenSize", u"3"},
      {"section with a leading blank", u" GeneralSettings", u"PaintChannel", u"evil"},
      {"section with a trailing blank", u"#a ", u"PenSize", u"3"},
      {"key with a line break", u"GeneralSettings", u"PenSize" + evil, u"3"},
      {"key with equals", u"GeneralSettings", u"PaintChannel=evil", u""},
      {"key opening a section", u"GeneralSettings", u"[GeneralSettings", u"x]"},
      {"key starting a comment", u"GeneralSettings", u";PaintChannel", u"evil"},
      {"value with a line break", u"GeneralSettings", u"PenSize", u"3" + evil},
      {"value with a NUL", u"GeneralSettings", u"PenSize", std::u16string(u"3\0x", 3)},
  };
  // Already in the writer's own layout, so any difference after UpdateFile comes from the refused
  // entry.
  const std::string clean = Latin1(u"[GeneralSettings]\r\nPaintChannel=pictavo\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store(clean);
    SettingsFile settings = Open();
    settings.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(settings.ReadString(c.section, c.key, u"missing"), c.value) << "kept in memory";
    settings.UpdateFile();
    EXPECT_EQ(Written(), clean);
    EXPECT_EQ(Open().ReadString(u"GeneralSettings", u"PaintChannel", u""), u"pictavo");
  }
}

// Whatever names and values the network and the user throw at the store, the file read back
// holds only entries that were written, each with the value written (less outer blanks).
TEST_F(SettingsFileTest, RandomNamesNeverInjectEntries) {
  // The fixed seed repeats the same number sequence on each run. C++ leaves the evaluation order
  // of the three WriteString arguments open, so another compiler may hand the texts out
  // differently.
  std::mt19937 random(20261222);
  // A small alphabet rich in format characters makes risky combinations and equal names frequent.
  // a and A test names that differ only in case, and Ж lies outside Latin-1. Texts have 0 to 5
  // characters.
  const std::u16string alphabet = u"aA[]=; \t\r\n\x01éЖ";
  const auto randomText = [&] {
    std::u16string text(random() % 6, u'a');
    for (char16_t& c : text) c = alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 200; ++round) {
    files.files.clear();
    SettingsFile written = Open();
    for (int i = 0; i < 12; ++i) written.WriteString(randomText(), randomText(), randomText());
    written.UpdateFile();
    const SettingsFile reread = Open();
    // The comparison goes one way only: entries the writer refused may be missing from the file,
    // but nothing may appear there that was not written.
    for (const std::u16string& section : reread.Sections()) {
      for (const std::u16string& key : reread.Keys(section)) {
        ASSERT_TRUE(written.ValueExists(section, key))
            << "round " << round << testing::PrintToString(section) << testing::PrintToString(key);
        ASSERT_EQ(reread.ReadString(section, key, u""),
                  std::u16string(TrimBlanks(written.ReadString(section, key, u""))))
            << "round " << round;
      }
    }
  }
}

TEST_F(SettingsFileTest, UnusualButSafeNamesRoundTrip) {
  // These look like syntax but stay unambiguous inside a header: #x] is written as [#x]] and the
  // empty name as []. Each section gets its own number, 1 to 8, so a mix-up between two names
  // would show.
  const std::u16string names[] = {u"&[Admin]Vasya",     u"#[x", u"[;x]", u";chan", u"a=b", u"#x]",
                                  u"&Name With Spaces", u""};
  {
    SettingsFile settings = Open();
    int value = 0;
    for (const std::u16string& name : names) settings.WriteInteger(name, u"PenSize", ++value);
    settings.UpdateFile();
  }
  SettingsFile reread = Open();
  EXPECT_EQ(reread.Sections(), std::vector<std::u16string>(std::begin(names), std::end(names)));
  int value = 0;
  for (const std::u16string& name : names) EXPECT_EQ(reread.ReadInteger(name, u"PenSize", 0), ++value);
}

TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFileAndReports) {
  Store(Latin1(u"[GeneralSettings]\r\nPaintChannel=old\r\n"));
  SettingsFile settings = Open();
  settings.WriteString(u"GeneralSettings", u"PaintChannel", u"new");
  files.failWrites = true;
  // A failed write must leave the change pending in memory, as the second UpdateFile below
  // succeeds without setting the value again.
  EXPECT_THROW(settings.UpdateFile(), Exception);
  EXPECT_EQ(Written(), Latin1(u"[GeneralSettings]\r\nPaintChannel=old\r\n"));
  files.failWrites = false;
  settings.UpdateFile();
  EXPECT_EQ(Open().ReadString(u"GeneralSettings", u"PaintChannel", u""), u"new");
}

TEST_F(SettingsFileTest, UnreadableFileFailsInsteadOfStartingEmpty) {
  Store("[GeneralSettings]\r\n");
  // If a read error passed for a missing file, the store would start empty and the next update
  // would wipe the user's settings.
  files.failReads = true;
  EXPECT_THROW(Open(), Exception);
}

TEST_F(SettingsFileTest, EraseSection) {
  Store(Latin1(u"[#a]\r\nPenSize=1\r\n[#b]\r\nPenSize=2\r\n"));
  SettingsFile settings = Open();
  settings.EraseSection(u"#A");
  EXPECT_FALSE(settings.SectionExists(u"#a"));
  settings.UpdateFile();
  // The remaining section now comes first, so no empty line precedes it.
  EXPECT_EQ(Written(), Latin1(u"[#b]\r\nPenSize=2\r\n"));
}

TEST(SettingsPathFor, AddsTheDelimiterOnlyWhenMissing) {
  EXPECT_EQ(SettingsPathFor(u"C:\\Data\\Parlino"), u"C:\\Data\\Parlino\\Pictavo.ini");
  EXPECT_EQ(SettingsPathFor(u"C:\\Data\\Parlino\\"), u"C:\\Data\\Parlino\\Pictavo.ini");
  // An empty folder also lacks the delimiter, so one is added.
  EXPECT_EQ(SettingsPathFor(u""), u"\\Pictavo.ini");
}

}  // namespace
