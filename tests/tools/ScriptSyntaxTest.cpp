// The host stand-in's script syntax: what the end-to-end scenarios are written in.
#include <gtest/gtest.h>

#include "script/ScriptSyntax.h"

namespace {

// The space in DIR shows that an expanded value stays inside its word and is not split again.
const std::map<std::string, std::string> kVariables = {{"DIR", "/tmp/a b"}, {"N", "7"}};

// A script line and the words it must split into. An empty list means that the line holds no
// command, which differs from a list with one empty word, as "" gives.
struct WordsCase {
  const char* line;
  std::vector<std::string> words;
};

class ScriptWords : public testing::TestWithParam<WordsCase> {};

TEST_P(ScriptWords, SplitsQuotesAndExpands) {
  EXPECT_EQ(TokenizeScriptLine(GetParam().line, kVariables), GetParam().words) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(Lines, ScriptWords,
                         testing::Values(WordsCase{"", {}}, WordsCase{"   # only a comment", {}},
                                         WordsCase{"start 1  # a note", {"start", "1"}},
                                         WordsCase{" \tjoin\t pictavo ", {"join", "pictavo"}},
                                         // A '#' inside a word or quotes is text.
                                         WordsCase{"echo a#b \"#c\"", {"echo", "a#b", "#c"}},
                                         WordsCase{"echo \"a b\" 'c d'", {"echo", "a b", "c d"}},
                                         WordsCase{R"(echo "q\"x\\y")", {"echo", "q\"x\\y"}},
                                         WordsCase{R"(echo "\n\r\t")", {"echo", "\n\r\t"}},
                                         WordsCase{R"(echo "\x41\xd0\x90")", {"echo", "A\xD0\x90"}},
                                         // Single quotes take backslashes literally but still expand variables.
                                         WordsCase{R"(echo '\n${N}')", {"echo", "\\n7"}},
                                         WordsCase{"screenshot ${DIR}/x.png", {"screenshot", "/tmp/a b/x.png"}},
                                         WordsCase{"echo pre\"mid dle\"post", {"echo", "premid dlepost"}},
                                         WordsCase{"echo \"\"", {"echo", ""}},
                                         WordsCase{"channel-msg pictavo bob \"[url=UNDO]paint[/url]\"",
                                                   {"channel-msg", "pictavo", "bob", "[url=UNDO]paint[/url]"}}));

// In order: an unknown variable, a variable without its closing brace, both kinds of quotes left
// open, and an escape without hex digits. N is defined, so "${N" can fail for the missing brace
// alone.
TEST(ScriptWords, FaultsOfTheScriptAreErrors) {
  for (const char* line : {"echo ${NOPE}", "echo ${N", "echo \"open", "echo 'open", R"(echo "\xZZ")"})
    EXPECT_THROW(TokenizeScriptLine(line, kVariables), ScriptError) << line;
}

// The text has three line breaks and so four lines, the last one empty. Blank lines are kept and
// counted, which lets a line's number match its place in the script: "stop" is at index 2 and has
// number 3.
TEST(ScriptLines, NumbersLinesAndDropsBomAndCarriageReturns) {
  std::vector<ScriptLine> lines = SplitScriptLines(
      "\xEF\xBB\xBF"
      "start 1\r\n\r\nstop\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].number, 1);
  EXPECT_EQ(lines[0].text, "start 1");
  EXPECT_EQ(lines[1].text, "");
  EXPECT_EQ(lines[2].number, 3);
  EXPECT_EQ(lines[2].text, "stop");
  EXPECT_EQ(lines[3].text, "");
  // A last line without a line break must not be lost.
  EXPECT_EQ(SplitScriptLines("a\nb").back().text, "b");
}

}  // namespace
