#pragma once
// What the board fuzzers share: one engine that draws text as boxes (no fonts needed),
// and what they do with command text taken from their input: read as Windows-1251, and
// capped so that they find faults rather than slow inputs (the cost of long strokes is
// known and measured by the benchmarks).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/CommonGraphics.h"
#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"
#include "support/BoxFontRasterizer.h"

namespace fuzzcaps {

// Made once for all inputs: building the drawing assets is the slow part.
inline TdmCommonGraphics& BoxTextEngine() {
  static BoxFontRasterizer* boxes = new BoxFontRasterizer;
  static TdmCommonGraphics* engine = [] {
    auto* e = new TdmCommonGraphics();
    e->SetFontRasterizer(boxes);
    return e;
  }();
  return *engine;
}

// Pencil strokes with points x width x width over this are left out.
constexpr std::int64_t kMaxStrokeCost = 200000;

// Windows-1251 as far as the commands need it: ASCII, and 0xC0..0xFF as U+0410..U+044F;
// the other bytes stand for themselves (Latin-1), which no command reads specially.
inline std::u16string FromCp1251(std::string_view bytes) {
  std::u16string text;
  for (const char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    text += byte >= 0xC0 ? char16_t(0x0410 + byte - 0xC0) : char16_t(byte);
  }
  return text;
}

inline bool TooSlow(std::u16string_view element) {
  const TCommandRead read = ReadCommand(element);
  const auto* stroke = std::get_if<TStrokeCommand>(&read.Command);
  if (stroke == nullptr || stroke->Code != u'P') return false;
  const std::int64_t width = std::int64_t(stroke->Size) + 1;
  return std::int64_t(stroke->Points.size()) * width * width > kMaxStrokeCost;
}

// The payload without the commands the caps leave out: beyond maxCommands in all (counted
// in commands) and the too slow ones.
inline std::u16string Capped(std::u16string_view payload, int& commands, int maxCommands) {
  std::u16string kept;
  bool first = true;
  for (const std::u16string_view element : SplitCommands(payload)) {
    if (commands >= maxCommands || TooSlow(element)) continue;
    ++commands;
    if (!first) kept += u'\t';
    kept.append(element);
    first = false;
  }
  return kept;
}

}  // namespace fuzzcaps
