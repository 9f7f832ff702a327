#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// The syntax of the stand-in's scripts, free of the operating system so that it is
// tested natively.

// A fault of the script itself (not of the plug-in): the run stops with exit code 2.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScriptLine {
  int number;  // from 1
  std::string text;
};

// The lines of a script: a UTF-8 byte order mark is skipped, lines end with LF or CR LF.
std::vector<ScriptLine> SplitScriptLines(const std::string& text);

// The words of one line. Blanks (space, TAB) separate words; "..." quotes with the
// escapes \" \\ \n \r \t \xNN; '...' quotes literally; ${NAME} is replaced by a variable
// everywhere, inside quotes too; '#' at the start of a word starts a comment. Throws
// ScriptError for an unknown variable, an unterminated quote or ${, a bad \x escape.
std::vector<std::string> TokenizeScriptLine(const std::string& line,
                                            const std::map<std::string, std::string>& variables);
