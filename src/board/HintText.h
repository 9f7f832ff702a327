#pragma once
#include <string>
#include <string_view>
#include <vector>

// The controls' hints are a little HTML: "<b>" ... "</b>" bold, "<br>" a line break; CR,
// LF, tabs and runs of blanks are one blank, and a line begins and ends without one.
struct HintRun {
  std::u16string Text;
  bool Bold = false;
  friend bool operator==(const HintRun&, const HintRun&) = default;
};
using HintLine = std::vector<HintRun>;

std::vector<HintLine> ParseHint(std::u16string_view html);
// The hint without its markup, lines joined by LF.
std::u16string PlainHint(std::u16string_view html);
