#include <gtest/gtest.h>

#include "board/BoardHints.h"
#include "board/HintText.h"

namespace {

TEST(HintText, BoldLineBreaksAndWhiteSpace) {
  const std::vector<HintLine> lines = ParseHint(Hints::Text);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (HintLine{{u"Вставка текста", true}}));
  EXPECT_EQ(lines[1], (HintLine{{u"Позволяет написать любой текст.", false}}));
  EXPECT_EQ(lines[2], (HintLine{{u"Клавиша ", false}, {u"Enter", true}, {u" отправляет набраный текст", false}}));
  EXPECT_EQ(lines[3], (HintLine{{u"и устанавливает курсор на новую линию.", false}}));
}

TEST(HintText, PlainText) {
  struct Case {
    std::u16string_view html;
    std::u16string_view plain;
  };
  const Case cases[] = {
      // The double blank and the trailing CR LF collapse.
      {Hints::Picker,
       u"Инструмент пипетка\nПозволяет выбрать на рисунке цвет для рисования.\nЛевая кнопка мыши выбирает - основной "
       u"цвет.\nПравая кнопка мыши выбирает - дополнительный цвет."},
      // A line break at the end shows no empty line.
      {Hints::Indicator, u"Индикатор цвета\nПоказывает цвет который выберет пипетка."},
      {u"a<B>b</B>  <br><br>c", u"ab\n\nc"},
      {u"1 < 2", u"1 < 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainHint(c.html), c.plain);
}

// Every letter 1 wide, bold ones 2, so the cases can be counted by eye.
int Measure(std::u16string_view text, bool bold) {
  return int(text.size()) * (bold ? 2 : 1);
}

// The layout's lines as text, bold letters in brackets; each piece must start where the
// one before it on its line ended.
std::vector<std::u16string> Lines(const HintLayout& layout) {
  std::vector<std::u16string> lines(std::size_t(layout.Lines));
  std::vector<int> ends(lines.size(), 0);
  for (const HintPiece& p : layout.Pieces) {
    EXPECT_EQ(p.X, ends.at(std::size_t(p.Line))) << "gap or overlap before the piece";
    ends[std::size_t(p.Line)] += Measure(p.Text, p.Bold);
    lines[std::size_t(p.Line)] += p.Bold ? u"[" + p.Text + u"]" : p.Text;
  }
  return lines;
}

TEST(HintText, WrapsBetweenWords) {
  struct Case {
    std::u16string_view html;
    int width;
    std::vector<std::u16string> lines;
    int widest;
  };
  const Case cases[] = {
      // The blank where the line breaks is at neither end of a line.
      {u"Ваш рисунок отличается от рисунка", 12, {u"Ваш рисунок", u"отличается", u"от рисунка"}, 11},
      // A line exactly as wide as the width fits.
      {u"ab cd", 5, {u"ab cd"}, 5},
      {u"ab cd", 4, {u"ab", u"cd"}, 2},
      // A word wider than the width stays whole on a line of its own.
      {u"a verylongword b", 5, {u"a", u"verylongword", u"b"}, 12},
      // A word changing face is one word; the blank has the face of the word before it.
      {u"ab<b>cd</b> ef", 6, {u"ab[cd]", u"ef"}, 6},
      {u"<b>Enter </b>ab", 20, {u"[Enter ]ab"}, 14},
      // Explicit breaks and CR LF as before wrapping.
      {u"a<br>\r\nb c<br>", 100, {u"a", u"b c"}, 3},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const HintLayout layout = WrapHint(ParseHint(cases[i].html), cases[i].width, Measure);
    EXPECT_EQ(Lines(layout), cases[i].lines) << "case " << i;
    EXPECT_EQ(layout.Width, cases[i].widest) << "case " << i;
  }
}

}  // namespace
