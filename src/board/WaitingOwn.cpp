// The board's own operations made while received work waits: posted at once, applied when
// the queue reaches them, so they land after everything received before them. A drawing
// shows meanwhile on a layer of its own between the history and the preview, which stays
// free for the next gesture.
#include <algorithm>

#include "board/Pictavo.h"

void TfmPictavo::DeferOwn(std::function<void()> apply) {
  const std::uint64_t own = ++lastOwn_;
  QueueOwn(own, [this, own, apply = std::move(apply)] {
    // Everything before it is in now: the state the agreed order goes back to.
    if (agreedOrder_.OwnReached(own)) iDrawArea.StartTracking();
    apply();
  });
  unpostedOwn_ = own;
}

bool TfmPictavo::DeferUndoRedo(bool isUndo) {
  if (!ReceivingPending()) return false;
  DeferOwn([this, isUndo] { iDrawArea.Changed(isUndo ? History->Undo(false) : History->Redo(false)); });
  SendUndoRedo(isUndo);
  return true;
}

void TfmPictavo::DeferPreview() {
  const TRect operation = previewDirty_.Dst;
  const TRect area = Intersect(operation, previewBitmap_.BoundsRect());
  TWaitingDrawing drawing{lastOwn_ + 1, std::make_unique<TBitmap32>(), area, operation};
  TBitmap32& shown = *drawing.Shown;
  shown.SetSize(area.Width(), area.Height());
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const auto row = previewBitmap_.Row(y).subspan(std::size_t(area.Left), std::size_t(area.Width()));
    std::copy(row.begin(), row.end(), shown.Row(y - area.Top).begin());
  }
  shown.DrawMode = previewBitmap_.DrawMode;
  shown.MasterAlpha = previewBitmap_.MasterAlpha;
  // The preview is clean again for the next gesture, as a commit leaves it.
  previewBitmap_.FillRect(previewDirty_.Dst, clTransparent32);
  MaskBitmap->FillRect(previewDirty_.Mask, clBlack32);
  previewDirty_ = {};
  previewBitmap_.MasterAlpha = static_cast<std::uint8_t>(ToolAlpha());
  if (!area.IsEmpty()) {
    const std::int32_t index = HistoryLayerCount + WaitingOwnLayers();
    iDrawArea.Layers.insert(iDrawArea.Layers.begin() + index, TPictureLayer{&shown, area, true, nullptr});
  }
  waitingDrawings_.push_back(std::move(drawing));
  DeferOwn([this, own = lastOwn_ + 1] { CommitWaitingDrawing(own); });
  // Shown where it was, one layer lower: nothing changes on screen.
}

void TfmPictavo::CommitWaitingDrawing(std::uint64_t own) {
  const auto drawing = std::find_if(waitingDrawings_.begin(), waitingDrawings_.end(),
                                    [&](const TWaitingDrawing& d) { return d.Own == own; });
  if (drawing == waitingDrawings_.end()) return;
  TBitmap32& operation = OwnScratch();
  const TRect area = drawing->Area;
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    const auto row = drawing->Shown->Row(y - area.Top);
    std::copy(row.begin(), row.end(), operation.Row(y).begin() + area.Left);
  }
  const std::uint8_t alpha = drawing->Shown->MasterAlpha;
  const TRect touched = drawing->Operation;
  RemoveWaitingLayer(drawing);
  // As CommitPreview commits it: the same pixels, alpha and rectangle.
  History->Commit(operation, alpha, touched);
  iDrawArea.KeptLayerPushed(touched);
}

void TfmPictavo::DropWaitingOwn(std::uint64_t own) {
  UnqueueOwn(own);
  const auto drawing = std::find_if(waitingDrawings_.begin(), waitingDrawings_.end(),
                                    [&](const TWaitingDrawing& d) { return d.Own == own; });
  if (drawing == waitingDrawings_.end()) return;
  const TRect area = drawing->Area;
  RemoveWaitingLayer(drawing);
  iDrawArea.Changed(area, HistoryLayerCount);
}

void TfmPictavo::DropAllWaitingOwn() {
  while (!waitingDrawings_.empty()) RemoveWaitingLayer(waitingDrawings_.begin());
  unpostedOwn_.reset();
  thawQueued_ = false;
  iDrawArea.Thaw();
}

void TfmPictavo::RemoveWaitingLayer(std::vector<TWaitingDrawing>::iterator drawing) {
  const TBitmap32* shown = drawing->Shown.get();
  std::erase_if(iDrawArea.Layers, [&](const TPictureLayer& layer) { return layer.Bitmap == shown; });
  waitingDrawings_.erase(drawing);
}

TBitmap32& TfmPictavo::OwnScratch() {
  // Made when first needed: boards that never draw while work waits never pay for it.
  if (!ownScratch_) {
    ownScratch_ = std::make_unique<TBitmap32>(Picture().Width(), Picture().Height(), clTransparent32);
    ownScratch_->DrawMode = TDrawMode::dmBlend;
  }
  return *ownScratch_;
}
