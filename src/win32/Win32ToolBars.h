#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board/Controls.h"
#include "win32/Win32Art.h"
#include "win32/Win32HintWindow.h"

class TfmPictavo;

// The controls of the board's two bars as real windows: owner-drawn speed buttons with
// their glyphs and down states, track bars, the font list, the palette and the colour
// indicator, each where the board's model places its component and shown while the
// model shows it. Input on them goes to the board's handlers; changed tells the board's
// window to mirror the model again.
class Win32ToolBars {
 public:
  Win32ToolBars(HWND tools, HWND colors, TfmPictavo& board, std::function<void()> changed);
  ~Win32ToolBars();
  Win32ToolBars(const Win32ToolBars&) = delete;
  Win32ToolBars& operator=(const Win32ToolBars&) = delete;

  // Bounds, visibility, enabled and down states, glyphs, positions, colours.
  void Sync();
  // A message to one of the two bars from its controls (WM_COMMAND, WM_HSCROLL,
  // WM_DRAWITEM); true when it was theirs, with the result.
  bool BarMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The window of a component, null for none.
  HWND WindowOf(const TControl& control) const;

  // The palette's and the indicator's own windows.
  LRESULT PanelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  enum class Kind { Button, Track, Combo, Palette, Indicator, Sign };
  struct Entry {
    TControl* model;
    HWND window;
    Kind kind;
    // What the window shows, to redraw only what changed.
    bool down = false;
    bool enabled = true;
    std::uint32_t glyph = ~0u;
    const void* images = nullptr;
    TColor32 color = 0;
    // Where the window was last put (only this code moves the bars' controls), and a
    // track bar's position or a list's selection as the window shows it: Sync runs after
    // every event, and asking the controls costs far more than remembering.
    std::optional<RECT> placed;
    std::optional<std::int32_t> value;
  };

  void Add(TControl& model, Kind kind, HWND parent);
  Entry* Find(HWND window);
  void Click(TSpeedButton& button);
  void DrawButton(const DRAWITEMSTRUCT& item, const TSpeedButton& button);
  void PaintPalette(HWND window);
  void PaintIndicator(HWND window);
  void PaintSign(HWND window);
  // Every tick: the hint of the control under the mouse after the hover time, none while
  // a button is held or once one was pressed there, until the mouse leaves the control.
  void HoverTick();

  TfmPictavo& board_;
  std::function<void()> changed_;
  std::vector<Entry> entries_;
  UniqueImageList glyphs_;
  HWND timerWindow_ = nullptr;
  Win32HintWindow hint_;
  HWND hovered_ = nullptr;
  HWND pressed_ = nullptr;
  DWORD hoverSince_ = 0;
};
