#pragma once
#include <cstdint>
#include <optional>

#include "engine/Bitmap32.h"
#include "engine/CommonGraphics.h"

class TControl;

// The pop-ups a board waits for: the image chooser beside a bar button and the system's
// colour dialog. Both wait in a nested message loop, so other boards' events, timers and
// received drawings go on meanwhile. Tests answer them.
class BoardChoosers {
 public:
  virtual ~BoardChoosers() = default;
  // The images of the list as a grid of buttons next to anchor: the index clicked,
  // ChooserColorButton (-2) for the colour button (only withColorButton), ChooserNoChoice
  // (-1) when the pop-up closed otherwise.
  virtual std::int32_t ShowImageChooser(const TControl& anchor, const TAlphaImageList& images, bool withColorButton,
                                        std::int32_t maxColumns, std::int32_t maxRows) = 0;
  // The colour dialog showing initial; the colour confirmed, nothing when cancelled.
  virtual std::optional<TColor32> ChooseColor(TColor32 initial) = 0;
};
