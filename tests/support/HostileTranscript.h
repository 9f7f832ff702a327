#pragma once
// Messages a hostile or careless peer can send that cost a receiver the most, each within
// what the command format allows: shared by the queue's tests and the benchmarks.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "protocol/CommandFields.h"
#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"

namespace hostile {

// A pencil stroke of `points` points at width `size` zig-zagging between the picture's
// top and bottom edges.
inline TStrokeCommand ZigZagStroke(std::int32_t points, std::uint8_t size) {
  TStrokeCommand c;
  c.Code = u'P', c.Source = u"0000FF", c.Size = size;
  for (std::int32_t i = 0; i < points; ++i) c.Points.push_back({(i * 37) % 800, (i % 2) * 599});
  return c;
}

// Stamps of the largest size (255 x 8 pixels square) centred in the picture.
inline TStampCommand BigStamp(std::uint8_t index) {
  return TStampCommand{255, u"00FF00", 255, index, 400, 300};
}

// Text at 255 points with a line far longer than the picture.
inline TTextCommand BigText(std::int32_t characters) {
  std::u16string text;
  for (std::int32_t i = 0; i < characters; ++i) text += char16_t(u'A' + i % 26);
  return TTextCommand{255, u"FF0000", 7, 0, 255, -200, -100, text};
}

// A rectangle or ellipse with its corners at the ends of the coordinate range, border
// width 255, border and fill.
inline TFigureCommand FarFigure(bool ellipse) {
  TFigureCommand c;
  c.IsEllipse = ellipse, c.BorderSource = u"000000", c.FillSource = u"T02000", c.Style = 2, c.BorderWidth = 255;
  c.X1 = kMinSentCoord, c.Y1 = kMinSentCoord, c.X2 = kMaxCoord, c.Y2 = kMaxCoord;
  return c;
}

// A pen-255 line from corner to corner of the coordinate range.
inline TStrokeCommand FarLine() {
  TStrokeCommand c;
  c.Code = u'P', c.Source = u"000000", c.Size = 255;
  c.Points = {{kMinSentCoord, kMinSentCoord}, {kMaxCoord, kMaxCoord}};
  return c;
}

// One-pixel dots of random colours over the whole picture (joined in one message), then
// fills in it: the fill's region is ragged everywhere.
inline std::u16string NoiseDots(std::uint32_t seed, std::int32_t dots) {
  std::mt19937 rng(seed);
  std::u16string payload;
  for (std::int32_t i = 0; i < dots; ++i) {
    TStrokeCommand c;
    c.Code = u'P', c.Size = 2;
    c.Source = HexByteField(std::int32_t(rng() % 256)) + HexByteField(std::int32_t(rng() % 256)) +
               HexByteField(std::int32_t(rng() % 256));
    c.Points = {{std::int32_t(rng() % 800), std::int32_t(rng() % 600)}};
    if (!payload.empty()) payload += u'\t';
    payload += EncodeCommand(c);
  }
  return WrapPaintCommand(payload);
}

inline TFillCommand Fill(std::int32_t x, std::int32_t y) {
  return TFillCommand{255, u"T05000", x, y};
}

// `count` pencil strokes of 20 points at width `size`, TAB-joined in one message.
inline std::u16string JoinedStrokes(std::int32_t count, std::uint8_t size) {
  std::u16string payload;
  for (std::int32_t i = 0; i < count; ++i) {
    TStrokeCommand c;
    c.Code = u'P', c.Source = u"00FF00", c.Size = size;
    for (std::int32_t k = 0; k < 20; ++k) c.Points.push_back({(i * 13 + k * 7) % 800, (i * 29 + k * 3) % 600});
    if (!payload.empty()) payload += u'\t';
    payload += EncodeCommand(c);
  }
  return WrapPaintCommand(payload);
}

// Every kind above once, as separate messages, in a fixed order; `scale` divides the
// sizes (1: as hostile as the format allows, more for tests that must stay quick).
inline std::vector<std::u16string> Mix(std::int32_t scale) {
  std::vector<std::u16string> m;
  m.push_back(WrapPaintCommand(EncodeCommand(ZigZagStroke(2000 / scale, std::uint8_t(255 / scale)))));
  m.push_back(WrapPaintCommand(EncodeCommand(BigStamp(3))));
  m.push_back(WrapPaintCommand(EncodeCommand(BigText(200 / scale))));
  m.push_back(WrapPaintCommand(EncodeCommand(FarFigure(false)) + u"\t" + EncodeCommand(FarFigure(true)) + u"\t" +
                               EncodeCommand(FarLine())));
  m.push_back(NoiseDots(7, 20000 / scale));
  m.push_back(WrapPaintCommand(EncodeCommand(Fill(400, 300)) + u"\t" + EncodeCommand(Fill(10, 10))));
  m.push_back(JoinedStrokes(10000 / scale, std::uint8_t(16)));
  m.push_back(WrapPaintCommand(u"UNDO\tUNDO\tREDO"));
  return m;
}

}  // namespace hostile
