#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "board/BoardWindows.h"
#include "board/Controls.h"
#include "engine/Bitmap32.h"

// A mouse event on the drawing area, in picture coordinates.
struct PictureMouse {
  enum class Kind { Down, Move, Up };
  Kind kind;
  TMouseButton button;
  std::int32_t x, y;
};

// The board as a real window: a borderless child of the host panel with the tool bar, the
// scroll box holding the 800 x 600 drawing area, the colour bar and the splitter, each a
// child window placed where the board's model puts its component. The drawing area shows
// the board's composed picture; the scroll box shows scroll bars when it is smaller than
// the picture. No window is made without a parent.
class Win32BoardWindow : public BoardWindow {
 public:
  explicit Win32BoardWindow(HWND parent);
  ~Win32BoardWindow() override;
  Win32BoardWindow(const Win32BoardWindow&) = delete;
  Win32BoardWindow& operator=(const Win32BoardWindow&) = delete;

  void Attach(TfmPictavo& board) override;
  void Sync() override;
  void SetFocus(const TControl& control) override;
  void LoadToolCursor(std::int32_t id, std::u16string_view resourceName) override;
  void Repaint(const TControl& control) override;
  void ReapplySkin() override {}

  HWND Handle() const { return form_; }
  HWND DrawArea() const { return area_; }
  HWND ScrollBox() const { return scroll_; }
  HWND Splitter() const { return splitter_; }
  // The picture point at the scroll box's top-left corner.
  POINT ScrollPosition() const { return scrollPos_; }

  // Mouse input on the drawing area, in picture coordinates; the stroke capture joins here.
  std::function<void(const PictureMouse&)> OnDrawAreaMouse;

  // The window procedure of all the board's windows.
  LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HWND Child(const wchar_t* className, HWND parent);
  LRESULT ScrollBoxMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DrawAreaMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT SplitterMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void PaintPicture();
  void UpdateScrollBars();
  void ScrollTo(std::int32_t x, std::int32_t y);
  void Scroll(int bar, WPARAM request);
  HCURSOR CursorFor(std::int32_t id) const;
  std::int32_t ScreenY(LPARAM lParam, HWND window) const;

  TfmPictavo* board_ = nullptr;
  HWND form_ = nullptr;
  HWND tools_ = nullptr;
  HWND scroll_ = nullptr;
  HWND area_ = nullptr;
  HWND colors_ = nullptr;
  HWND splitter_ = nullptr;
  POINT scrollPos_{0, 0};
  bool updatingScrollBars_ = false;
  std::uint32_t shownChanges_ = 0;
  TBitmap32 shown_;  // the composed picture as last painted
  std::u16string windowKey_;
  std::map<std::int32_t, HCURSOR> cursors_;
};

class Win32BoardWindows : public BoardWindows {
 public:
  std::unique_ptr<BoardWindow> Create(platform::WindowHandle parent) override;
};

LRESULT CALLBACK BoardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
