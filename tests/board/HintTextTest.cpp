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

}  // namespace
