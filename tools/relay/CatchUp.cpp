#include "CatchUp.h"

#include <memory>

#include "board/Pictavo.h"

namespace {

bool AnyPixel(const TBitmap32& b) {
  const TColor32* p = b.Bits();
  for (std::size_t i = 0, n = std::size_t(b.Width()) * std::size_t(b.Height()); i < n; ++i)
    if (AlphaComponent(p[i])) return true;
  return false;
}

// Alike as far as anyone can ever see: the same pixels, where a pixel of alpha 0 counts as
// any other of alpha 0 (the colour under alpha 0 is what the bitmap held before, and
// composing and merging leave it out); and the same master alpha unless nothing shows.
bool SameBitmap(const TBitmap32& a, const TBitmap32& b) {
  // A history layer not yet made shows nothing, as a transparent one.
  if (a.Width() * a.Height() == 0 || b.Width() * b.Height() == 0) return !AnyPixel(a) && !AnyPixel(b);
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  const TColor32 *p = a.Bits(), *q = b.Bits();
  for (std::size_t i = 0, n = std::size_t(a.Width()) * std::size_t(a.Height()); i < n; ++i)
    if (p[i] != q[i] && (AlphaComponent(p[i]) != 0 || AlphaComponent(q[i]) != 0)) return false;
  return a.MasterAlpha == b.MasterAlpha || !AnyPixel(a);
}

std::string Replayed(const std::vector<std::u16string>& messages, TfmPictavo& live, TdmCommonGraphics& graphics) {
  TfmPictavo board(graphics);
  for (const std::u16string& m : messages) board.ApplyPaintMessage(m);
  return BoardDifference(board, live);
}

}  // namespace

std::string BoardDifference(TfmPictavo& a, TfmPictavo& b) {
  if (a.UndoCount() != b.UndoCount())
    return "UndoCount " + std::to_string(a.UndoCount()) + " and " + std::to_string(b.UndoCount());
  if (a.lRedo().size() != b.lRedo().size())
    return std::to_string(a.lRedo().size()) + " and " + std::to_string(b.lRedo().size()) + " redo entries";
  if (!SameBitmap(a.Picture(), b.Picture())) return "the picture";
  for (int i = 0; i < TfmPictavo::HistoryLayerCount; ++i)
    if (!SameBitmap(a.HistoryBitmap(i), b.HistoryBitmap(i))) return "history layer " + std::to_string(i);
  for (std::size_t i = 0; i < a.lRedo().size(); ++i)
    if (!SameBitmap(a.lRedo()[i], b.lRedo()[i])) return "redo entry " + std::to_string(i);
  return {};
}

TCatchUp BuildCatchUp(const TRelayHistory& history, TfmPictavo& live, TdmCommonGraphics& graphics,
                      std::size_t maxPayload) {
  TCatchUp result;
  TRelayHistory compacted = history;
  result.Stats = compacted.Compact();
  result.Messages = compacted.CatchUpMessages(maxPayload);
  result.Way = "compacted";
  std::string problem = Replayed(result.Messages, live, graphics);
  if (problem.empty()) return result;
  result.Problem = "the compacted catch-up differs in " + problem;
  result.Messages = compacted.PlainMessages();
  result.Way = "unjoined";
  if (Replayed(result.Messages, live, graphics).empty()) return result;
  result.Messages = history.PlainMessages();
  result.Way = "as received";
  return result;
}
