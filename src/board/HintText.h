#pragma once
#include <functional>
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

// A piece of a hint placed in its balloon: X in the measure's units, Line counted from 0.
struct HintPiece {
  std::u16string Text;
  bool Bold = false;
  int X = 0;
  int Line = 0;
  friend bool operator==(const HintPiece&, const HintPiece&) = default;
};
struct HintLayout {
  std::vector<HintPiece> Pieces;
  int Width = 0;  // of the widest line
  int Lines = 0;
};
// The width of a text in the regular or the bold face.
using HintMeasure = std::function<int(std::u16string_view text, bool bold)>;

// The lines wrapped at width between words: a line broken at a blank shows that blank at
// neither end, and a word (which may change face inside) is never split; a word wider than
// the width has a line of its own, and the layout is as wide as it.
HintLayout WrapHint(const std::vector<HintLine>& lines, int width, const HintMeasure& measure);
