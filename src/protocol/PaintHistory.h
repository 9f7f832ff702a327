#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Bitmap32.h"
#include "engine/RowSpans.h"

// The undo and redo history of a board: its last four operations, each on a bitmap layer
// of its own above the picture (index 0 the oldest, 3 the newest), and up to three undone
// operations kept for redo. Operations come in from both ends, local and received alike;
// an undo always takes back the board's newest layer, whoever drew it.
//
// UndoCount counts operations, not layers: after undos followed by new operations it can
// allow an undo that finds layer 3 empty. Such an undo changes nothing visible but is
// counted, kept for redo and sent like any other, as every peer does the same.
class TPaintHistory {
 public:
  static constexpr std::size_t kLayerCount = 4;
  static constexpr std::size_t kMaxRedo = 3;
  // Posts "UNDO" (isUndo) or "REDO" for the board.
  using TSendUndoRedo = std::function<void(bool isUndo)>;

  // picture is the board's picture, borrowed for the history's lifetime; the layers take
  // its size, draw mode blend, fully transparent. A layer is made when an operation first
  // needs it: until then it is 0 x 0 (a board that receives one drawing and is never
  // shown makes one). Such a layer shows nothing, its touched rectangle being empty, and
  // whatever the history hands out (the bitmap a commit gives back, a redo entry) has the
  // picture's size.
  TPaintHistory(TBitmap32& picture, TSendUndoRedo sendUndoRedo);
  TPaintHistory(const TPaintHistory&) = delete;
  TPaintHistory& operator=(const TPaintHistory&) = delete;

  // The picture with every layer blended over it in order, as shown, up to date; nullptr
  // when there is none.
  using TShownPicture = std::function<const TBitmap32*()>;
  // A commit then merges the oldest layer by copying from the shown picture wherever no
  // newer layer lies over it, and blends only the rest: the same pixels.
  void SetShownPicture(TShownPicture shown) { shown_ = std::move(shown); }

  const std::array<TBitmap32, kLayerCount>& HistoryLayers() const { return layers_; }
  // Makes every layer not yet made: the picture's size, fully transparent.
  void MakeLayers();
  const std::vector<TBitmap32>& lRedo() const { return redo_; }
  std::int32_t UndoCount() const { return undoCount_; }
  // Outside these rectangles the layers' and lRedo's bitmaps have alpha 0.
  const std::array<TRect, kLayerCount>& HistoryTouched() const { return touched_; }
  const std::vector<TRect>& RedoTouched() const { return redoTouched_; }
  // Within each of those rectangles, per row, the columns outside which the layer has
  // alpha 0 (the rectangle's own columns unless a commit said more).
  const std::array<TRowSpans, kLayerCount>& HistoryRows() const { return rows_; }

  bool CanUndo() const { return redo_.size() < kMaxRedo && undoCount_ > 0; }
  bool CanRedo() const { return !redo_.empty(); }

  // Moves the newest layer's bitmap to the end of lRedo and the emptied layer to index 0.
  // Nothing happens, and nothing is sent, unless CanUndo. Failures of the send pass on.
  // Returns the part of the picture whose look changed (outside it the layer was empty).
  TRect Undo(bool send);
  // Puts the last entry of lRedo back as the newest layer (taking the empty layer 0).
  // Nothing happens, and nothing is sent, unless CanRedo. Returns what changed, as Undo.
  TRect Redo(bool send);
  // Empties lRedo. Its bitmaps are kept, cleared, for the next undos.
  void ClearRedo();

  // Makes operation the newest layer, blended with masterAlpha: the oldest layer is merged
  // into the picture for good (MergeLayer) and the others move down one place; UndoCount
  // grows by one and lRedo is emptied, so nothing undone can be redone after it.
  // The operation's pixels are swapped in, not copied: on return operation holds the
  // emptied oldest layer (fully transparent, same size, draw mode blend, master alpha
  // 255), ready to draw the next operation on. Its font and change handler stay its own.
  // Both CommitPreview (operation = the preview layer's bitmap) and CommitOperation (a
  // received command's bitmap) are this.
  void Commit(TBitmap32& operation, std::uint8_t masterAlpha);
  // The same for an operation that is 0 (fully transparent) outside touched. Each
  // layer remembers such a rectangle, so the merge of the oldest layer and the emptying
  // of the bitmap handed back cover only what that layer's operation touched: a small
  // operation costs little. On return operation is fully transparent (alpha 0), its
  // pixels exactly 0 where the oldest layer's operation had touched.
  void Commit(TBitmap32& operation, std::uint8_t masterAlpha, const TRect& touched);
  // The same for an operation that is 0 also outside rows within touched: the merge and
  // the clearing then cover only those columns. rows is swapped in as the operation is,
  // and comes back empty, sized for the next operation.
  void Commit(TBitmap32& operation, std::uint8_t masterAlpha, const TRect& touched, TRowSpans& rows);

  // All that undo, redo and the next commits depend on, with the picture under the layers:
  // what a board goes back to when it applies operations again in another order.
  struct TState {
    TBitmap32 Picture;
    std::array<TBitmap32, kLayerCount> Layers;
    std::array<TRect, kLayerCount> Touched{};
    std::vector<TBitmap32> Redo;
    std::vector<TRect> RedoTouched;
    std::int32_t UndoCount = 0;
  };
  // Copies into state, reusing what it holds; RestoreState puts it all back. The layers'
  // bitmap objects stay the same, so whoever shows them shows the restored pixels.
  void SaveState(TState& state) const;
  void RestoreState(const TState& state);

  // The 100 ms timer's handler: the undo and redo buttons' enabled state.
  void UpdateTimerTimer(bool& undoEnabled, bool& redoEnabled) const;

 private:
  TBitmap32& picture_;
  TSendUndoRedo sendUndoRedo_;
  TShownPicture shown_;
  std::array<TBitmap32, kLayerCount> layers_;
  std::vector<TBitmap32> redo_;
  // Per layer and per redo entry: outside this rectangle the bitmap is 0.
  std::array<TRect, kLayerCount> touched_{};
  std::array<TRowSpans, kLayerCount> rows_;
  std::vector<TRect> redoTouched_;
  // Bitmaps kept for the next undos, each 0 outside its rectangle, cleared when taken: an
  // undo clears what the bitmap's last operation touched instead of making and clearing
  // a new one. With lRedo they never hold more than kMaxRedo bitmaps.
  struct TSpare {
    TBitmap32 Bitmap;
    TRect Touched;
  };
  std::vector<TSpare> spare_;

  TBitmap32 TakeSpare();
  void Make(TBitmap32& b) const;
  // Layer i's rows: its rectangle's, row for row.
  void RowsFromTouched(std::size_t i);
  // Moves the layers and what is kept of each one place towards the newest (the oldest
  // becomes the newest) or back.
  void RotateToNewest();
  void RotateToOldest();
  std::int32_t undoCount_ = 0;
};
