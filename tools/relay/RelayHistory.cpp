#include "RelayHistory.h"

#include <algorithm>
#include <array>
#include <variant>

#include "engine/CommonGraphics.h"
#include "engine/TextCodec.h"
#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"

const std::u16string TRelayHistory::kPad = u"PFF00000001яЯяЯ";

namespace {

// A paint-source token that sets the source whatever it was: a colour, or a texture that
// exists. Any other token leaves the source of the command before.
bool SetsSource(std::u16string_view token) {
  if (token.size() < 6) return false;
  if (token[0] != u'T') return true;
  int index = 0;
  for (char16_t c : token.substr(1, 2)) {
    int d = c >= u'0' && c <= u'9'   ? c - u'0'
            : c >= u'A' && c <= u'F' ? c - u'A' + 10
            : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                     : -1;
    if (d < 0) return false;
    index = index * 16 + d;
  }
  return index < TdmCommonGraphics::TextureCount;
}

// Whether a valid drawing command sets every working object it uses (paint sources, tool,
// font), so that it draws the same at the start of a message as after any command.
bool SelfContained(const TPaintCommand& command) {
  return std::visit(
      [](const auto& c) -> bool {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, TStrokeCommand>)
          return SetsSource(c.Source) && (c.Code == u'P' ? c.Size > 0 : c.Size < TdmCommonGraphics::BrushCount);
        if constexpr (std::is_same_v<T, TStampCommand>)
          return SetsSource(c.Source) && c.Index < TdmCommonGraphics::StampCount;
        if constexpr (std::is_same_v<T, TFigureCommand>) return SetsSource(c.BorderSource) && SetsSource(c.FillSource);
        if constexpr (std::is_same_v<T, TFillCommand>) return SetsSource(c.Source);
        if constexpr (std::is_same_v<T, TTextCommand>) return SetsSource(c.Source) && c.FontIndex < 9;
        return true;
      },
      command);
}

// The bookkeeping of a board's history with event numbers in place of bitmaps.
struct HistoryModel {
  std::array<int, 4> layers{-1, -1, -1, -1};  // the commit in each layer, -1 empty
  std::vector<int> redo;                      // commits undone, -1 for an emptied layer
  int undoCount = 0;
  std::vector<int> merged;  // commits merged into the picture, in order
  std::vector<int> dead;    // commits whose redo entry a later commit emptied

  bool CanUndo() const { return redo.size() < 3 && undoCount > 0; }
  void Commit(int i) {
    if (layers[0] >= 0) merged.push_back(layers[0]);
    std::rotate(layers.begin(), layers.begin() + 1, layers.end());
    layers[3] = i;
    for (int r : redo)
      if (r >= 0) dead.push_back(r);
    redo.clear();
    ++undoCount;
  }
  bool Undo() {
    if (!CanUndo()) return false;
    redo.push_back(layers[3]);
    layers[3] = -1;
    std::rotate(layers.begin(), layers.end() - 1, layers.end());
    --undoCount;
    return true;
  }
  bool Redo() {
    if (redo.empty()) return false;
    layers[0] = redo.back();
    redo.pop_back();
    std::rotate(layers.begin(), layers.begin() + 1, layers.end());
    ++undoCount;
    return true;
  }
};

std::size_t Utf8Size(std::u16string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c < 0x80)
      n += 1;
    else if (c < 0x800)
      n += 2;
    else if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size())
      n += 4, ++i;
    else
      n += 3;
  }
  return n;
}

}  // namespace

void TRelayHistory::AddMessage(std::u16string_view text) {
  const std::optional<std::u16string_view> payload = PaintPayload(text);
  if (!payload) return;
  const std::vector<std::u16string_view> elements = SplitCommands(*payload);
  std::vector<Event> events;
  bool whole = false;
  for (const std::u16string_view element : elements) {
    const TCommandRead read = ReadCommand(element);
    if (read.Status != TReadStatus::Valid) continue;
    Event e;
    e.text = std::u16string(element);
    if (const auto* control = std::get_if<TControlCommand>(&read.Command)) {
      e.kind = *control == TControlCommand::Undo   ? Kind::Undo
               : *control == TControlCommand::Redo ? Kind::Redo
                                                   : Kind::Commit;
      e.clear = *control == TControlCommand::Clear;
    } else if (!SelfContained(read.Command)) {
      whole = true;
    }
    events.push_back(std::move(e));
  }
  if (events.empty()) return;
  if (whole) {
    Unit unit;
    for (const std::u16string_view element : elements) unit.elements.emplace_back(element);
    unit.original = std::u16string(text);
    units_.push_back(std::move(unit));
    for (Event& e : events) e.unit = int(units_.size()) - 1;
  }
  for (Event& e : events) events_.push_back(std::move(e));
  originals_.emplace_back(text);
}

TRelayHistory::Stats TRelayHistory::Compact() {
  Stats stats;
  stats.Events = events_.size();
  originals_.clear();
  originalsComplete_ = false;
  auto free = [](const Event& e) { return e.unit < 0; };

  // Undos and redos every board refuses change nothing.
  {
    HistoryModel model;
    std::vector<Event> kept;
    for (std::size_t i = 0; i < events_.size(); ++i) {
      Event& e = events_[i];
      const bool done = e.kind == Kind::Commit ? (model.Commit(int(i)), true)
                        : e.kind == Kind::Undo ? model.Undo()
                                               : model.Redo();
      if (done || !free(e)) kept.push_back(std::move(e));
    }
    events_ = std::move(kept);
  }
  // Pairs that leave the board as it was: undo and redo in either order, and an operation
  // undone at once when a new operation follows.
  {
    std::vector<Event> out;
    for (Event& e : events_) {
      const std::size_t n = out.size();
      if (n >= 1 && free(e) && free(out[n - 1]) &&
          ((e.kind == Kind::Redo && out[n - 1].kind == Kind::Undo) ||
           (e.kind == Kind::Undo && out[n - 1].kind == Kind::Redo))) {
        out.pop_back();
        continue;
      }
      // Popping a pair may bring the one before it next to the new operation.
      while (e.kind == Kind::Commit && out.size() >= 2 && free(out.back()) && free(out[out.size() - 2]) &&
             out.back().kind == Kind::Undo && out[out.size() - 2].kind == Kind::Commit)
        out.resize(out.size() - 2);
      out.push_back(std::move(e));
    }
    events_ = std::move(out);
  }
  // Operations undone for good draw nothing any more; the last clearing out of reach of
  // every undo hides all before it.
  HistoryModel model;
  std::vector<int> undoCountBefore(events_.size());
  for (std::size_t i = 0; i < events_.size(); ++i) {
    undoCountBefore[i] = model.undoCount;
    const Event& e = events_[i];
    e.kind == Kind::Commit ? model.Commit(int(i)) : e.kind == Kind::Undo ? (void)model.Undo() : (void)model.Redo();
  }
  for (int i : model.dead)
    if (free(events_[std::size_t(i)]) && !events_[std::size_t(i)].clear) events_[std::size_t(i)].text = kPad;
  int cut = -1;
  for (int i : model.merged)
    if (events_[std::size_t(i)].clear && free(events_[std::size_t(i)])) cut = std::max(cut, i);
  if (cut > 0) {
    std::vector<Event> out(std::size_t(undoCountBefore[std::size_t(cut)]), Event{Kind::Commit, false, -1, kPad});
    std::move(events_.begin() + cut, events_.end(), std::back_inserter(out));
    events_ = std::move(out);
  }
  // Units no event points to any more are gone; the others are renumbered.
  std::vector<int> renumber(units_.size(), -1);
  std::vector<Unit> units;
  for (Event& e : events_) {
    if (e.unit < 0) continue;
    if (renumber[std::size_t(e.unit)] < 0) {
      renumber[std::size_t(e.unit)] = int(units.size());
      units.push_back(std::move(units_[std::size_t(e.unit)]));
    }
    e.unit = renumber[std::size_t(e.unit)];
  }
  units_ = std::move(units);
  stats.KeptEvents = events_.size();
  stats.Pads =
      std::size_t(std::count_if(events_.begin(), events_.end(), [](const Event& e) { return e.text == kPad; }));
  return stats;
}

std::vector<std::u16string> TRelayHistory::CatchUpMessages(std::size_t maxPayload) const {
  static const std::size_t envelope = Utf8Size(WrapPaintCommand(u""));
  std::vector<std::u16string> messages;
  std::u16string payload;
  std::size_t bytes = 0, count = 0;
  // A stamp sets the shared tool's draw mode and master alpha; a pen or brush keeps them.
  bool stamped = false;
  auto flush = [&] {
    if (count) messages.push_back(WrapPaintCommand(payload));
    payload.clear();
    bytes = count = 0;
    stamped = false;
  };
  auto add = [&](const std::vector<std::u16string>& elements, bool fresh) {
    std::size_t size = 0;
    bool strokes = false;
    for (const auto& e : elements) {
      size += Utf8Size(e) + 1;
      strokes |= !e.empty() && (e[0] == u'P' || e[0] == u'B');
    }
    if (fresh || (stamped && strokes) || (count && bytes + size + envelope > maxPayload)) flush();
    for (const auto& e : elements) {
      if (count++) payload += u'\t';
      payload += e;
      bytes += Utf8Size(e) + 1;
      stamped |= !e.empty() && e[0] == u'S';
    }
    // A message kept whole also ends its catch-up message: what follows starts afresh.
    if (fresh) flush();
  };
  int lastUnit = -1;
  for (const Event& e : events_) {
    if (e.unit >= 0) {
      if (e.unit != lastUnit) add(units_[std::size_t(e.unit)].elements, true);
      lastUnit = e.unit;
      continue;
    }
    add({e.text}, false);
  }
  flush();
  return messages;
}

std::vector<std::u16string> TRelayHistory::PlainMessages() const {
  if (originalsComplete_) return originals_;
  std::vector<std::u16string> messages;
  int lastUnit = -1;
  for (const Event& e : events_) {
    if (e.unit >= 0 && e.unit == lastUnit) continue;
    messages.push_back(e.unit >= 0 ? units_[std::size_t(e.unit)].original : WrapPaintCommand(e.text));
    lastUnit = e.unit;
  }
  return messages;
}
