#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a participant who joins a paint channel late needs to reach the board the others
// have: the channel's drawing messages since the relay bot joined, kept as a history of
// operations (commits), undos and redos, and compacted without changing the board it
// leads to: its picture, its four history layers, its redo entries and its UndoCount.
//
// A board's history is a stack of four layers over the picture and up to three redo
// entries; which undo or redo a board accepts depends only on UndoCount and the number of
// redo entries, never on what was drawn. The compaction keeps that bookkeeping exact and
// changes only what can never be seen again:
//  - an undo or redo that every board refuses is left out, and so is an undo followed by
//    a redo, or a redo by an undo (each pair leaves the board as it was);
//  - an operation undone right after it was made, followed by a new operation, is left
//    out with its undo: the board is the same after the new operation either way;
//  - an operation undone and never redone (a later operation emptied the redo list) is
//    replaced by a pad, an operation that draws nothing, so the layers still move as they
//    did;
//  - everything before the last clearing that has left the four layers (no undo can reach
//    it again) is replaced by as many pads as UndoCount was before the clearing: under the
//    opaque white of the clearing nothing older shows.
// A fill sees the picture and the layers composed; composing and merging a layer are the
// same blend, so every operation that is kept sees what it saw when it was made.
//
// Messages can join commands with TAB, and a command that leaves a field out (an unknown
// texture, a pen width of 0, a font past the list) takes it from the command before it in
// its message. Messages whose every operation sets all it uses are taken apart; any other
// message is kept whole and starts a catch-up message of its own.
class TRelayHistory {
 public:
  // What the compaction did, for the bot's log and the measurements.
  struct Stats {
    std::size_t Events = 0;      // operations, undos and redos before compaction
    std::size_t KeptEvents = 0;  // after it, pads included
    std::size_t Pads = 0;
  };

  // One chat message of the channel, as the boards receive it.
  void AddMessage(std::u16string_view text);
  // Compacts the history in place; what follows it builds on the compacted form.
  Stats Compact();
  // The commands of the catch-up, joined by TAB into messages of at most maxPayload
  // UTF-8 bytes each (envelope included), in order: what a new board must receive.
  std::vector<std::u16string> CatchUpMessages(std::size_t maxPayload) const;
  // The catch-up without joining: the messages as they came while the history was never
  // compacted, else one message per operation, undo or redo (and each message kept whole).
  std::vector<std::u16string> PlainMessages() const;
  bool Empty() const { return events_.empty(); }
  std::size_t EventCount() const { return events_.size(); }

  // An operation that draws nothing: one dot of a one-pixel pen far outside the picture.
  static const std::u16string kPad;

 private:
  enum class Kind : std::uint8_t { Commit, Undo, Redo };
  struct Event {
    Kind kind = Kind::Commit;
    bool clear = false;  // CLBRD
    int unit = -1;       // the message kept whole that the event belongs to, or -1
    std::u16string text;
  };
  // A message kept whole: its elements as they came (invalid ones too: they set fields
  // that the commands after them take).
  struct Unit {
    std::vector<std::u16string> elements;
    std::u16string original;
  };

  std::vector<Event> events_;
  std::vector<Unit> units_;
  std::vector<std::u16string> originals_;  // every message that brought an event, for PlainMessages
  bool originalsComplete_ = true;
};
