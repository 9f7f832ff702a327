#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "board/Pictavo.h"
#include "board/ReceiveQueue.h"
#include "engine/Bitmap32.h"
#include "engine/MyBitmap32.h"
#include "engine/Stroke.h"
#include "engine/Texture.h"
#include "protocol/DrawCommand.h"

// Applies received drawing commands to one board: reads each command of a message,
// renders it with the engine into an operation bitmap of its own and commits that under
// the board's preview layer.
//
// The working objects of a message (the operation bitmap, the mask, the two paint
// sources, the tool bitmap and the text font) carry over from command to command: a
// field that leaves one unchanged (a pen width of 0, an unknown texture) leaves it as the
// command before set it. Each message starts with fresh paint sources (black of alpha 0),
// an empty tool bitmap and the default font.
//
// The touched way keeps the operation bitmap and the mask between messages, the first
// fully transparent and the second black outside a remembered rectangle, and draws
// strokes and stamps over the rectangle they touch only, so their whole cost, commit
// included, follows the size of what they draw. The full-picture way renders and merges
// over the whole picture and is the reference.
class TCommandApplier {
 public:
  TCommandApplier(TfmPictavo& board, TfmPictavo::ApplyWay way);
  TCommandApplier(const TCommandApplier&) = delete;
  TCommandApplier& operator=(const TCommandApplier&) = delete;

  // One whole chat message (see TfmPictavo::ApplyPaintMessage).
  void ApplyMessage(std::u16string_view text);

  // A message in steps: StartMessage, then each command of its payload in order. A
  // command returns false when the slice ran out in the middle of it (a long stroke); it
  // is then given again, with a new slice, until it returns true.
  void StartMessage();
  bool ApplyElement(std::u16string_view element, const TSlice& slice);
  // The message in hand is given up part-way (the board went back to before it): a
  // stroke half drawn is dropped uncommitted.
  void AbandonMessage();

 private:
  // A stroke drawn over several slices: its mask grows by chunks of segments, and the
  // operation is committed when the last one is drawn.
  struct TPendingStroke {
    TCommandRead Read;
    std::size_t Drawn = 0;  // segments on the mask
    std::int32_t Line = 0;  // of the next segment, the mask lines already swept
    TRect Touched;
    TDirtyArea Dirty;
    std::optional<TSweepPen> Sweep;  // the tool's pen, prepared once for all segments
  };

  bool ApplyDrawing(const TCommandRead& read, const TSlice& slice);
  bool ContinueStroke(const TSlice& slice);
  void CommitDrawing(const TCommandRead& read, const TRect& touched);
  void DropFailedDrawing();
  void CarryOutFields(const TCommandRead& read);
  // Each returns the rectangle outside which the operation stays fully transparent.
  TRect DrawStroke(const TStrokeCommand& c);
  // The touched way's stroke in a slice, segment by segment; false while segments remain.
  bool DrawStrokeChunks(const TSlice& slice);
  // About as many pen-pixel blends as a part of a wide pen's segment may take: the lines
  // of a part are this over the pen's area.
  static constexpr std::int64_t kLinePartCost = 2'000'000;
  TRect DrawStamp(const TStampCommand& c);
  TRect DrawFigure(const TFigureCommand& c);
  TRect DrawFill(const TFillCommand& c);
  TRect DrawText(const TTextCommand& c);
  void Commit(std::uint8_t alpha, const TRect& touched);
  void EnsureOperation();
  void EnsureSourceAndMask();
  bool FullPicture() const { return way_ == TfmPictavo::ApplyWay::FullPicture; }

  TfmPictavo& board_;
  TfmPictavo::ApplyWay way_;
  std::unique_ptr<TBitmap32> operation_;
  std::unique_ptr<TBitmap32> mask_;
  std::unique_ptr<TTexture> source_;
  std::unique_ptr<TTexture> fillSource_;
  std::unique_ptr<TMyBitmap32> tool_;
  TFont32 font_;
  // The touched way: outside these the operation has alpha 0 and the mask is black.
  TRect operationTouched_;
  TRect maskTouched_;
  // Within operationTouched_, per row, the columns outside which the operation is clear.
  TRowSpans rows_;
  std::optional<TPendingStroke> stroke_;
};
