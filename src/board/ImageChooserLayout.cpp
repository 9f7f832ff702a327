/*
 * Works out a pop-up grid of image buttons by arithmetic alone, keeping no state between calls.
 * The layout gives the form size, scroll bar included; the placement takes such a size and tests
 * it against the screen edges.
 */
#include "board/ImageChooserLayout.h"

#include <cmath>

ImageChooserLayout LayOutImageChooser(std::int32_t count, std::int32_t imageWidth, std::int32_t imageHeight,
                                      bool withColorButton, std::int32_t maxColumns, std::int32_t maxRows,
                                      std::int32_t frameWidth, std::int32_t frameHeight) {
  ImageChooserLayout l;
  // Past this check Columns is at least 1, so the divisions by it below are defined.
  if (count <= 0 || maxColumns <= 0 || maxRows <= 0) return l;
  // A button is its image plus 6, with 3 between neighbours: 24-wide images repeat every 33.
  const std::int32_t cellWidth = imageWidth + 9, cellHeight = imageHeight + 9;
  l.Columns = count < maxColumns ? count : maxColumns;
  l.ContainerWidth = l.Columns * cellWidth + 3;
  l.FormWidth = l.ContainerWidth + frameWidth;
  // A part-filled last row counts: 10 images in 4 columns give 2.5, so 3 rows.
  l.Rows = static_cast<std::int32_t>(std::ceil(static_cast<double>(count) / l.Columns));
  l.ShownRows = l.Rows < maxRows ? l.Rows : maxRows;
  l.TopOffset = withColorButton ? 23 : 0;
  l.ContainerHeight = l.ShownRows * cellHeight + 3 + l.TopOffset;
  l.FormHeight = l.ContainerHeight + frameHeight;
  l.Scrolls = l.Rows > maxRows;
  if (l.Scrolls) l.FormWidth += ChooserScrollBarWidth;
  // Ends level with the last column: 4 columns of 33 put both right edges at 132.
  if (withColorButton) l.ColorButton = {3, 3, 3 + l.Columns * cellWidth - 3, 3 + 20};
  l.Cells.reserve(std::size_t(count));
  // Rows out of view get cells too, below ContainerHeight.
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t left = cellWidth * (i % l.Columns) + 3;
    const std::int32_t top = cellHeight * (i / l.Columns) + 3 + l.TopOffset;
    l.Cells.push_back({left, top, left + imageWidth + 6, top + imageHeight + 6});
  }
  return l;
}

TPoint PlaceImageChooser(const TRect& anchor, std::int32_t formWidth, std::int32_t formHeight, std::int32_t screenWidth,
                         std::int32_t screenHeight, bool withColorButton) {
  TPoint p{anchor.Left, 0};
  // A form ending exactly at the edge stays left-aligned.
  if (anchor.Left + formWidth > screenWidth) p.X = anchor.Right - formWidth;
  if (withColorButton) {
    p.Y = anchor.Top - formHeight;
    if (p.Y < 0) p.Y = anchor.Bottom;
  } else {
    p.Y = anchor.Bottom;
    if (p.Y + formHeight > screenHeight) p.Y = anchor.Top - formHeight;
  }
  return p;
}
