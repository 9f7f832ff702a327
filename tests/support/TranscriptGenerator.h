#pragma once
// Seeded random chat transcripts of drawing messages: shared by the differential test of
// command application and its benchmarks.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "protocol/CommandFields.h"
#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"

// Messages as peers send them, mostly one command each, plus what a faulty or hostile
// peer might send: joined commands, commands cut short, unknown codes, values out of
// every list, coordinates beyond the picture.
class TTranscriptGenerator {
 public:
  explicit TTranscriptGenerator(std::uint32_t seed) : rng_(seed) {}

  std::u16string NextMessage() {
    std::u16string payload = NextCommand();
    while (Chance(8)) payload += u"\t" + NextCommand();
    return WrapPaintCommand(payload);
  }

  // One element: mostly drawings, some control words and some broken elements.
  std::u16string NextCommand() {
    const std::uint32_t kind = Below(100);
    if (kind < 30) return EncodeCommand(Stroke(u'P'));
    if (kind < 42) return EncodeCommand(Stroke(u'B'));
    if (kind < 56) return EncodeCommand(Figure());
    if (kind < 66) return EncodeCommand(Stamp());
    if (kind < 70) return EncodeCommand(Fill());
    if (kind < 75) return EncodeCommand(Text());
    if (kind < 83) return u"UNDO";
    if (kind < 88) return u"REDO";
    if (kind < 90) return u"CLBRD";
    // Cut short, or with an unknown code: a reader must drop these and go on.
    std::u16string broken = EncodeCommand(Stroke(u'P'));
    if (Chance(2)) broken[0] = u"XpCZ"[Below(4)];
    broken.resize(Below(std::uint32_t(broken.size()) + 1));
    return broken;
  }

  // A message as the board sends it: one command, every field within the lists its
  // controls offer, strokes of 10 to 120 points; now and then an undo, a redo or a
  // clearing. A paint channel as users fill it.
  std::u16string UserMessage() {
    wellFormed_ = true;
    const std::uint32_t k = Below(1000);
    const std::u16string command = k < 450   ? EncodeCommand(Stroke(u'P'))
                                   : k < 600 ? EncodeCommand(Stroke(u'B'))
                                   : k < 720 ? EncodeCommand(Figure())
                                   : k < 800 ? EncodeCommand(Stamp())
                                   : k < 830 ? EncodeCommand(Fill())
                                   : k < 870 ? EncodeCommand(Text())
                                   : k < 960 ? u"UNDO"
                                   : k < 990 ? u"REDO"
                                             : u"CLBRD";
    wellFormed_ = false;
    return WrapPaintCommand(command);
  }

  // A pencil stroke of about `length` pixels in a random place: what a user draws most.
  std::u16string PencilStroke(std::int32_t points) {
    TStrokeCommand c = Stroke(u'P');
    c.Points.resize(std::size_t(points));
    TPoint p = Point();
    for (TPoint& q : c.Points) {
      q = p;
      p.X += Between(-12, 12), p.Y += Between(-12, 12);
    }
    return EncodeCommand(c);
  }

  std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : std::uint32_t(rng_() % n); }
  std::int32_t Between(std::int32_t lo, std::int32_t hi) {
    return lo + std::int32_t(Below(std::uint32_t(hi - lo + 1)));
  }
  bool Chance(std::uint32_t oneIn) { return Below(oneIn) == 0; }

 private:
  std::uint8_t Alpha() {
    if (wellFormed_) return Chance(3) ? std::uint8_t(Between(55, 255)) : 255;
    return Chance(2) ? 255 : std::uint8_t(Below(256));
  }
  // A colour, a texture of the list, or a texture token naming none.
  std::u16string Source() {
    if (wellFormed_) {
      if (Chance(5)) return u"T" + HexByteField(std::int32_t(Below(15))) + u"000";
      static const char16_t* colours[] = {u"000000", u"0000FF", u"00FF00", u"FF0000", u"FFFFFF", u"808080"};
      return colours[Below(6)];
    }
    if (Chance(3)) {
      std::u16string t = u"T";
      t += HexByteField(std::int32_t(Below(17)));
      return t + u"ABC";
    }
    static const char16_t* colours[] = {u"000000", u"0000FF", u"00FF00", u"FF0000", u"FFFFFF", u"7F3F1F", u"GGGGGG"};
    return colours[Below(7)];
  }
  // Mostly inside the picture, sometimes beyond its edges.
  TPoint Point() {
    if (wellFormed_) return {Between(0, 799), Between(0, 599)};
    if (Chance(6)) return {Between(-300, 1100), Between(-300, 900)};
    return {Between(0, 799), Between(0, 599)};
  }
  TStrokeCommand Stroke(char16_t code) {
    TStrokeCommand c;
    c.Code = code, c.Alpha = Alpha(), c.Source = Source();
    if (wellFormed_) {
      c.Size = std::uint8_t(code == u'P' ? Between(1, 16) : Between(0, 11));
      TPoint p = Point();
      for (std::int32_t i = 0, n = Between(10, 120); i < n; ++i) {
        c.Points.push_back(p);
        p.X = std::clamp(p.X + Between(-9, 9), 0, 799), p.Y = std::clamp(p.Y + Between(-9, 9), 0, 599);
      }
      return c;
    }
    c.Size = std::uint8_t(code == u'P' ? Below(18) : Below(14));
    const std::int32_t n = 1 + std::int32_t(Below(6));
    TPoint p = Point();
    for (std::int32_t i = 0; i < n; ++i) {
      c.Points.push_back(p);
      p.X += Between(-60, 60), p.Y += Between(-60, 60);
    }
    return c;
  }
  TFigureCommand Figure() {
    TFigureCommand c;
    c.IsEllipse = Chance(2), c.Alpha = Alpha(), c.BorderSource = Source(), c.FillSource = Source();
    c.Style = std::uint8_t(Below(10)), c.BorderWidth = std::uint8_t(Chance(5) ? Below(256) : Below(17));
    if (wellFormed_) c.Style = std::uint8_t(c.Style % 3), c.BorderWidth = std::uint8_t(1 + c.BorderWidth % 16);
    const TPoint a = Point();
    c.X1 = a.X, c.Y1 = a.Y, c.X2 = a.X + Between(-200, 200), c.Y2 = a.Y + Between(-150, 150);
    return c;
  }
  TStampCommand Stamp() {
    TStampCommand c;
    const TPoint p = Point();
    c.Alpha = Alpha(), c.Source = Source(), c.Size = std::uint8_t(Chance(8) ? Below(256) : Below(17));
    c.Index = std::uint8_t(Below(27)), c.X = p.X, c.Y = p.Y;
    if (wellFormed_) c.Size = std::uint8_t(1 + c.Size % 16), c.Index = std::uint8_t(c.Index % 25);
    return c;
  }
  TFillCommand Fill() {
    TFillCommand c;
    const TPoint p = Point();
    c.Alpha = Alpha(), c.Source = Source(), c.X = p.X, c.Y = p.Y;
    return c;
  }
  TTextCommand Text() {
    TTextCommand c;
    const TPoint p = Point();
    c.Alpha = Alpha(), c.Source = Source(), c.FontStyle = std::uint8_t(Below(8));
    c.FontIndex = std::uint8_t(Below(10)), c.FontSize = std::uint8_t(8 + Below(40));
    c.X = p.X, c.Y = p.Y, c.Text = Chance(6) ? u"" : u"Hi there";
    if (wellFormed_) c.FontIndex = std::uint8_t(c.FontIndex % 9), c.Text = u"Привет, Pictavo!";
    return c;
  }

  std::mt19937 rng_;
  bool wellFormed_ = false;  // UserMessage: only what a board sends
};
