#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "RelayHistory.h"

class TfmPictavo;
class TdmCommonGraphics;

// Whether two boards are alike in all that the history decides: the picture, the four
// history layers (an empty layer's master alpha aside), the redo entries and UndoCount.
// Empty when they are; else what differs first.
std::string BoardDifference(TfmPictavo& a, TfmPictavo& b);

// The messages that bring a new board to the state of live, the board that received the
// history: the compacted history joined into as few messages as maxPayload allows. Each
// catch-up is played on a board of its own first; when it does not reach live's state
// (which the compaction promises, so this is a fault worth a log line), the history goes
// unjoined, and at last as it came.
struct TCatchUp {
  std::vector<std::u16string> Messages;
  TRelayHistory::Stats Stats;
  std::string Way;      // "compacted", "unjoined" or "as received"
  std::string Problem;  // why a first way was given up, empty when none was
};
TCatchUp BuildCatchUp(const TRelayHistory& history, TfmPictavo& live, TdmCommonGraphics& graphics,
                      std::size_t maxPayload);
