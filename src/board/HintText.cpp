#include "board/HintText.h"

namespace {

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t';
}

bool StartsWithTag(std::u16string_view text, std::size_t at, std::u16string_view tag) {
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
    if (line.back().Text.empty()) line.pop_back();
  }
}

}  // namespace

std::vector<HintLine> ParseHint(std::u16string_view html) {
  std::vector<HintLine> lines(1);
  bool bold = false;
  auto append = [&](std::u16string_view text) {
    HintLine& line = lines.back();
    if (line.empty() || line.back().Bold != bold) line.push_back({u"", bold});
    line.back().Text += text;
  };
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == u'<') {
      if (StartsWithTag(html, i, u"<b>")) {
        bold = true;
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
    if (!text.empty()) text += u'\n';
    for (const HintRun& run : line) text += run.Text;
  }
  return text;
}
