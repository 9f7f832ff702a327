// The board's side of the agreed order: echoes, re-orders, the state hash.
#include <cstdint>

#include "board/Pictavo.h"

namespace {

// FNV-1a taking a 32-bit word at a time.
constexpr std::uint32_t kFnvOffset = 2166136261u, kFnvPrime = 16777619u;

std::uint32_t Mix(std::uint32_t hash, std::uint32_t word) {
  return (hash ^ word) * kFnvPrime;
}

}  // namespace

TAgreedOrder::TBoardLink TfmPictavo::AgreedOrderLink() {
  return {[this](std::u16string_view text) { ApplyReceived(text); },
          [this] { return ReceivingPending(); },
          [this] { return ShownStateHash(); },
          [this]() -> TPaintHistory& { return *History; },
          [this](const TPaintHistory::TState& state) {
            History->RestoreState(state);
            // Everything that changed since the checkpoint was taken: the kept composite
            // is brought back there before anything is drawn or sampled again.
            iDrawArea.Changed(iDrawArea.TrackedArea());
          },
          [this](std::u16string_view text, std::uint64_t own) { ReceiveBefore(text, own); },
          [this](std::uint64_t own) { DropWaitingOwn(own); },
          [this](std::uint64_t own) { return OwnWaits(own); },
          [this] { return ++lastOwn_; },
          [this] {
            if (iDrawArea.Frozen()) return;
            UpdateTimerTimer();
            iDrawArea.Freeze();
          },
          [this](std::vector<TAgreedOrder::TReplay> replay) { Replay(std::move(replay)); },
          [this] { ReceivedQueue().Continue(); }};
}

void TfmPictavo::Replay(std::vector<TAgreedOrder::TReplay> replay) {
  std::vector<TReceiveQueue::TWork> work;
  for (TAgreedOrder::TReplay& r : replay) {
    std::function<void()> reached;
    // As for an own operation queued behind received work: the checkpoint comes when its
    // turn does.
    if (r.Own != 0)
      reached = [this, own = r.Own] {
        if (agreedOrder_.OwnReached(own)) iDrawArea.StartTracking();
      };
    work.push_back({std::move(r.Text), std::move(reached), r.Own});
  }
  // What the board shows changes when all of it is in, once.
  if (iDrawArea.Frozen() && !thawQueued_) {
    thawQueued_ = true;
    work.push_back({{},
                    [this] {
                      thawQueued_ = false;
                      iDrawArea.Thaw();
                    },
                    0});
  }
  ReceivedQueue().Rewind(std::move(work));
}

void TfmPictavo::OwnPaintMessageEchoed(std::u16string_view text) {
  const TRect before = iDrawArea.TrackedArea();
  if (agreedOrder_.Echoed(text)) Reordered(before);
}

void TfmPictavo::ApplyRelayMessage(std::u16string_view text) {
  const std::optional<std::u16string_view> payload = PaintPayload(text);
  if (payload && payload->substr(0, payload->find(u'\t')) == kResyncElement) {
    agreedOrder_.Reset();
    sOutOfStepSign.Visible = false;
    // What still waits was received before the history that replaces it: the board turns
    // blank after it, in the queue's order.
    const auto blank = [this] {
      // A blank board: white picture, empty layers, nothing to redo, nothing to undo.
      TPaintHistory::TState state;
      state.Picture.SetSize(Picture().Width(), Picture().Height(), clWhite32);
      // The layers, not yet made, as a new history's.
      for (TBitmap32& layer : state.Layers) layer.DrawMode = TDrawMode::dmBlend;
      History->RestoreState(state);
      iDrawArea.Changed();
    };
    if (ReceivingPending())
      ReceivedQueue().Defer(0, blank);
    else
      blank();
  }
  agreedOrder_.LosePosition();
  ApplyPaintMessage(text);
}

void TfmPictavo::BeforeOwnOperation() {
  // An own operation lands after everything received before it. Those made while work
  // waits are queued behind it instead (DeferOwn): nothing is left here but in a path
  // that posts without committing first.
  FinishReceived();
  if (agreedOrder_.BeforeOwnOperation()) iDrawArea.StartTracking();
}

void TfmPictavo::Reordered(const TRect& changedBefore) {
  // Going back to the checkpoint undid what changed since; applying again reported its own.
  iDrawArea.Changed(changedBefore);
}

std::uint32_t TfmPictavo::ShownStateHash() {
  // The kept composite is the picture as shown without the preview, up to date.
  const TBitmap32& shown = PictureUnderPreview();
  std::uint32_t hash = kFnvOffset;
  for (std::int32_t y = 0; y < shown.Height(); ++y)
    for (const TColor32 p : shown.Row(y)) hash = Mix(hash, AlphaComponent(p) == 0 ? 0 : p);
  hash = Mix(hash, std::uint32_t(UndoCount()));
  return Mix(hash, std::uint32_t(lRedo().size()));
}
