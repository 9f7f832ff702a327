/*
 * Turns a hint with simple markup into text ready to draw. ParseHint makes lines of runs, each run
 * in one face, and PlainHint joins them into bare text. WrapHint breaks the parsed lines at blanks
 * to fit a width, using the caller's measure, and returns pieces with their position and line.
 * Markup other than the three tags handled here stays in the text as written.
 */
#include "board/HintText.h"

#include <algorithm>

namespace {

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t';
}

bool StartsWithTag(std::u16string_view text, std::size_t at, std::u16string_view tag) {
  // at must not exceed text.size(), or the unsigned subtraction wraps; tag must be given in lower
  // case.
  if (text.size() - at < tag.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    char16_t c = text[at + i];
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    if (c != tag[i]) return false;
  }
  return true;
}

void TrimLine(HintLine& line) {
  while (!line.empty() && !line.back().Text.empty() && line.back().Text.back() == u' ') {
    line.back().Text.pop_back();
    // An emptied run is dropped and the run before it is looked at next. ParseHint relies on this,
    // as it reads the last character of a line's last run, which must not be empty.
    if (line.back().Text.empty()) line.pop_back();
  }
}

}  // namespace

std::vector<HintLine> ParseHint(std::u16string_view html) {
  std::vector<HintLine> lines(1);
  bool bold = false;
  auto append = [&](std::u16string_view text) {
    HintLine& line = lines.back();
    // A run is made only when there is text for it, so tags with nothing between them leave no
    // empty run.
    if (line.empty() || line.back().Bold != bold) line.push_back({u"", bold});
    line.back().Text += text;
  };
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == u'<') {
      if (StartsWithTag(html, i, u"<b>")) {
        bold = true;
        // The loop's own increment steps over the third character of the tag.
        i += 2;
        continue;
      }
      if (StartsWithTag(html, i, u"</b>")) {
        bold = false;
        i += 3;
        continue;
      }
      if (StartsWithTag(html, i, u"<br>")) {
        TrimLine(lines.back());
        lines.emplace_back();
        i += 3;
        continue;
      }
    }
    if (IsSpace(html[i])) {
      // One blank between words, in the style of the word before it; none at the start
      // of a line (and TrimLine drops one at its end).
      const HintLine& line = lines.back();
      if (!line.empty() && line.back().Text.back() != u' ') append(u" ");
      continue;
    }
    append(std::u16string_view(&html[i], 1));
  }
  TrimLine(lines.back());
  // A trailing line break shows no empty line.
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

std::u16string PlainHint(std::u16string_view html) {
  std::u16string text;
  for (const HintLine& line : ParseHint(html)) {
    // Empty lines at the start add no break, but inner ones do: "<br>a" gives "a", while
    // "a<br><br>b" keeps both breaks.
    if (!text.empty()) text += u'\n';
    for (const HintRun& run : line) text += run.Text;
  }
  return text;
}

namespace {

// A word and the blank after it, if any, in the runs' faces.
struct HintWord {
  std::vector<HintRun> Parts;
  int Width = 0;
  bool BlankAfter = false;
  bool BlankBold = false;
};

// Only a blank ends a word, not a change of face: "x<b>y</b> z" gives two words, the first with a
// plain and a bold part, so wrapping cannot part x from y.
std::vector<HintWord> SplitWords(const HintLine& line, const HintMeasure& measure) {
  std::vector<HintWord> words(1);
  for (const HintRun& run : line)
    for (char16_t c : run.Text) {
      if (c == u' ') {
        if (words.back().Parts.empty()) continue;
        words.back().BlankAfter = true;
        words.back().BlankBold = run.Bold;
        words.emplace_back();
        continue;
      }
      std::vector<HintRun>& parts = words.back().Parts;
      if (parts.empty() || parts.back().Bold != run.Bold) parts.push_back({u"", run.Bold});
      parts.back().Text += c;
    }
  // A blank at the end, or a line without text, leaves an unfilled word behind.
  if (words.back().Parts.empty()) words.pop_back();
  for (HintWord& word : words)
    for (const HintRun& part : word.Parts) word.Width += measure(part.Text, part.Bold);
  return words;
}

}  // namespace

HintLayout WrapHint(const std::vector<HintLine>& lines, int width, const HintMeasure& measure) {
  HintLayout layout;
  for (const HintLine& line : lines) {
    int x = 0;
    const HintWord* before = nullptr;
    for (const HintWord& word : SplitWords(line, measure)) {
      if (before != nullptr) {
        const int blank = measure(u" ", before->BlankBold);
        // At width 100 with x at 60 and a blank of 5, a word of 35 still fits, while one of 40
        // goes to the next line and the blank is dropped. A word wider than width is not split.
        if (x + blank + word.Width > width) {
          ++layout.Lines;
          x = 0;
        } else {
          layout.Pieces.push_back({u" ", before->BlankBold, x, layout.Lines});
          x += blank;
        }
      }
      for (const HintRun& part : word.Parts) {
        layout.Pieces.push_back({part.Text, part.Bold, x, layout.Lines});
        x += measure(part.Text, part.Bold);
      }
      before = &word;
    }
    // Counted even when the line has no words, so an empty line keeps its height.
    ++layout.Lines;
  }
  // Pieces of one face side by side become one, drawn in one go, so the blanks between
  // words are the font's own; each placed where the one before it ends as measured whole.
  std::vector<HintPiece> joined;
  for (HintPiece& piece : layout.Pieces) {
    if (!joined.empty() && joined.back().Line == piece.Line && joined.back().Bold == piece.Bold) {
      joined.back().Text += piece.Text;
      continue;
    }
    joined.push_back(std::move(piece));
  }
  for (std::size_t i = 0; i < joined.size(); ++i) {
    const HintPiece* left = i > 0 && joined[i - 1].Line == joined[i].Line ? &joined[i - 1] : nullptr;
    // Works from left to right, since each position builds on the final X of the piece before.
    // Text measured joined can differ from the sum of its words, so the positions from the
    // wrapping are replaced.
    joined[i].X = left != nullptr ? left->X + measure(left->Text, left->Bold) : 0;
    layout.Width = std::max(layout.Width, joined[i].X + measure(joined[i].Text, joined[i].Bold));
  }
  layout.Pieces = std::move(joined);
  return layout;
}
