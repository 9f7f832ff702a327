/*
 * Carries out the state changes of the board's controls: button groups, track bar and combo box
 * values, scroll positions and palette cells. Setters bring their input into range before storing
 * it, and the track bar and the palette call OnChange only after a real change. All scrolling ends
 * in UpdateScrollBars, which is what keeps positions valid.
 */
#include "board/Controls.h"

#include <algorithm>

// Only stores the numbers. A scroll box needs UpdateScrollBars after its bounds change.
void TControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
}

bool TControl::CanFocus() const {
  for (const TControl* c = this; c != nullptr; c = c->Parent)
    if (!c->Visible || !c->Enabled) return false;
  return true;
}

// The group and the button keep plain pointers to each other, so neither may be used after the
// other is gone. SetDown goes by this pointer, not by GroupIndex.
void TSpeedButton::JoinGroup(TButtonGroup& group, std::int32_t groupIndex) {
  GroupIndex = groupIndex;
  group_ = &group;
  group.Buttons.push_back(this);
}

void TSpeedButton::SetDown(bool down) {
  if (down == down_) return;
  if (!down && group_ != nullptr && !AllowAllUp) return;
  down_ = down;
  // The others' down_ is written directly: SetDown(false) would refuse to release them without
  // AllowAllUp.
  if (down && group_ != nullptr)
    for (TSpeedButton* other : group_->Buttons)
      if (other != this) other->down_ = false;
}

void TTrackBar::SetRange(std::int32_t min, std::int32_t max) {
  min_ = min;
  // A max below min is raised to it, as clamp needs ordered bounds: SetRange(5, 3) gives 5..5.
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
}

void TTrackBar::SetPosition(std::int32_t position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  // Stored before OnChange, so the handler reads the new value and setting it again there ends at
  // once.
  position_ = position;
  if (OnChange) OnChange();
}

void TComboBox::SetItemIndex(std::int32_t index) {
  // Checked against Items as they are now; set the index again after removing items, since Text
  // relies on it.
  itemIndex_ = index >= 0 && index < static_cast<std::int32_t>(Items.size()) ? index : -1;
}

std::u16string TComboBox::Text() const {
  return itemIndex_ < 0 ? std::u16string() : Items[std::size_t(itemIndex_)];
}

void TScrollBox::UpdateScrollBars() {
  // Showing one bar narrows the room for the other: settle both, then place the content.
  const std::int32_t width = Width, height = Height;
  const std::int32_t rangeX = HorzScrollBar.Range, rangeY = VertScrollBar.Range;
  bool horizontal = width < rangeX, vertical = height < rangeY;
  // For a 100 x 100 box, 17-pixel bars and content of 90 x 120, the vertical bar leaves 83 pixels
  // of width, so the horizontal one shows too. The positions then end at 7 and 37.
  if (horizontal && !vertical) vertical = height - HorzScrollBar.Size < rangeY;
  if (vertical && !horizontal) horizontal = width - VertScrollBar.Size < rangeX;
  HorzScrollBar.Visible = horizontal;
  VertScrollBar.Visible = vertical;
  HorzScrollBar.Page = std::max(width - (vertical ? VertScrollBar.Size : 0), 0);
  VertScrollBar.Page = std::max(height - (horizontal ? HorzScrollBar.Size : 0), 0);
  for (TControlScrollBar* bar : {&HorzScrollBar, &VertScrollBar})
    bar->Position = bar->Visible ? std::clamp(bar->Position, 0, bar->Range - bar->Page) : 0;
}

void TScrollBox::ScrollTo(std::int32_t x, std::int32_t y) {
  HorzScrollBar.Position = x;
  VertScrollBar.Position = y;
  UpdateScrollBars();
}

void TScrollBox::Scroll(TScrollBarKind bar, TScrollCode code, std::int32_t trackPosition) {
  const TControlScrollBar& b = bar == TScrollBarKind::sbHorizontal ? HorzScrollBar : VertScrollBar;
  std::int32_t position = b.Position;
  switch (code) {
    case TScrollCode::scLineUp:
      position -= b.Increment;
      break;
    case TScrollCode::scLineDown:
      position += b.Increment;
      break;
    case TScrollCode::scPageUp:
      position -= b.Page;
      break;
    case TScrollCode::scPageDown:
      position += b.Page;
      break;
    case TScrollCode::scPosition:
    case TScrollCode::scTrack:
      position = trackPosition;
      break;
    case TScrollCode::scTop:
      position = 0;
      break;
    case TScrollCode::scBottom:
      // Past the last valid position on purpose: ScrollTo brings it back to Range - Page.
      position = b.Range - 1;
      break;
    case TScrollCode::scEndScroll:
      return;
  }
  if (bar == TScrollBarKind::sbHorizontal)
    ScrollTo(position, VertScrollBar.Position);
  else
    ScrollTo(HorzScrollBar.Position, position);
}

void TScrollBox::MouseWheel(std::int32_t delta) {
  constexpr std::int32_t notch = 120;
  // Whole notches only: with an Increment of 16, a delta of 120 moves 48 pixels up and 60 moves
  // nothing.
  ScrollTo(HorzScrollBar.Position, VertScrollBar.Position - delta / notch * 3 * VertScrollBar.Increment);
}

void TColorsPanel::SetItemIndex(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(Colors.size())) index = -1;
  if (index == itemIndex_) return;
  // Stored first because a handler may call back in: sColorsPanelChange sets -1, which runs
  // OnChange once more with no cell selected.
  itemIndex_ = index;
  if (OnChange) OnChange();
}

TRect TColorsPanel::CellRect(std::int32_t index) const {
  const std::int32_t pitch = CellSize + CellSpacing;
  // With the default sizes the pitch is 14, so cell 23 is column 1, row 1 and its rectangle runs
  // from (16, 16) to (28, 28).
  const std::int32_t left = Margin + index % ColCount * pitch, top = Margin + index / ColCount * pitch;
  return {left, top, left + CellSize, top + CellSize};
}

std::int32_t TColorsPanel::CellAt(std::int32_t x, std::int32_t y) const {
  const std::int32_t pitch = CellSize + CellSpacing;
  // Tested before dividing, since division truncates towards zero and would put a point in the
  // margin into column or row 0.
  if (x < Margin || y < Margin) return -1;
  const std::int32_t column = (x - Margin) / pitch, row = (y - Margin) / pitch;
  if (column >= ColCount || row >= RowCount) return -1;
  // The rest of a pitch beyond CellSize is the gap: by default x = 14 lies 12 into the first pitch
  // and hits no cell.
  if ((x - Margin) % pitch >= CellSize || (y - Margin) % pitch >= CellSize) return -1;
  const std::int32_t index = row * ColCount + column;
  return index < static_cast<std::int32_t>(Colors.size()) ? index : -1;
}
