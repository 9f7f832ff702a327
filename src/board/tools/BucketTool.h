#pragma once
#include "board/tools/BoardTool.h"

// The bucket: a press fills the region of the picture as shown around the point, commits
// the fill and sends it ("F" at the point); its release does nothing.
class TBucketTool : public TBoardTool {
 public:
  using TBoardTool::TBoardTool;

  bool ActsOnPress() const override { return true; }
  void MouseDown(const TDrawAreaMouse& mouse) override;

  // How far each of red, green and blue may differ from the seed's colour.
  static constexpr std::int32_t Tolerance = 20;
};
