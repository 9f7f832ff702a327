#include "board/Controls.h"

#include <algorithm>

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

void TSpeedButton::JoinGroup(TButtonGroup& group, std::int32_t groupIndex) {
  GroupIndex = groupIndex;
  group_ = &group;
  group.Buttons.push_back(this);
}

void TSpeedButton::SetDown(bool down) {
  if (down == down_) return;
  if (!down && group_ != nullptr && !AllowAllUp) return;
  down_ = down;
  if (down && group_ != nullptr)
    for (TSpeedButton* other : group_->Buttons)
      if (other != this) other->down_ = false;
}

void TTrackBar::SetRange(std::int32_t min, std::int32_t max) {
  min_ = min;
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
}

void TTrackBar::SetPosition(std::int32_t position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  position_ = position;
  if (OnChange) OnChange();
}

void TComboBox::SetItemIndex(std::int32_t index) {
  itemIndex_ = index >= 0 && index < static_cast<std::int32_t>(Items.size()) ? index : -1;
}

std::u16string TComboBox::Text() const { return itemIndex_ < 0 ? std::u16string() : Items[std::size_t(itemIndex_)]; }
