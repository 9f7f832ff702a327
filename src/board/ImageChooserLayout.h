#pragma once
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

// The image chooser's grid: a pop-up of image buttons (and, for the paint sources, a
// colour button above them) inside a scroll box that fills the pop-up. Sizes are client
// sizes; the pop-up has no border of its own.
struct ImageChooserLayout {
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;                                 // rows of the whole list
  std::int32_t ShownRows = 0;                            // rows in view; the rest scrolls
  std::int32_t TopOffset = 0;                            // room of the colour button above the cells
  std::int32_t ContainerWidth = 0, ContainerHeight = 0;  // the scroll box's client area
  std::int32_t FormWidth = 0, FormHeight = 0;            // the pop-up's, its scroll bar included
  bool Scrolls = false;
  TRect ColorButton;         // empty without one
  std::vector<TRect> Cells;  // image i's button, in the scroll box's content
};

// The value a button returns: an image index, or this for the colour button.
constexpr std::int32_t ChooserColorButton = -2;
// What the chooser returns when it closed without a choice.
constexpr std::int32_t ChooserNoChoice = -1;
// The width of the scroll box's vertical bar, added when the list scrolls.
constexpr std::int32_t ChooserScrollBarWidth = 16;

// count images of imageWidth x imageHeight in at most maxColumns columns and maxRows
// rows in view. frameWidth and frameHeight: what the pop-up's client area has beyond the
// scroll box's (its border). An empty list gives no grid (Columns 0).
ImageChooserLayout LayOutImageChooser(std::int32_t count, std::int32_t imageWidth, std::int32_t imageHeight,
                                      bool withColorButton, std::int32_t maxColumns, std::int32_t maxRows,
                                      std::int32_t frameWidth = 0, std::int32_t frameHeight = 0);

// The pop-up's top-left corner on a screen of screenWidth x screenHeight for an anchor
// button at anchor (screen coordinates). Left-aligned with the anchor unless that crosses
// the screen's right edge, then right-aligned with it. With the colour button above the
// anchor, below it when there is no room above; without it below, above when there is no
// room below.
TPoint PlaceImageChooser(const TRect& anchor, std::int32_t formWidth, std::int32_t formHeight, std::int32_t screenWidth,
                         std::int32_t screenHeight, bool withColorButton);
