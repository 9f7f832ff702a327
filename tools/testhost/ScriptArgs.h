/*
 * Gives the command handlers checked access to their words: a missing, malformed or surplus
 * argument throws ScriptError, which ends up reported as a script error.
 */
#pragma once
// The words of one script command, for the files that define the commands.
#include <cstdint>
#include <string>
#include <vector>

#include "Script.h"
#include "Text.h"
#include "script/ScriptSyntax.h"

struct Script::Args {
  std::vector<std::string> words;  // words[0] is the command
  // Needs the command word in place: with words empty the subtraction would wrap.
  size_t Count() const { return words.size() - 1; }
  const std::string& Word(size_t i) const {
    if (i >= words.size()) throw ScriptError(words[0] + ": missing argument " + std::to_string(i));
    return words[i];
  }
  int32_t Int(size_t i) const {
    int32_t v = 0;
    if (!ParseInt(Word(i), v)) throw ScriptError(words[0] + ": not a number: " + Word(i));
    return v;
  }
  std::wstring Text(size_t i) const { return FromUtf8(Word(i)); }
  std::wstring Path(size_t i) const { return WindowsPath(Text(i)); }
  // False past the end instead of throwing, so optional words can be probed.
  bool Has(size_t i, const char* word) const { return i < words.size() && words[i] == word; }
  void AtMost(size_t n) const {
    if (Count() > n) throw ScriptError(words[0] + ": too many arguments");
  }
};
