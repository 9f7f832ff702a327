#include "protocol/PaintHistory.h"

#include <algorithm>
#include <utility>

#include "protocol/MergeLayer.h"

namespace {

// Exchanges what two bitmaps show (pixels, size, draw mode, master alpha); font, change
// handler and resampler stay with the bitmap object they were set on.
void SwapContent(TBitmap32& a, TBitmap32& b) {
  TFont32 fontA = a.Font, fontB = b.Font;
  auto onChangeA = std::move(a.OnChange), onChangeB = std::move(b.OnChange);
  std::u16string resamplerA = a.ResamplerClassName, resamplerB = b.ResamplerClassName;
  std::swap(a, b);
  a.Font = std::move(fontA), b.Font = std::move(fontB);
  a.OnChange = std::move(onChangeA), b.OnChange = std::move(onChangeB);
  a.ResamplerClassName = std::move(resamplerA), b.ResamplerClassName = std::move(resamplerB);
}

void MakeEmptyLayer(TBitmap32& b) {
  b.Clear(clTransparent32);
  b.DrawMode = TDrawMode::dmBlend;
  b.MasterAlpha = 255;
}

}  // namespace

TPaintHistory::TPaintHistory(TBitmap32& picture, TSendUndoRedo sendUndoRedo)
    : picture_(picture), sendUndoRedo_(std::move(sendUndoRedo)) {
  for (TBitmap32& layer : layers_) layer.DrawMode = TDrawMode::dmBlend;
  for (TRowSpans& rows : rows_) rows.Reset(picture.Width(), picture.Height());
}

void TPaintHistory::Make(TBitmap32& b) const {
  if (b.Width() != picture_.Width() || b.Height() != picture_.Height())
    b.SetSize(picture_.Width(), picture_.Height(), clTransparent32);
}

void TPaintHistory::MakeLayers() {
  for (TBitmap32& layer : layers_) Make(layer);
}

void TPaintHistory::RowsFromTouched(std::size_t i) {
  // Rows of the picture's size: a layer not made yet has none, and is made that size.
  if (rows_[i].Width() != picture_.Width() || rows_[i].Height() != picture_.Height())
    rows_[i].Reset(picture_.Width(), picture_.Height());
  else
    rows_[i].Clear();
  rows_[i].Add(touched_[i]);
}

void TPaintHistory::RotateToNewest() {
  std::rotate(layers_.begin(), layers_.begin() + 1, layers_.end());
  std::rotate(touched_.begin(), touched_.begin() + 1, touched_.end());
  std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
}

void TPaintHistory::RotateToOldest() {
  std::rotate(layers_.begin(), layers_.end() - 1, layers_.end());
  std::rotate(touched_.begin(), touched_.end() - 1, touched_.end());
  std::rotate(rows_.begin(), rows_.end() - 1, rows_.end());
}

// A bitmap of the picture's size, every pixel 0.
TBitmap32 TPaintHistory::TakeSpare() {
  if (spare_.empty()) return TBitmap32(picture_.Width(), picture_.Height(), clTransparent32);
  TSpare spare = std::move(spare_.back());
  spare_.pop_back();
  spare.Bitmap.FillRect(spare.Touched, clTransparent32);
  Make(spare.Bitmap);
  return std::move(spare.Bitmap);
}

void TPaintHistory::ClearRedo() {
  for (std::size_t i = 0; i < redo_.size(); ++i) spare_.push_back({std::move(redo_[i]), redoTouched_[i]});
  redo_.clear();
  redoTouched_.clear();
}

TRect TPaintHistory::Undo(bool send) {
  if (!CanUndo()) return {};
  TBitmap32& newest = layers_.back();
  Make(newest);  // the redo entry it becomes has the picture's size
  redo_.push_back(TakeSpare());
  SwapContent(redo_.back(), newest);
  newest.DrawMode = TDrawMode::dmBlend;  // the spare's pixels are 0: the layer is empty
  newest.MasterAlpha = 255;
  redoTouched_.push_back(touched_.back());
  touched_.back() = {};
  RowsFromTouched(kLayerCount - 1);
  RotateToOldest();
  --undoCount_;
  if (send) sendUndoRedo_(true);
  return redoTouched_.back();
}

TRect TPaintHistory::Redo(bool send) {
  if (!CanRedo()) return {};
  // Layer 0 is empty while lRedo holds entries: every undo put an emptied layer there.
  SwapContent(layers_.front(), redo_.back());
  spare_.push_back({std::move(redo_.back()), {}});  // layer 0's pixels, all 0
  redo_.pop_back();
  touched_.front() = redoTouched_.back();
  redoTouched_.pop_back();
  RowsFromTouched(0);
  RotateToNewest();
  ++undoCount_;
  if (send) sendUndoRedo_(false);
  return touched_.back();
}

void TPaintHistory::Commit(TBitmap32& operation, std::uint8_t masterAlpha) {
  TBitmap32& oldest = layers_.front();
  MergeLayer(picture_, oldest);
  SwapContent(oldest, operation);
  oldest.DrawMode = TDrawMode::dmBlend;  // every layer blends, whatever the bitmap was set to
  oldest.MasterAlpha = masterAlpha;
  Make(operation);
  MakeEmptyLayer(operation);
  touched_.front() = oldest.BoundsRect();
  RowsFromTouched(0);
  RotateToNewest();
  ++undoCount_;
  ClearRedo();
}

void TPaintHistory::Commit(TBitmap32& operation, std::uint8_t masterAlpha, const TRect& touched) {
  TRowSpans rows;
  rows.Reset(operation.Width(), operation.Height());
  rows.Add(touched);
  Commit(operation, masterAlpha, touched, rows);
}

void TPaintHistory::Commit(TBitmap32& operation, std::uint8_t masterAlpha, const TRect& touched, TRowSpans& rows) {
  TBitmap32& oldest = layers_.front();
  const TRect oldTouched = touched_.front();
  // Rows that do not fit the layer (one not made yet) say nothing of it: its rectangle does.
  const bool rowsFit = rows_.front().Fits(oldest);
  const TBitmap32* shown = rowsFit && shown_ && !oldTouched.IsEmpty() ? shown_() : nullptr;
  if (shown != nullptr) {
    std::array<const TRowSpans*, kLayerCount - 1> newer{};
    for (std::size_t i = 0; i < newer.size(); ++i) newer[i] = &rows_[i + 1];
    DrawBitmapUnder(picture_, oldest, oldTouched, rows_.front(), *shown, newer);
  } else if (rowsFit)
    MergeLayer(picture_, oldest, oldTouched, rows_.front());
  else
    MergeLayer(picture_, oldest, oldTouched);
  SwapContent(oldest, operation);
  oldest.DrawMode = TDrawMode::dmBlend;
  oldest.MasterAlpha = masterAlpha;
  Make(operation);
  if (rowsFit)
    FillRows(operation, rows_.front(), clTransparent32);
  else
    operation.FillRect(oldTouched, clTransparent32);
  operation.DrawMode = TDrawMode::dmBlend;
  operation.MasterAlpha = 255;
  touched_.front() = Intersect(touched, oldest.BoundsRect());
  std::swap(rows_.front(), rows);
  // Rows that do not fit the layer say nothing of it: its rectangle's do.
  if (!rows_.front().Fits(oldest)) RowsFromTouched(0);
  rows.Clear();
  if (!rows.Fits(operation)) rows.Reset(operation.Width(), operation.Height());
  RotateToNewest();
  ++undoCount_;
  ClearRedo();
}

void TPaintHistory::UpdateTimerTimer(bool& undoEnabled, bool& redoEnabled) const {
  undoEnabled = CanUndo();
  redoEnabled = CanRedo();
}
