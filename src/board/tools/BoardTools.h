#pragma once
#include <array>
#include <memory>

#include "board/tools/BoardTool.h"

// The board's tools, in the order of the tool buttons' preference numbers 1..9: pencil,
// brush, stamp, bucket, picker, rectangle, ellipse, line, text.
using TBoardTools = std::array<std::unique_ptr<TBoardTool>, 9>;

TBoardTools MakeBoardTools(TfmPictavo& board);
