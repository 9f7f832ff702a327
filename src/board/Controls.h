#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Bitmap32.h"
#include "engine/CommonGraphics.h"
#include "engine/Geometry.h"
#include "platform/Timers.h"

// The board window's components as plain state. A view (Win32, or headless in tests)
// creates the real controls, mirrors this state and turns user input into calls of the
// board's handlers; nothing here draws or talks to a window system.

// Cursor ids: the framework's stock cursors and the tools' own, loaded at board creation.
namespace Cursors {
constexpr std::int32_t crDefault = 0;
constexpr std::int32_t crCross = -3;
constexpr std::int32_t crIBeam = -4;
constexpr std::int32_t crVSplit = -15;
constexpr std::int32_t Picker = -101;
constexpr std::int32_t Bucket = -102;
constexpr std::int32_t Rectangle = -103;
constexpr std::int32_t Ellipse = -104;
constexpr std::int32_t Line = -105;
constexpr std::int32_t Brush = -106;
constexpr std::int32_t Pencil = -107;
constexpr std::int32_t Stamp = -108;
}  // namespace Cursors

enum class TAlign { alNone, alTop, alBottom, alClient };

class TComponent {
 public:
  explicit TComponent(std::u16string name) : Name(std::move(name)) {}
  virtual ~TComponent() = default;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::u16string Name;
};

// A control: bounds relative to its parent, visibility, enabled state, hint, cursor.
class TControl : public TComponent {
 public:
  using TComponent::TComponent;

  TControl* Parent = nullptr;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool Visible = true;
  bool Enabled = true;
  std::u16string Hint;
  std::int32_t Cursor = Cursors::crDefault;
  TAlign Align = TAlign::alNone;

  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  TRect BoundsRect() const { return {Left, Top, Left + Width, Top + Height}; }
  // Visible and enabled, and so is every parent up to the form.
  bool CanFocus() const;
};

class TPanel : public TControl {
 public:
  using TControl::TControl;
};

enum class TScrollBarKind { sbHorizontal, sbVertical };
// What a scroll bar asks for: a line or a page either way, the thumb dragged (scTrack) or
// dropped (scPosition) at a track position, either end, the end of a scroll.
enum class TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

// One bar of a scroll box: the content's extent, the part of it in view and where that
// part begins.
struct TControlScrollBar {
  std::int32_t Range = 0;       // the content's width (height)
  std::int32_t Increment = 16;  // a line
  std::int32_t Size = 17;       // the bar's thickness; the view gives the system's
  bool Visible = false;
  std::int32_t Page = 0;      // the extent in view
  std::int32_t Position = 0;  // the content's pixel at the box's left (top) edge
};

// A box that scrolls its content (the drawing area) when it is smaller than the content.
// The box holds the scroll state; a view shows the bars and places the content at
// (-HorzScrollBar.Position, -VertScrollBar.Position).
class TScrollBox : public TControl {
 public:
  using TControl::TControl;

  TControlScrollBar HorzScrollBar;
  TControlScrollBar VertScrollBar;

  // Settles the bars for the box's bounds: a bar shows while the content is wider (higher)
  // than the room left beside the other bar, the page is that room, and the position is
  // brought into 0..Range - Page (0 without the bar).
  void UpdateScrollBars();
  // Scrolls to (x, y), brought into the ranges.
  void ScrollTo(std::int32_t x, std::int32_t y);
  // A request of one bar; trackPosition is where the thumb is for scTrack and scPosition.
  void Scroll(TScrollBarKind bar, TScrollCode code, std::int32_t trackPosition);
  // The mouse wheel turned by delta (120 a notch, positive away from the user): three
  // lines up a notch.
  void MouseWheel(std::int32_t delta);
};

class TSplitter : public TControl {
 public:
  using TControl::TControl;
};

class TSpeedButton;

// The buttons of one radio group: at most one is down.
struct TButtonGroup {
  std::vector<TSpeedButton*> Buttons;
};

class TSpeedButton : public TControl {
 public:
  using TControl::TControl;

  // Buttons of the same group (GroupIndex > 0) release each other; unless AllowAllUp is
  // set, the button that is down cannot be released except by another one going down.
  std::int32_t GroupIndex = 0;
  bool AllowAllUp = false;
  bool Flat = false;
  // Glyph: image ImageIndex of Images (none while Images is null or the index is -1).
  const TAlphaImageList* Images = nullptr;
  std::int32_t ImageIndex = -1;
  std::int32_t Tag = 0;

  bool Down() const { return down_; }
  void SetDown(bool down);
  void JoinGroup(TButtonGroup& group, std::int32_t groupIndex);
  // Counts glyph assignments, so a view redraws a glyph whose image changed although the
  // index stayed the same.
  std::uint32_t GlyphVersion() const { return glyphVersion_; }
  void SetImageIndex(std::int32_t index) {
    ImageIndex = index;
    ++glyphVersion_;
  }

 private:
  bool down_ = false;
  TButtonGroup* group_ = nullptr;
  std::uint32_t glyphVersion_ = 0;
};

class TTrackBar : public TControl {
 public:
  using TControl::TControl;

  std::int32_t Min() const { return min_; }
  std::int32_t Max() const { return max_; }
  std::int32_t Position() const { return position_; }
  bool ShowTicks = false;
  // Sets the range; the position is brought into it (silently, as at design time).
  void SetRange(std::int32_t min, std::int32_t max);
  // Brought into Min..Max; OnChange runs when the position actually changes.
  void SetPosition(std::int32_t position);
  std::function<void()> OnChange;

 private:
  std::int32_t min_ = 0;
  std::int32_t max_ = 10;
  std::int32_t position_ = 0;
};

// A drop-down list that cannot be edited.
class TComboBox : public TControl {
 public:
  using TControl::TControl;

  std::vector<std::u16string> Items;
  std::int32_t ItemIndex() const { return itemIndex_; }
  // An index outside the items selects nothing (-1).
  void SetItemIndex(std::int32_t index);
  // The selected item, empty when none.
  std::u16string Text() const;

 private:
  std::int32_t itemIndex_ = -1;
};

// The palette: a grid of colour cells.
class TColorsPanel : public TControl {
 public:
  using TControl::TControl;

  std::int32_t ColCount = 22;
  std::int32_t RowCount = 2;
  std::int32_t CellSize = 12;
  std::int32_t CellSpacing = 2;
  std::int32_t Margin = 2;
  std::vector<TColor32> Colors;  // row by row
  std::int32_t ItemIndex() const { return itemIndex_; }
  // Selects a cell (-1: none); OnChange runs when the selection actually changes.
  void SetItemIndex(std::int32_t index);
  std::function<void()> OnChange;

  // Cell i's rectangle in the panel, and the cell at a point of the panel (-1 between
  // cells and outside them).
  TRect CellRect(std::int32_t index) const;
  std::int32_t CellAt(std::int32_t x, std::int32_t y) const;

 private:
  std::int32_t itemIndex_ = -1;
};

// The colour indicator: a swatch button showing one colour.
class TColorSelect : public TControl {
 public:
  using TControl::TControl;
  TColor32 ColorValue = clBlack32;
};

// Components without a window of their own; their settings are what a view needs.
class TSkinProvider : public TComponent {
 public:
  using TComponent::TComponent;
  std::u16string SkinSection;
};

class TSavePictureDialog : public TComponent {
 public:
  using TComponent::TComponent;
};

class TColorDialog : public TComponent {
 public:
  using TComponent::TComponent;
  TColor32 Color = clBlack32;  // the colour chosen last
};

class THintManager : public TComponent {
 public:
  using TComponent::TComponent;
  bool HtmlMode = true;
};

// An image list that is a component of the board (the tool bar glyphs, the swatches).
class TImageListComponent : public TComponent {
 public:
  TImageListComponent(std::u16string name, std::int32_t width, std::int32_t height) : TComponent(std::move(name)) {
    List.Width = width;
    List.Height = height;
  }
  TAlphaImageList List;
};

class TForm : public TControl {
 public:
  using TControl::TControl;

  std::u16string Caption;
  bool BorderNone = true;
  bool KeyPreview = false;
  bool DoubleBuffered = false;
  bool ShowHint = false;
  std::u16string FontName;
  std::int32_t FontHeight = 0;
  // The control with the keyboard focus, as far as the model knows.
  const TControl* ActiveControl = nullptr;
};

enum class TMouseButton : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// The modifier keys and mouse buttons held during an input event.
struct TShiftState {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
  bool Left = false;
  bool Right = false;
  bool Middle = false;
  friend bool operator==(const TShiftState&, const TShiftState&) = default;
};

// A timer component: the platform timer behind it, when the board has timers.
class TTimerComponent : public TComponent {
 public:
  using TComponent::TComponent;
  std::uint32_t Interval = 0;
  std::unique_ptr<platform::Timer> Timer;
};
