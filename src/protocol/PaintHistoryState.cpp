/*
 * Copies the undo history and its picture into a state and back. The column spans per row are not
 * saved: restoring rebuilds them from the touched rectangles, which may be wider but still cover
 * each layer's pixels.
 */
#include "protocol/PaintHistory.h"

#include <algorithm>

namespace {

// The pixels, size, draw mode and master alpha of source; font, change handler and
// resampler stay the target's own.
void CopyContent(TBitmap32& target, const TBitmap32& source) {
  if (target.Width() != source.Width() || target.Height() != source.Height())
    target.SetSize(source.Width(), source.Height());
  std::copy_n(source.Bits(), std::size_t(source.Width()) * std::size_t(source.Height()), target.Bits());
  target.DrawMode = source.DrawMode;
  target.MasterAlpha = source.MasterAlpha;
}

}  // namespace

void TPaintHistory::SaveState(TState& state) const {
  CopyContent(state.Picture, picture_);
  for (std::size_t i = 0; i < kLayerCount; ++i) CopyContent(state.Layers[i], layers_[i]);
  state.Touched = touched_;
  state.Redo.resize(redo_.size());
  for (std::size_t i = 0; i < redo_.size(); ++i) CopyContent(state.Redo[i], redo_[i]);
  state.RedoTouched = redoTouched_;
  state.UndoCount = undoCount_;
}

void TPaintHistory::RestoreState(const TState& state) {
  CopyContent(picture_, state.Picture);
  for (std::size_t i = 0; i < kLayerCount; ++i) CopyContent(layers_[i], state.Layers[i]);
  touched_ = state.Touched;
  // Needs the restored picture, whose size the rows take, and the restored rectangles.
  for (std::size_t i = 0; i < kLayerCount; ++i) RowsFromTouched(i);
  // Must run while redoTouched_ still describes the old redo bitmaps: each becomes a spare with
  // its rectangle, which TakeSpare clears before the loop below reuses it.
  ClearRedo();
  for (std::size_t i = 0; i < state.Redo.size(); ++i) {
    redo_.push_back(TakeSpare());
    CopyContent(redo_.back(), state.Redo[i]);
  }
  redoTouched_ = state.RedoTouched;
  undoCount_ = state.UndoCount;
}
