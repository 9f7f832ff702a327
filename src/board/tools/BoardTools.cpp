/*
 * Builds the nine tools of one board; each keeps a reference to the board, which must therefore
 * outlive them.
 */
#include "board/tools/BoardTools.h"

#include "board/tools/BucketTool.h"
#include "board/tools/FigureTool.h"
#include "board/tools/LineTool.h"
#include "board/tools/PickerTool.h"
#include "board/tools/StampTool.h"
#include "board/tools/StrokeTool.h"
#include "board/tools/TextTool.h"

TBoardTools MakeBoardTools(TfmPictavo& board) {
  // The index is the preference number less one, as in Traits of the tool layout: the line, number
  // 8, is at 7.
  return {std::make_unique<TStrokeTool>(board, TDrawKind::Pencil),
          std::make_unique<TStrokeTool>(board, TDrawKind::Brush),
          std::make_unique<TStampTool>(board),
          std::make_unique<TBucketTool>(board),
          std::make_unique<TPickerTool>(board),
          std::make_unique<TFigureTool>(board, TDrawKind::Rectangle),
          std::make_unique<TFigureTool>(board, TDrawKind::Ellipse),
          std::make_unique<TLineTool>(board),
          std::make_unique<TTextTool>(board)};
}
