/*
 * Runs boards through random drawing and a simulated relay, then tells where two of them differ. A
 * post enters its board's uplink queue through the callback that Join sets; Upload moves the front
 * of a queue to the end of the one server log, and Deliver hands a board the next log entry it has
 * not heard. Step picks among these moves, a tick and a new operation. Boards must join before the
 * first Step, and the simulation must stay at its address while they can post, since the callbacks
 * hold its pointer.
 */
#include "ChannelSimulation.h"

#include <cstdio>

#include "support/BoardGestures.h"

namespace {

using namespace gestures;

constexpr std::int32_t kColors[] = {kBlack, kWhite, kRed, kBlue, 0x00FF00, 0x7F7F7F};

// Names a post by its first command only: a payload of "UNDO\tREDO" gives "UNDO", one starting
// "PFF0000" gives "P", and text without a payload gives "?".
std::string Label(std::size_t board, std::size_t serial, std::u16string_view text) {
  const std::optional<std::u16string_view> payload = PaintPayload(text);
  std::u16string_view first = payload ? payload->substr(0, payload->find(u'\t')) : std::u16string_view{};
  std::string code = first.empty() ? "?" : std::string(1, char(first[0]));
  for (const char* word : {"CLBRD", "UNDO", "REDO"})
    if (first == std::u16string(word, word + std::char_traits<char>::length(word))) code = word;
  char label[48];
  std::snprintf(label, sizeof label, "b%zu.%zu %s", board, serial, code.c_str());
  return label;
}

std::string ImageDifference(const char* what, const TBitmap32& a, const TBitmap32& b, bool withAlpha) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return std::string(what) + ": sizes differ";
  bool visible = false;
  for (std::int32_t y = 0; y < a.Height(); ++y)
    for (std::int32_t x = 0; x < a.Width(); ++x) {
      const TColor32 p = a.Pixel(x, y), q = b.Pixel(x, y);
      if (AlphaComponent(p) != 0 || AlphaComponent(q) != 0) visible = true;
      if (p == q || (AlphaComponent(p) == 0 && AlphaComponent(q) == 0)) continue;
      char text[128];
      std::snprintf(text, sizeof text, "%s: first difference at (%d, %d): %08X vs %08X", what, int(x), int(y),
                    unsigned(p), unsigned(q));
      return text;
    }
  // Master alpha counts only if one of the images has a pixel that is not fully transparent; on
  // two empty layers it could not be seen.
  if (withAlpha && visible && a.MasterAlpha != b.MasterAlpha)
    return std::string(what) + ": master alpha " + std::to_string(a.MasterAlpha) + " vs " +
           std::to_string(b.MasterAlpha);
  return {};
}

}  // namespace

void TChannelSimulation::Join(TfmPictavo& board, TReceiver kind) {
  const std::size_t i = boards_.size();
  boards_.push_back({&board, kind, {}, 0, 0, {}});
  // The callback keeps the index, not a reference to the member, because a later Join can make the
  // vector move its elements.
  board.Poster.PostToChannel = [this, i](std::u16string_view, std::u16string_view text) {
    TMember& m = boards_[i];
    m.Uplink.push_back({i, Label(i, ++m.Posted, text), std::u16string(text)});
  };
  WorkedState(board);
  board.GetHostPanelSize = [](std::int32_t& w, std::int32_t& h) { w = 1000, h = 700; };
  board.SetVisible(true);
}

bool TChannelSimulation::Step(std::size_t& operationsLeft) {
  std::vector<std::size_t> uploads, deliveries;
  for (std::size_t i = 0; i < boards_.size(); ++i) {
    if (!boards_[i].Uplink.empty()) uploads.push_back(i);
    if (boards_[i].Heard < server_.size()) deliveries.push_back(i);
  }
  bool pending = false;
  for (const TMember& m : boards_) pending = pending || m.Board->ReceivingPending();
  // With every move possible, 0 to 2 draws, 3 to 5 uploads and 6 to 9 delivers. A move that is not
  // possible leaves its share to the others: once drawing is over, 0 to 5 uploads while both
  // queues have work.
  const std::uint32_t kind = Below(10);
  // Waiting work gets a tick one time in three, and every time once nothing else is left;
  // otherwise a run could end with received work unapplied.
  if (Tick && pending && (Below(3) == 0 || (operationsLeft == 0 && uploads.empty() && deliveries.empty()))) {
    Tick();
  } else if (operationsLeft > 0 && (kind < 3 || (uploads.empty() && deliveries.empty()))) {
    Draw(Below(std::uint32_t(boards_.size())));
    --operationsLeft;
  } else if (!uploads.empty() && (kind < 6 || deliveries.empty())) {
    Upload(uploads[Below(std::uint32_t(uploads.size()))]);
  } else if (!deliveries.empty()) {
    Deliver(deliveries[Below(std::uint32_t(deliveries.size()))]);
  } else {
    return false;
  }
  return true;
}

void TChannelSimulation::Flush() {
  std::size_t none = 0;
  while (Step(none)) {
  }
}

void TChannelSimulation::Upload(std::size_t i) {
  server_.push_back(std::move(boards_[i].Uplink.front()));
  boards_[i].Uplink.pop_front();
}

void TChannelSimulation::Deliver(std::size_t i) {
  TMember& m = boards_[i];
  // The reference stays valid even if the board posts while applying the message: a post goes to
  // an uplink queue, and only Upload grows the server log.
  const TMessage& message = server_[m.Heard++];
  if (message.Sender == i) {
    // The echo of the own post, drawn when it was made; an older copy ignores it.
    if (m.Kind == TReceiver::Current) m.Board->OwnPaintMessageEchoed(message.Text);
    // Left out of Applied, because Draw noted the own post when it was made.
    return;
  }
  m.Board->ApplyPaintMessage(message.Text);
  m.Applied.push_back(message.Label + " (server " + std::to_string(m.Heard - 1) + ")");
}

void TChannelSimulation::Draw(std::size_t i) {
  TfmPictavo& b = *boards_[i].Board;
  const auto point = [&] { return TPoint{std::int32_t(Below(800)), std::int32_t(Below(600))}; };
  // Moves a point by up to 80 across and 60 down either way, so it may fall outside the 800 by 600
  // range. The cast comes before the subtraction, which would wrap around in unsigned numbers.
  const auto near = [&](TPoint p) {
    return TPoint{p.X + std::int32_t(Below(161)) - 80, p.Y + std::int32_t(Below(121)) - 60};
  };
  // Translucent more often than not: that is where the order shows.
  b.sTBAlphaChanel.SetPosition(std::int32_t(Below(3)) * 100);
  b.SetPaintSource(true, Below(5) == 0 ? std::int32_t(Below(4)) : -1, kColors[Below(6)]);
  b.SetPaintSource(false, -1, kColors[Below(6)]);
  b.sTBPenSize.SetPosition(1 + std::int32_t(Below(24)));
  // Nothing leaves the queue during Draw, so the entries from this index on are what the operation
  // posted, be it none, one or several.
  const std::size_t postsBefore = boards_[i].Uplink.size();
  const std::uint32_t op = Below(100);
  if (op < 18) {
    Select(b, b.sSBPen);
    std::vector<TPoint> path{point()};
    for (std::uint32_t k = Below(5); k > 0; --k) path.push_back(near(path.back()));
    Drag(b, path);
  } else if (op < 28) {
    Select(b, b.sSBBrush);
    b.SetBrush(*b.BrushBitmap, std::int32_t(Below(8)), true);
    const TPoint p = point();
    Drag(b, {p, near(p), near(p)});
  } else if (op < 34) {
    Select(b, b.sSBLine);
    const TPoint p = point();
    Drag(b, {p, near(p)});
  } else if (op < 46) {
    Select(b, Below(2) ? b.sSBRect : b.sSBEllipse);
    TSpeedButton* styles[] = {&b.sSBBorder, &b.sSBFill, &b.sSBBorderAndFill};
    styles[Below(3)]->SetDown(true);
    const TPoint p = point();
    Drag(b, {p, near(p)});
  } else if (op < 54) {
    Select(b, b.sSBStamp);
    b.SetStampImage(*b.StampBitmap, std::int32_t(Below(8)), true);
    // Replaces the size of up to 24 chosen above, so it has to come after it.
    b.sTBPenSize.SetPosition(1 + std::int32_t(Below(8)));
    Drag(b, {point()});
  } else if (op < 62) {
    Select(b, b.sSBBucket);
    Drag(b, {point()});
  } else if (op < 68) {
    Select(b, b.sSBText);
    Drag(b, {point()});
    Type(b, u"Ab\r\x1B");
  } else if (op < 84) {
    b.sSBUndoClick(&b.sSBUndo);
  } else if (op < 97) {
    b.sSBRedoClick(&b.sSBRedo);
  } else {
    b.sSBCleanClick(&b.sSBClean);
  }
  TMember& m = boards_[i];
  for (std::size_t k = postsBefore; k < m.Uplink.size(); ++k) m.Applied.push_back(m.Uplink[k].Label + " (own)");
}

std::string BoardDifference(const TfmPictavo& a, const TfmPictavo& b) {
  if (a.UndoCount() != b.UndoCount())
    return "UndoCount " + std::to_string(a.UndoCount()) + " vs " + std::to_string(b.UndoCount());
  // Equal sizes are settled first, as the loop over the redo entries indexes both lists by the
  // length of one.
  if (a.lRedo().size() != b.lRedo().size())
    return "redo entries " + std::to_string(a.lRedo().size()) + " vs " + std::to_string(b.lRedo().size());
  std::string d = ImageDifference("shown picture", a.ComposedPicture(), b.ComposedPicture(), false);
  if (d.empty()) d = ImageDifference("picture under the layers", a.iDrawArea.Picture, b.iDrawArea.Picture, false);
  for (std::int32_t i = 0; d.empty() && i < TfmPictavo::HistoryLayerCount; ++i)
    d = ImageDifference(("layer " + std::to_string(i)).c_str(), a.HistoryBitmap(i), b.HistoryBitmap(i), true);
  for (std::size_t i = 0; d.empty() && i < a.lRedo().size(); ++i)
    d = ImageDifference(("redo entry " + std::to_string(i)).c_str(), a.lRedo()[i], b.lRedo()[i], true);
  return d;
}
