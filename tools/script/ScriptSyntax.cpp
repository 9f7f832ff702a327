/*
 * Splits a script into numbered lines and a line into words. The tokenizer makes one pass over the
 * characters with a single piece of state, the open quote, and expands variables and escapes as it
 * meets them. Faults in a line are thrown as ScriptError without a line number, which the caller
 * has in ScriptLine.
 */
#include "ScriptSyntax.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Expand(const std::string& name, const std::map<std::string, std::string>& variables) {
  auto it = variables.find(name);
  if (it == variables.end()) throw ScriptError("unknown variable ${" + name + "}");
  return it->second;
}

}  // namespace

std::vector<std::string> TokenizeScriptLine(const std::string& line,
                                            const std::map<std::string, std::string>& variables) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size() || line[i] == '#') return words;
    // A word ends only at a blank outside quotes, so quoted and bare parts join: a"b c"d is the
    // one word "ab cd". A pair of quotes with nothing between them gives an empty word.
    std::string word;
    char quote = 0;
    for (; i < line.size() && (quote || (line[i] != ' ' && line[i] != '\t')); ++i) {
      char c = line[i];
      // Tested before the quotes, so it works inside both kinds. The value is appended without
      // being scanned again: blanks, quotes or ${ in it have no effect.
      if (c == '$' && i + 1 < line.size() && line[i + 1] == '{') {
        size_t end = line.find('}', i);
        if (end == std::string::npos) throw ScriptError("unterminated ${");
        word += Expand(line.substr(i + 2, end - i - 2), variables);
        // Stops on the closing brace; the loop's increment steps past it.
        i = end;
      } else if (quote && c == quote) {
        quote = 0;
      } else if (!quote && (c == '"' || c == '\'')) {
        quote = c;
      } else if (quote == '"' && c == '\\' && i + 1 < line.size()) {
        char e = line[++i];
        if (e == 'n')
          word += '\n';
        else if (e == 'r')
          word += '\r';
        else if (e == 't')
          word += '\t';
        else if (e == 'x' && i + 2 < line.size()) {
          int high = HexDigit(line[i + 1]), low = HexDigit(line[i + 2]);
          if (high < 0 || low < 0) throw ScriptError("bad \\x escape");
          // For \x41 this is 4 * 16 + 1 = 65, the letter A.
          word += char(high * 16 + low);
          i += 2;
        } else
          word += e;
      } else {
        word += c;
      }
    }
    if (quote) throw ScriptError("unterminated quote");
    words.push_back(word);
  }
}

std::vector<ScriptLine> SplitScriptLines(const std::string& text) {
  std::vector<ScriptLine> lines;
  size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  // With <= a text that ends in LF yields a last empty line: "a\n" gives "a" and "". Once no LF is
  // left, start becomes size + 1 and the loop ends.
  for (int number = 1; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back({number, line});
    start = end + 1;
  }
  return lines;
}
