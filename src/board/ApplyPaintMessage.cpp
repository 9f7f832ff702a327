// TfmPictavo::ApplyPaintMessage: drawings received from the other participants.
#include "board/ApplyPaintMessage.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

#include "engine/PaintMask.h"
#include "engine/Scanline.h"
#include "engine/Stroke.h"
#include "protocol/PaintMessage.h"

namespace {

// Hides a layer for the lifetime of the object and then gives it its visibility back,
// however the scope is left.
class THiddenLayer {
 public:
  explicit THiddenLayer(TPictureLayer& layer) : layer_(layer), wasVisible_(layer.Visible) { layer_.Visible = false; }
  ~THiddenLayer() { layer_.Visible = wasVisible_; }
  THiddenLayer(const THiddenLayer&) = delete;
  THiddenLayer& operator=(const THiddenLayer&) = delete;

 private:
  TPictureLayer& layer_;
  bool wasVisible_;
};

// What is known of the working bitmaps when a command starts to draw: ApplyDrawing has
// just cleaned the operation, and the mask is black outside maskTouched.
TDirtyArea Cleaned(const TRect& maskTouched) {
  return {TRect{}, maskTouched};
}

}  // namespace

struct TfmPictavo::ReceivedWork {
  explicit ReceivedWork(TfmPictavo& board)
      : applier(board, ApplyWay::Touched), queue(applier, board.Services().Timers, board.ReceiveSlice) {}
  TCommandApplier applier;
  TReceiveQueue queue;
};

void TfmPictavo::ReceivedWorkDeleter::operator()(ReceivedWork* work) const {
  std::default_delete<ReceivedWork>()(work);
}

void TfmPictavo::ApplyPaintMessage(std::u16string_view text, ApplyWay way) {
  if (way == ApplyWay::FullPicture) {
    TCommandApplier(*this, way).ApplyMessage(text);
    return;
  }
  // While own operations wait for their echo, someone else's lands before them.
  const TRect before = iDrawArea.TrackedArea();
  if (agreedOrder_.Received(text)) Reordered(before);
}

TReceiveQueue& TfmPictavo::ReceivedQueue() {
  // The working bitmaps of the touched way live as long as the board: they are kept
  // clean, so a small drawing never pays for clearing or allocating a whole picture.
  if (!receivedWork_) receivedWork_.reset(std::make_unique<ReceivedWork>(*this).release());
  return receivedWork_->queue;
}

void TfmPictavo::ApplyReceived(std::u16string_view text) {
  ReceivedQueue().Receive(text);
}

void TfmPictavo::ReceiveBefore(std::u16string_view text, std::uint64_t own) {
  ReceivedQueue().ReceiveBefore(text, own);
}

void TfmPictavo::QueueOwn(std::uint64_t own, std::function<void()> apply) {
  ReceivedQueue().Defer(own, std::move(apply));
}

void TfmPictavo::UnqueueOwn(std::uint64_t own) {
  if (receivedWork_) receivedWork_->queue.Drop(own);
}

bool TfmPictavo::OwnWaits(std::uint64_t own) const {
  return receivedWork_ && receivedWork_->queue.Waits(own);
}

bool TfmPictavo::ReceivingPending() const {
  return receivedWork_ && receivedWork_->queue.Pending();
}

void TfmPictavo::FinishReceived() {
  if (receivedWork_) receivedWork_->queue.Finish();
}

void TfmPictavo::CommitOperation(TBitmap32& operation, std::uint8_t masterAlpha, const TRect& touched,
                                 TRowSpans& rows) {
  History->Commit(operation, masterAlpha, touched, rows);
  iDrawArea.KeptLayerPushed(touched);
}

TCommandApplier::TCommandApplier(TfmPictavo& board, TfmPictavo::ApplyWay way) : board_(board), way_(way) {}

void TCommandApplier::ApplyMessage(std::u16string_view text) {
  const std::optional<std::u16string_view> payload = PaintPayload(text);
  if (!payload) return;
  StartMessage();
  const TSlice endless;
  for (const std::u16string_view element : SplitCommands(*payload)) ApplyElement(element, endless);
}

void TCommandApplier::StartMessage() {
  stroke_.reset();
  source_.reset();
  fillSource_.reset();
  tool_.reset();
  font_ = TFont32{};
}

void TCommandApplier::AbandonMessage() {
  if (stroke_) DropFailedDrawing();
  StartMessage();
}

void TCommandApplier::EnsureOperation() {
  const std::int32_t width = board_.iDrawArea.Width, height = board_.iDrawArea.Height;
  if (operation_ && operation_->Width() == width && operation_->Height() == height) return;
  operation_ = std::make_unique<TBitmap32>(width, height, clTransparent32);
  operation_->DrawMode = TDrawMode::dmBlend;
  operationTouched_ = {};
  rows_.Reset(width, height);
}

void TCommandApplier::EnsureSourceAndMask() {
  if (!source_) source_ = std::make_unique<TTexture>();
  if (mask_ && mask_->Width() == operation_->Width() && mask_->Height() == operation_->Height()) return;
  mask_ = std::make_unique<TBitmap32>(operation_->Width(), operation_->Height(), clBlack32);
  maskTouched_ = {};
}

bool TCommandApplier::ApplyElement(std::u16string_view element, const TSlice& slice) {
  if (stroke_) return ContinueStroke(slice);
  const TCommandRead read = ReadCommand(element);
  if (read.Status == TReadStatus::Ignored) return true;
  if (const auto* control = std::get_if<TControlCommand>(&read.Command)) {
    // Failures here end the message: they pass on to the caller.
    switch (*control) {
      case TControlCommand::Undo:
        board_.Undo(false);
        return true;
      case TControlCommand::Redo:
        board_.Redo(false);
        return true;
      case TControlCommand::Clear:
        // An opaque white operation over the whole picture: undoable like any other.
        EnsureOperation();
        operation_->MasterAlpha = 255;
        operation_->Clear(clWhite32);
        rows_.Clear();
        operationTouched_ = operation_->BoundsRect();
        Commit(255, operation_->BoundsRect());
        return true;
    }
  }
  return ApplyDrawing(read, slice);
}

bool TCommandApplier::ApplyDrawing(const TCommandRead& read, const TSlice& slice) {
  EnsureOperation();
  EnsureSourceAndMask();
  const bool usesTool =
      std::holds_alternative<TStrokeCommand>(read.Command) || std::holds_alternative<TStampCommand>(read.Command);
  if (usesTool && !tool_) tool_ = std::make_unique<TMyBitmap32>();
  if (FullPicture()) {
    operation_->Clear(clTransparent32);
  } else {
    operation_->FillRect(operationTouched_, clTransparent32);
    operationTouched_ = {};
  }
  rows_.Clear();
  // From reading the fields up to the commit, a failure drops this command silently and
  // the message goes on with the next one.
  try {
    CarryOutFields(read);
    if (read.Status != TReadStatus::Valid) return true;
    if (const auto* stroke = std::get_if<TStrokeCommand>(&read.Command);
        stroke && !slice.Endless() && stroke->Points.size() > 1) {
      stroke_.emplace(TPendingStroke{read, 0, 0, {}, Cleaned(maskTouched_), std::nullopt});
      return ContinueStroke(slice);
    }
    const TRect touched = std::visit(
        [&](const auto& c) -> TRect {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, TStrokeCommand>) return DrawStroke(c);
          if constexpr (std::is_same_v<T, TStampCommand>) return DrawStamp(c);
          if constexpr (std::is_same_v<T, TFigureCommand>) return DrawFigure(c);
          if constexpr (std::is_same_v<T, TFillCommand>) return DrawFill(c);
          if constexpr (std::is_same_v<T, TTextCommand>) return DrawText(c);
          return {};
        },
        read.Command);
    CommitDrawing(read, touched);
  } catch (...) {
    DropFailedDrawing();
  }
  return true;
}

bool TCommandApplier::ContinueStroke(const TSlice& slice) {
  try {
    if (!DrawStrokeChunks(slice)) return false;
    const TRect touched = stroke_->Touched;
    const TCommandRead read = std::move(stroke_->Read);
    stroke_.reset();
    CommitDrawing(read, touched);
  } catch (...) {
    stroke_.reset();
    DropFailedDrawing();
  }
  return true;
}

void TCommandApplier::CommitDrawing(const TCommandRead& read, const TRect& touched) {
  operationTouched_ = touched;
  const std::uint8_t alpha = std::visit(
      [](const auto& c) -> std::uint8_t {
        if constexpr (requires { c.Alpha; }) return c.Alpha;
        return 255;
      },
      read.Command);
  operation_->MasterAlpha = alpha;
  Commit(alpha, touched);
}

void TCommandApplier::DropFailedDrawing() {
  // Nothing is known of what the failure left: both bitmaps are cleaned whole next time.
  operationTouched_ = operation_->BoundsRect();
  maskTouched_ = mask_->BoundsRect();
}

// What the fields read so far do to the working objects, also for a command that breaks
// a rule further on: its paint source, pen tip, brush shape, stamp image or fill source
// stay set for the commands after it.
void TCommandApplier::CarryOutFields(const TCommandRead& read) {
  const TBitmap32List& textures = board_.Graphics().lTextures;
  const int fields = read.FieldsRead;
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, TControlCommand>) {
          return;
        } else {
          if constexpr (std::is_same_v<T, TFigureCommand>) {
            if (fields >= 2) source_->FromText(c.BorderSource, textures);
          } else {
            if (fields >= 2) source_->FromText(c.Source, textures);
          }
          if constexpr (std::is_same_v<T, TStrokeCommand>) {
            if (fields >= 3 && c.Code == u'P') board_.SetPen(*tool_, c.Size);
            if (fields >= 3 && c.Code == u'B') board_.SetBrush(*tool_, c.Size, false);
          } else if constexpr (std::is_same_v<T, TStampCommand>) {
            if (fields >= 4) board_.SetStampImage(*tool_, c.Index, false);
          } else if constexpr (std::is_same_v<T, TFigureCommand>) {
            if (fields >= 3) {
              if (!fillSource_) fillSource_ = std::make_unique<TTexture>();
              fillSource_->FromText(c.FillSource, textures);
            }
          } else if constexpr (std::is_same_v<T, TTextCommand>) {
            if (read.Status != TReadStatus::Valid) return;
            font_.Bold = (c.FontStyle & 1) != 0;
            font_.Italic = (c.FontStyle & 2) != 0;
            font_.Underline = (c.FontStyle & 4) != 0;
            // An index past the list keeps the name the font had.
            const auto& names = board_.sCBFontName.Items;
            if (c.FontIndex < names.size()) font_.Name = names[c.FontIndex];
            font_.Size = c.FontSize;
          }
        }
      },
      read.Command);
}

TRect TCommandApplier::DrawStroke(const TStrokeCommand& c) {
  if (FullPicture()) {
    board_.Graphics().DrawPolyLine(c.Points, *operation_, *tool_, *mask_, 0, *source_);
    return operation_->BoundsRect();
  }
  TDirtyArea dirty = Cleaned(maskTouched_);
  const TRect touched =
      board_.Graphics().DrawPolyLine(c.Points, *operation_, *tool_, *mask_, 0, *source_, &dirty, &rows_);
  maskTouched_ = dirty.Mask;
  return touched;
}

bool TCommandApplier::DrawStrokeChunks(const TSlice& slice) {
  TPendingStroke& stroke = *stroke_;
  const std::span<const TPoint> points = std::get<TStrokeCommand>(stroke.Read.Command).Points;
  const std::size_t segments = points.size() - 1;
  if (stroke.Drawn == 0 && stroke.Line == 0) {
    mask_->FillRect(stroke.Dirty.Mask, clBlack32);
    stroke.Dirty.Mask = {};
    stroke.Sweep.emplace(*tool_);
  }
  // The segments are swept onto the mask one after the other, a wide pen's long segment
  // a few mask lines at a time, with the blends one sweep of the whole stroke makes, in
  // its order (DrawPolyLine); the operation is painted through the mask at the end.
  const std::int64_t pen = std::max<std::int64_t>({tool_->Width(), tool_->Height(), 1});
  const std::int32_t lines = std::int32_t(std::max<std::int64_t>(1, kLinePartCost / (pen * pen)));
  while (stroke.Drawn < segments) {
    std::int32_t next = -1;
    const TRect swept = stroke.Sweep->SweepPart(*mask_, points[stroke.Drawn], points[stroke.Drawn + 1], stroke.Line,
                                                lines, next, &rows_);
    stroke.Touched = Union(stroke.Touched, swept);
    stroke.Dirty.Mask = Union(stroke.Dirty.Mask, swept);
    maskTouched_ = stroke.Dirty.Mask;
    if (next >= 0) {
      stroke.Line = next;
    } else {
      stroke.Line = 0;
      ++stroke.Drawn;
    }
    if (stroke.Drawn < segments && slice.Expired()) {
      mask_->Changed();
      return false;
    }
  }
  mask_->Changed();
  const TRect painted = Intersect(stroke.Dirty.Mask, mask_->BoundsRect());
  // The operation is clean: only the mask rows' swept columns are painted.
  PaintThroughMask(*operation_, *mask_, *source_, painted, rows_);
  stroke.Dirty = {painted, painted};
  maskTouched_ = operationTouched_ = painted;
  return true;
}

TRect TCommandApplier::DrawStamp(const TStampCommand& c) {
  const std::int32_t size = c.Size * 8;
  if (FullPicture()) {
    board_.Graphics().DrawStamp(c.X, c.Y, size, *operation_, *tool_, *mask_, *source_);
    return operation_->BoundsRect();
  }
  TDirtyArea dirty = Cleaned(maskTouched_);
  const TRect touched = board_.Graphics().DrawStamp(c.X, c.Y, size, *operation_, *tool_, *mask_, *source_, &dirty);
  maskTouched_ = dirty.Mask;
  return touched;
}

TRect TCommandApplier::DrawFigure(const TFigureCommand& c) {
  if (!fillSource_) fillSource_ = std::make_unique<TTexture>();
  if (FullPicture()) {
    board_.Graphics().DrawFigure(c.X1, c.Y1, c.X2, c.Y2, *operation_, *mask_, c.IsEllipse, c.BorderWidth, c.Style,
                                 *source_, *fillSource_);
    return operation_->BoundsRect();
  }
  TDirtyArea dirty = Cleaned(maskTouched_);
  const TRect touched = board_.Graphics().DrawFigure(c.X1, c.Y1, c.X2, c.Y2, *operation_, *mask_, c.IsEllipse,
                                                     c.BorderWidth, c.Style, *source_, *fillSource_, &dirty);
  maskTouched_ = dirty.Mask;
  return touched;
}

TRect TCommandApplier::DrawFill(const TFillCommand& c) {
  // The local gesture in progress must not bound the region: the fill sees the picture
  // and the history layers, as the sender saw them. The touched way reads them from the
  // composite the drawing area keeps; the full-picture way composes them whole.
  if (!FullPicture()) {
    const TRect cleaned;  // ApplyDrawing has just cleaned the operation
    return board_.Graphics().FloodFill(c.X, c.Y, 20, board_.PictureUnderPreview(), *operation_, *source_, &cleaned);
  }
  const THiddenLayer hidden(board_.PreviewLayer());
  TBitmap32 composite(board_.Picture().Width(), board_.Picture().Height());
  board_.iDrawArea.ComposeWhole(composite, composite.BoundsRect());
  board_.Graphics().FloodFill(c.X, c.Y, 20, composite, *operation_, *source_);
  return operation_->BoundsRect();
}

TRect TCommandApplier::DrawText(const TTextCommand& c) {
  operation_->Font = font_;
  if (FullPicture()) {
    board_.Graphics().DrawText(c.X, c.Y, *operation_, *mask_, c.Text, *source_, false);
    return operation_->BoundsRect();
  }
  TDirtyArea dirty = Cleaned(maskTouched_);
  const TRect touched = board_.Graphics().DrawText(c.X, c.Y, *operation_, *mask_, c.Text, *source_, false, &dirty);
  maskTouched_ = dirty.Mask;
  return touched;
}

void TCommandApplier::Commit(std::uint8_t alpha, const TRect& touched) {
  if (FullPicture()) {
    board_.CommitOperation(*operation_, alpha);
    return;
  }
  if (rows_.IsEmpty()) rows_.Add(touched);
  board_.CommitOperation(*operation_, alpha, touched, rows_);
  operationTouched_ = {};
}
