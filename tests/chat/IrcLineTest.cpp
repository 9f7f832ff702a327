// The IRC line codec on lines as servers send them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/IrcLine.h"

namespace {

using chat::BuildIrcLine;
using chat::CtcpOf;
using chat::IrcLineReader;
using chat::ParseIrcLine;

// A received line and what its parts must read as. The prefix is expected without its colon; nick
// and userHost are the two sides of its '!', so a prefix without one, such as "s1", is all nick
// with an empty userHost.
struct LineCase {
  const char* line;
  const char* prefix;
  const char* command;
  std::vector<std::string> params;
  const char* nick;
  const char* userHost;
};

// Different spellings must parse alike: "JOIN :#pictavo" and "JOIN #pictavo" give the same
// parameter, several blanks between parameters count as one, and "ping" is expected as "PING".
// Inside the trailing parameter the text is kept byte for byte.
TEST(IrcLine, ParsesLinesAsServersSendThem) {
  const LineCase cases[] = {
      {":irc.example.net 001 alice :Welcome to the PictavoTest IRC Network alice!alice@127.0.0.1",
       "irc.example.net",
       "001",
       {"alice", "Welcome to the PictavoTest IRC Network alice!alice@127.0.0.1"},
       "irc.example.net",
       ""},
      {":bob!~bob@127.0.0.1 PRIVMSG #pictavo :[url=PFF00000005АКАФБИАФ]paint[/url]",
       "bob!~bob@127.0.0.1",
       "PRIVMSG",
       {"#pictavo", "[url=PFF00000005АКАФБИАФ]paint[/url]"},
       "bob",
       "~bob@127.0.0.1"},
      // A TAB joins commands; it is an ordinary byte on IRC.
      {":VozevAzu!relay@127.0.0.1 PRIVMSG carol :[url=UNDO\tREDO]paint[/url]",
       "VozevAzu!relay@127.0.0.1",
       "PRIVMSG",
       {"carol", "[url=UNDO\tREDO]paint[/url]"},
       "VozevAzu",
       "relay@127.0.0.1"},
      {":alice!alice@127.0.0.1 JOIN :#pictavo",
       "alice!alice@127.0.0.1",
       "JOIN",
       {"#pictavo"},
       "alice",
       "alice@127.0.0.1"},
      {":alice!alice@127.0.0.1 JOIN #pictavo",
       "alice!alice@127.0.0.1",
       "JOIN",
       {"#pictavo"},
       "alice",
       "alice@127.0.0.1"},
      {":bob!bob@h PART #pictavo :Leaving", "bob!bob@h", "PART", {"#pictavo", "Leaving"}, "bob", "bob@h"},
      {"PING :s1.pictavo.test", "", "PING", {"s1.pictavo.test"}, "", ""},
      {"ping s1", "", "PING", {"s1"}, "", ""},
      // IRCv3 tags are read past.
      {"@time=2026-01-01T00:00:00.000Z;msgid=abc :bob!b@h PRIVMSG #pictavo :hi",
       "bob!b@h",
       "PRIVMSG",
       {"#pictavo", "hi"},
       "bob",
       "b@h"},
      {":s1 CAP * ACK :echo-message", "s1", "CAP", {"*", "ACK", "echo-message"}, "s1", ""},
      {":s1 433 * alice :Nickname is already in use.",
       "s1",
       "433",
       {"*", "alice", "Nickname is already in use."},
       "s1",
       ""},
      // An empty trailing parameter, a trailing one that starts with ':', blanks kept.
      {":a!b@c PRIVMSG #p :", "a!b@c", "PRIVMSG", {"#p", ""}, "a", "b@c"},
      {":a!b@c PRIVMSG #p ::-)  two  blanks ", "a!b@c", "PRIVMSG", {"#p", ":-)  two  blanks "}, "a", "b@c"},
      {":a!b@c   PRIVMSG   #p   x", "a!b@c", "PRIVMSG", {"#p", "x"}, "a", "b@c"},
      // Colours, bold and CTCP stay bytes of the text.
      {":a!b@c PRIVMSG #p :\x03"
       "04,01red\x03 \x02"
       "bold\x02",
       "a!b@c",
       "PRIVMSG",
       {"#p",
        "\x03"
        "04,01red\x03 \x02"
        "bold\x02"},
       "a",
       "b@c"},
      {":a!b@c PRIVMSG bob :\x01"
       "ACTION waves\x01",
       "a!b@c",
       "PRIVMSG",
       {"bob",
        "\x01"
        "ACTION waves\x01"},
       "a",
       "b@c"},
      {":a!b@c privmsg #p :lower-case command", "a!b@c", "PRIVMSG", {"#p", "lower-case command"}, "a", "b@c"},
      {":Ёлка!ёлка@127.0.0.1 PRIVMSG #pictavo :Привет, мир",
       "Ёлка!ёлка@127.0.0.1",
       "PRIVMSG",
       {"#pictavo", "Привет, мир"},
       "Ёлка",
       "ёлка@127.0.0.1"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const auto m = ParseIrcLine(c.line);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Prefix, c.prefix);
    EXPECT_EQ(m->Command, c.command);
    EXPECT_EQ(m->Params, c.params);
    EXPECT_EQ(m->Nick(), c.nick);
    EXPECT_EQ(m->UserHost(), c.userHost);
  }
}

TEST(IrcLine, RejectsLinesWithoutCommandOrWithLineBreaks) {
  // The last string needs its length of 15, which counts the NUL and the b after it. Built from
  // the bare literal it would stop at the NUL and become "PRIVMSG #p :a", a well-formed line.
  for (const std::string& line :
       {std::string(""), std::string("   "), std::string(":prefix.only"), std::string("@tags=only"),
        std::string("PRIVMSG #p :a\rb"), std::string("PRIVMSG #p :a\nb"), std::string("PRIVMSG #p :a\0b", 15)}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseIrcLine(line).has_value());
  }
}

TEST(IrcLine, BuildsTrailingOnlyWhenNeededAndRefusesWhatCannotBeSent) {
  EXPECT_EQ(BuildIrcLine("JOIN", {"#pictavo"}), "JOIN #pictavo\r\n");
  // The last parameter gets a colon in three cases: it holds a blank, starts with a colon itself,
  // or is empty. Without it a reader would split the first at the blank, take the second's own
  // colon for the mark, and find no parameter in the third.
  EXPECT_EQ(BuildIrcLine("PRIVMSG", {"#pictavo", "a b"}), "PRIVMSG #pictavo :a b\r\n");
  EXPECT_EQ(BuildIrcLine("PRIVMSG", {"#pictavo", ":)"}), "PRIVMSG #pictavo ::)\r\n");
  EXPECT_EQ(BuildIrcLine("PRIVMSG", {"bob", ""}), "PRIVMSG bob :\r\n");
  EXPECT_EQ(BuildIrcLine("CAP", {"REQ", "echo-message"}), "CAP REQ echo-message\r\n");
  EXPECT_EQ(BuildIrcLine("USER", {"alice", "0", "*", "Pictavo stand-in"}), "USER alice 0 * :Pictavo stand-in\r\n");
  EXPECT_EQ(BuildIrcLine("PONG", {"s1"}, "me"), ":me PONG s1\r\n");
  EXPECT_FALSE(BuildIrcLine("PRIVMSG", {"#p", "two\r\nlines"}));
  EXPECT_FALSE(BuildIrcLine("PRIVMSG", {"a b", "text"}));  // a middle parameter with a blank
  // An empty parameter can only come last: in the middle it would leave two blanks in a row, which
  // read as one, and "text" would be taken for the target.
  EXPECT_FALSE(BuildIrcLine("PRIVMSG", {"", "text"}));
  EXPECT_FALSE(BuildIrcLine("", {}));
  // 512 bytes with CR LF fit, 513 do not.
  const std::string head = "PRIVMSG #p :";
  // The leading blank forces the colon that head counts on. Head is 12 bytes, so 497 x's follow,
  // and 12 + 1 + 497 + 2 for CR LF makes 512.
  const std::string fits = " " + std::string(512 - head.size() - 3, 'x');
  EXPECT_TRUE(BuildIrcLine("PRIVMSG", {"#p", fits}));
  EXPECT_FALSE(BuildIrcLine("PRIVMSG", {"#p", fits + "x"}));
  // What is built reads back the same.
  const std::vector<std::string> params = {"#pictavo", "[url=P\tQ]paint[/url] ü"};
  const std::string built = *BuildIrcLine("PRIVMSG", params, "a!b@c");
  // The parser refuses CR and LF, so the two bytes that end the built line are cut off before it
  // is read back.
  const auto m = ParseIrcLine(std::string_view(built).substr(0, built.size() - 2));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Params, params);
  EXPECT_EQ(m->Prefix, "a!b@c");
}

TEST(IrcLine, CtcpIsToldApartFromChatText) {
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows:
  // joined, it would ask for 0x1AC, which does not fit a char. VERSION below needs no split, V
  // being no hex digit.
  EXPECT_EQ(CtcpOf("\x01"
                   "ACTION waves\x01")
                ->Command,
            "ACTION");
  EXPECT_EQ(CtcpOf("\x01"
                   "ACTION waves\x01")
                ->Args,
            "waves");
  EXPECT_EQ(CtcpOf("\x01VERSION\x01")->Command, "VERSION");
  EXPECT_EQ(CtcpOf("\x01VERSION")->Command, "VERSION");  // the closing byte is often missing
  EXPECT_FALSE(CtcpOf("[url=UNDO]paint[/url]"));
  EXPECT_FALSE(
      CtcpOf("\x03"
             "04red"));
  EXPECT_FALSE(CtcpOf("\x01\x01"));
  EXPECT_FALSE(CtcpOf(""));
}

TEST(IrcLine, NamesCompareInIrcCase) {
  EXPECT_TRUE(chat::SameIrcName("#Pictavo", "#pictavo"));
  // In IRC's traditional case rule the brackets are the capitals of the braces, so they fold along
  // with the letters.
  EXPECT_TRUE(chat::SameIrcName("Vozev[Azu]", "vozev{azu}"));
  EXPECT_FALSE(chat::SameIrcName("Ёлка", "ёлка"));  // only ASCII folds
  EXPECT_FALSE(chat::SameIrcName("bob", "bob2"));
}

TEST(IrcLine, ReaderCutsTheStreamIntoLinesWhereverThePiecesEnd) {
  const std::string stream = ":a PRIVMSG #p :one\r\nPING :s\n:b PRIVMSG #p :three\r\n";
  // Pieces of one byte part a CR from its LF; the whole stream at once brings three lines in one
  // piece, which is why Next is called until it has none. The second line ends in a bare LF, which
  // must do as well.
  for (std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(7), stream.size()}) {
    IrcLineReader reader;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      reader.Feed(std::string_view(stream).substr(at, piece));
      while (auto line = reader.Next()) lines.push_back(*line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{":a PRIVMSG #p :one", "PING :s", ":b PRIVMSG #p :three"}))
        << "pieces of " << piece;
  }
  // A line over the limit is cut to it; the next line is whole.
  IrcLineReader reader(10);
  reader.Feed(std::string(25, 'x') + "\r\nnext\r\n");
  // Of the 25 bytes the first 10 are returned and the other 15 are dropped up to the line end,
  // instead of coming out as further lines.
  EXPECT_EQ(reader.Next(), std::string(10, 'x'));
  EXPECT_EQ(reader.Next(), "next");
  EXPECT_FALSE(reader.Next());
}

}  // namespace
