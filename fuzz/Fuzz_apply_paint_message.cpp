// Whole received messages on a channel board, applied both the touched way and the
// full-picture way. The input is the payload of one message a line, in Windows-1251 (the
// code page of the coordinate characters); each line is wrapped as a drawing message.
//
// Invariants: nothing crashes or leaks; a message raises UndoCount by at most the number
// of its commands; lRedo holds at most three entries; every history and redo bitmap has
// alpha 0 outside the rectangle its operation reported as touched; the shown picture
// changes only inside the rectangles of the operations involved; both ways agree; a
// board that takes every message in slices of one step (a command or a stroke's segment)
// from its timer ends with the touched way's history and picture.
//
// Caps, so the fuzzer finds faults rather than slow inputs: 4 KiB of input, 16 messages,
// 12 commands in all, and pencil strokes with points x width x width over 200,000 are
// left out of the message (their cost is known and measured by the benchmarks).
#include "BoardFuzzing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include <functional>
#include <vector>

#include "board/Pictavo.h"
#include "engine/CommonGraphics.h"
#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"
#include "support/BoxFontRasterizer.h"
#include "support/RoundTimers.h"

namespace {

constexpr std::size_t kMaxInput = 4096;
constexpr int kMaxMessages = 16;
constexpr int kMaxCommands = 12;

[[noreturn]] void Fail(const char* what, int message) {
  std::fprintf(stderr, "apply_paint_message: %s (message %d; -1: after the last)\n", what, message);
  std::abort();
}

// The checks scan whole pictures: their coverage guides nothing and would only slow them
// (fuzz/coverage-ignore.txt leaves namespace "untraced" out).
namespace untraced {

bool TransparentOutside(const TBitmap32& bitmap, const TRect& touched) {
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    const auto row = bitmap.Row(y);
    const bool rowInside = y >= touched.Top && y < touched.Bottom;
    for (std::int32_t x = 0; x < bitmap.Width(); ++x) {
      if (rowInside && x >= touched.Left && x < touched.Right) continue;
      if (AlphaComponent(row[std::size_t(x)]) != 0) return false;
    }
  }
  return true;
}

// The union of every rectangle outside which the history's bitmaps are transparent.
TRect HistoryArea(const TPaintHistory& history) {
  TRect area;
  for (const TRect& r : history.HistoryTouched()) area = Union(area, r);
  for (const TRect& r : history.RedoTouched()) area = Union(area, r);
  return area;
}

bool SameOutside(const TBitmap32& a, const TBitmap32& b, const TRect& area) {
  for (std::int32_t y = 0; y < a.Height(); ++y) {
    const auto ra = a.Row(y), rb = b.Row(y);
    const bool rowInside = y >= area.Top && y < area.Bottom;
    for (std::int32_t x = 0; x < a.Width(); ++x) {
      if (rowInside && x >= area.Left && x < area.Right) continue;
      if (ra[std::size_t(x)] != rb[std::size_t(x)]) return false;
    }
  }
  return true;
}

bool SameImage(const TBitmap32& a, const TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && SameOutside(a, b, TRect{});
}

}  // namespace untraced

using fuzzcaps::FromCp1251;
using untraced::HistoryArea;
using untraced::SameImage;
using untraced::SameOutside;
using untraced::TransparentOutside;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  TdmCommonGraphics& engine = fuzzcaps::BoxTextEngine();
  auto touched = std::make_unique<TfmPictavo>(engine, BoardServices{});
  auto full = std::make_unique<TfmPictavo>(engine, BoardServices{});
  RoundTimers timers;
  BoardServices slicedServices;
  slicedServices.Timers = &timers;
  auto sliced = std::make_unique<TfmPictavo>(engine, slicedServices);
  sliced->ReceiveSlice.SliceMs = 0;
  touched->LoadPreferences(u"pictavo");
  full->LoadPreferences(u"pictavo");
  sliced->LoadPreferences(u"pictavo");

  const std::u16string input = FromCp1251(std::string_view(reinterpret_cast<const char*>(data), size));
  const TPaintHistory& history = *touched->History;
  const TBitmap32 shownBefore = touched->ComposedPicture();
  touched->iDrawArea.TakeChangedArea();
  // Every rectangle an operation of this input reported: the picture changes inside it only.
  TRect area;
  std::u16string_view rest = input;
  int commands = 0;
  for (int message = 0; message < kMaxMessages && !rest.empty(); ++message) {
    const std::size_t end = std::min(rest.find(u'\n'), rest.size());
    const int before = commands;
    const std::u16string text = WrapPaintCommand(fuzzcaps::Capped(rest.substr(0, end), commands, kMaxCommands));
    rest.remove_prefix(std::min(end + 1, rest.size()));

    const std::int32_t undoBefore = history.UndoCount();
    touched->ApplyPaintMessage(text, TfmPictavo::ApplyWay::Touched);
    full->ApplyPaintMessage(text, TfmPictavo::ApplyWay::FullPicture);
    // Queued behind the messages before it, whose work may still wait.
    sliced->ApplyPaintMessage(text);
    // What each commit and undo reported: a message of more than four drawings merges its
    // first ones into the picture, and their rectangles leave the history.
    area = Union(area, Union(HistoryArea(history), touched->iDrawArea.TakeChangedArea()));

    if (history.UndoCount() > undoBefore + (commands - before))
      Fail("UndoCount grew by more than the commands", message);
    if (history.lRedo().size() > TPaintHistory::kMaxRedo) Fail("lRedo holds more than three", message);
    if (full->UndoCount() != history.UndoCount() || full->lRedo().size() != history.lRedo().size())
      Fail("the two ways disagree on the history", message);
  }

  while (sliced->ReceivingPending()) timers.Round();
  if (sliced->UndoCount() != history.UndoCount() || sliced->lRedo().size() != history.lRedo().size())
    Fail("the sliced board disagrees on the history", -1);
  if (!SameImage(sliced->ComposedPicture(), touched->ComposedPicture()))
    Fail("the sliced board shows another picture", -1);

  // The pictures are compared once, after the last message: they carry what every message did.
  for (std::size_t i = 0; i < TPaintHistory::kLayerCount; ++i)
    if (!TransparentOutside(history.HistoryLayers()[i], history.HistoryTouched()[i]))
      Fail("a history layer draws outside its touched rectangle", -1);
  for (std::size_t i = 0; i < history.lRedo().size(); ++i)
    if (!TransparentOutside(history.lRedo()[i], history.RedoTouched()[i]))
      Fail("a redo entry draws outside its touched rectangle", -1);
  const TBitmap32 shown = touched->ComposedPicture();
  if (!SameOutside(shown, shownBefore, area)) Fail("the picture changed outside the touched rectangles", -1);
  if (!SameImage(touched->Picture(), full->Picture())) Fail("the two ways' pictures differ", -1);
  if (!SameImage(shown, full->ComposedPicture())) Fail("the two ways show different pictures", -1);
  return 0;
}
