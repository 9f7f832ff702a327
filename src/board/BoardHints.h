/*
 * Holds the board's hint texts, in Russian, as compile-time UTF-16 views. Each text opens with a
 * bold title and a line break, followed by a short explanation. The views point at string
 * literals, so they own nothing and stay valid for the whole run, and being inline they can be
 * included from several sources without clashing. The texts describe behaviour that lives in the
 * board's handlers and encoders, so a change there may call for new wording here.
 */
#pragma once
#include <string_view>

// The hints of the board's controls (HTML: <b> bold, <br> line break; CR LF is white space).
namespace Hints {
inline constexpr std::u16string_view Pen =
    u"<b>Рисование карандашом</b><br>\r\nДля карандаша можно настроить толщину линии.";
// Neighbouring literals are joined with nothing between them: where a sentence is split, the space
// has to stay inside the quotes, as at the end of the first piece here.
inline constexpr std::u16string_view Brush =
    u"<b>Рисование кистью</b><br>\r\nВыбирая стиль кисти вы можете изменить форму<br>\r\nи размер оставляемого кистью "
    u"следа.";
inline constexpr std::u16string_view Stamp =
    u"<b>Инструмент штамп</b><br>\r\nРазмер и изображение штампа можно настроить.";
inline constexpr std::u16string_view Bucket =
    u"<b>Инструмент заливка</b><br>\r\nЗаливает замкнутую область выбранным цветом.";
inline constexpr std::u16string_view Picker =
    u"<b>Инструмент пипетка</b><br>\r\nПозволяет выбрать  на рисунке цвет для рисования.<br>\r\nЛевая кнопка мыши "
    u"выбирает - основной цвет.<br>\r\nПравая кнопка мыши выбирает - дополнительный цвет.\r\n";
inline constexpr std::u16string_view Rect =
    u"<b>Прямоугольник</b><br>\r\nИнструмент позволяет рисовать прямоугольники и квадраты.";
inline constexpr std::u16string_view Ellipse =
    u"<b>Элипс</b><br>\r\nИнструмент предназначен для рисования кругов и элипсов";
// SendStroke posts a line as a pencil stroke of just two points, its start and its end.
inline constexpr std::u16string_view Line =
    u"<b>Рисование линий</b><br>\r\nИнструмент похож на карандаш,<br>\r\nно рисует прямые линии.";
inline constexpr std::u16string_view Text =
    u"<b>Вставка текста</b><br>\r\nПозволяет написать любой текст.<br>\r\nКлавиша <b>Enter</b> отправляет набраный "
    u"текст<br>\r\nи устанавливает курсор на новую линию.";
inline constexpr std::u16string_view Save =
    u"<b>Сохранить рисунок  (CTRL + S)</b><br>\r\nСохраняет рисунок в файл на диске.";
inline constexpr std::u16string_view Copy =
    u"<b>Копировать рисунок  (CTRL + C)</b><br>\r\nКопирует рисунок в буфер обмена.";
inline constexpr std::u16string_view Clean = u"<b>Очистка рисунка</b><br>\r\nПолностью очищает рисунок.";
inline constexpr std::u16string_view Undo = u"<b>Отменить (CTRL + Z)</b><br>\r\nОтмена последнего действия.";
inline constexpr std::u16string_view Redo = u"<b>Вернуть (CTRL + Y)</b><br>\r\nПовтор последнего действия.";
// The line and the pencil have separate width texts, though SendStroke reads the size of both from
// PenBitmap.
inline constexpr std::u16string_view LineWidth = u"<b>Ширина линии</b><br>\r\nИзменяет ширину линии инструмента.";
inline constexpr std::u16string_view PencilWidth =
    u"<b>Толщина карандаша</b><br>\r\nИзменяет размер грифеля карандаша.";
inline constexpr std::u16string_view StampSize =
    u"<b>Размер фигуры</b><br>\r\nИзменяет размер фигуры оставляемой штампом.";
inline constexpr std::u16string_view FontSize = u"<b>Размер шрифта</b><br>\r\nИзменяет размер текста.";
inline constexpr std::u16string_view FontName = u"<b>Название шрифта</b><br>\r\nВыбрать название шрифта для текста.";
// The state this describes ends with a resync: ApplyRelayMessage then hides sOutOfStepSign and
// blanks the board, so that the history that follows is drawn on a white picture.
inline constexpr std::u16string_view OutOfStep =
    u"<b>Рисунок расходится</b><br>\r\nВаш рисунок отличается<br>\r\nот рисунка других участников.";
inline constexpr std::u16string_view Bold = u"<b>Полужирный</b><br>\r\nВыбрать полужирный шрифт.";
inline constexpr std::u16string_view Italic = u"<b>Курсив</b><br>\r\nВыбрать курсив.";
inline constexpr std::u16string_view Underline = u"<b>Подчеркнутый</b><br>\r\nПодчеркнуть текст.";
// This text and the next two describe one choice of three. SendFigure sends the style as a single
// value and both paint sources with it, whichever the style uses.
inline constexpr std::u16string_view Border =
    u"<b>Только бордюр</b><br>\r\nПри рисовании фигуры будет только<br>\r\nбордюр без заливки.";
inline constexpr std::u16string_view Fill =
    u"<b>Только заливка</b><br>\r\nПри рисовании фигуры будет только<br>\r\nзаливка без бордюра.";
inline constexpr std::u16string_view BorderAndFill =
    u"<b>Бордюр и заливка</b><br>\r\nПри рисовании фигуры будут использоватся и<br>\r\nбордюр и заливка.";
inline constexpr std::u16string_view BrushStyle = u"<b>Стиль кисти</b><br>\r\nВыбрать форму и размер кисти.";
inline constexpr std::u16string_view StampImage =
    u"<b>Рисунок штампа</b><br>\r\nВыбрать рисунок для инструмента штамп.";
// The scale starts opaque at the far left, so the last sentence holds only while the bar's
// direction stays as it is.
inline constexpr std::u16string_view Transparency =
    u"<b>Прозрачность</b><br>\r\nУстанваливает прозрачность иструментов.<br>\r\nПри крайнем левом положении "
    u"инструмент<br>\r\nбудет полностью непрозрачен.";
// Drawing with the right button swaps the two sources. This text tells one half of that and
// BrushColor the other, so reword them together.
inline constexpr std::u16string_view PenColor =
    u"<b>Основной цвет или текстура</b><br>\r\nИспользуется для рисования большинства фигур.<br>\r\nПри рисовании "
    u"правой кнопкой мыши основной цвет<br>\r\nстановится дополнительным.";
inline constexpr std::u16string_view BrushColor =
    u"<b>Дополнительный цвет или текстура</b><br>\r\nИспользуется для рисования заливки элипса и "
    u"прямоугольника.<br>\r\nПри рисовании правой кнопкой мыши дополнительный цвет<br>\r\nстановится основным.";
// sColorsPanelChange does what this says: left sets the primary source, right the secondary one.
// It then clears the selection, so that the same cell can be picked again.
inline constexpr std::u16string_view Palette =
    u"<b>Цветовая палитра</b><br>\r\nИспользуется для быстрого выбора цвета.<br>\r\nЛевая кнопка мыши выбирает - "
    u"основной цвет.<br>\r\nПравая кнопка мыши выбирает - дополнительный цвет.\r\n";
inline constexpr std::u16string_view Indicator =
    u"<b>Индикатор цвета</b><br>\r\nПоказывает цвет который выберет пипетка.<br>";
}  // namespace Hints
