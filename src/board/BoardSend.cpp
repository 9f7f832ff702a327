// The board's encoders: each operation the local user completes, as the one command that
// tells the other participants to draw the same.
#include <algorithm>
#include <optional>
#include <utility>

#include "board/Pictavo.h"
#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"

namespace {

void Post(TfmPictavo& board, const std::u16string& command) {
  board.PostOwnCommand(command);
}

// A byte field of the board's state; the values are small by nature, and one out of range
// is held at the nearest end rather than wrapped.
std::uint8_t Byte(std::int32_t value) {
  return std::uint8_t(std::clamp(value, 0, 255));
}

}  // namespace

void TfmPictavo::SendStroke() {
  const TDrawTimer& t = *DrawTimer;
  TStrokeCommand c;
  switch (t.Kind) {
    case TDrawKind::Pencil:
      c.Code = u'P';
      c.Size = Byte(PenBitmap->AssetIndex);
      c.Points = t.Points;
      break;
    case TDrawKind::Brush:
      c.Code = u'B';
      c.Size = Byte(BrushBitmap->AssetIndex);
      c.Points = t.Points;
      break;
    case TDrawKind::Line:
      c.Code = u'P';
      c.Size = Byte(PenBitmap->AssetIndex);
      c.Points = {{t.X1, t.Y1}, {t.X2, t.Y2}};
      break;
    default:
      return;
  }
  // A stroke has at least one point; none is left only on a board that never drew one.
  if (c.Points.empty()) return;
  c.Alpha = Byte(ToolAlpha());
  c.Source = ActivePenTexture().ToText();
  Post(*this, EncodeCommand(c));
}

void TfmPictavo::SendFigure() {
  const TDrawTimer& t = *DrawTimer;
  if (t.Kind != TDrawKind::Rectangle && t.Kind != TDrawKind::Ellipse) return;
  TFigureCommand c;
  c.IsEllipse = t.Kind == TDrawKind::Ellipse;
  c.Alpha = Byte(ToolAlpha());
  c.BorderSource = ActivePenTexture().ToText();
  c.FillSource = ActiveBrushTexture().ToText();
  c.Style = Byte(FigureStyle());
  c.BorderWidth = Byte(PenBitmap->AssetIndex);
  c.X1 = t.X1;
  c.Y1 = t.Y1;
  c.X2 = t.X2;
  c.Y2 = t.Y2;
  Post(*this, EncodeCommand(c));
}

void TfmPictavo::SendStamp() {
  const TDrawTimer& t = *DrawTimer;
  TStampCommand c;
  c.Alpha = Byte(ToolAlpha());
  c.Source = ActivePenTexture().ToText();
  c.Size = Byte(t.Size);
  c.Index = Byte(StampBitmap->AssetIndex);
  c.X = t.X1;
  c.Y = t.Y1;
  Post(*this, EncodeCommand(c));
}

void TfmPictavo::SendFill(std::int32_t x, std::int32_t y) {
  TFillCommand c;
  c.Alpha = Byte(ToolAlpha());
  c.Source = ActivePenTexture().ToText();
  c.X = x;
  c.Y = y;
  Post(*this, EncodeCommand(c));
}

void TfmPictavo::SendText(const TFont32& font, const std::u16string& text, std::int32_t x, std::int32_t y) {
  // The font index is the name's position in FontNames(), the entries of sCBFontName.
  const std::optional<TTextCommand> c =
      MakeTextCommand(Byte(ToolAlpha()), ActivePenTexture().ToText(), font, x, y, text);
  if (c) Post(*this, EncodeCommand(*c));
}

void TfmPictavo::SendClear() {
  Post(*this, EncodeCommand(TControlCommand::Clear));
}

void TfmPictavo::PostOwnCommand(const std::u16string& command) {
  // A board without its host link (one that no registry set up) posts nothing.
  const bool isPrivate = BoardDestination(BoardKey).IsPrivate;
  if (isPrivate ? !Poster.PostPrivate : !Poster.PostToChannel) return;
  // The operation the handler has just queued behind received work, if it did; else the
  // checkpoint (taken by its commit already, or here).
  const std::optional<std::uint64_t> own = std::exchange(unpostedOwn_, std::nullopt);
  if (!own) BeforeOwnOperation();
  std::u16string payload = command;
  if (const std::optional<TStateCheck> check = agreedOrder_.CheckForPost(own.has_value()))
    payload += u"\t" + check->Element();
  SendPaintCommand(BoardKey, payload, Poster);
  agreedOrder_.Posted(WrapPaintCommand(payload), own);
}
