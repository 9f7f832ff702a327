#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "board/BoardWindows.h"
#include "board/Controls.h"
#include "engine/Bitmap32.h"
#include "win32/Win32Art.h"
#include "win32/Win32ImageChooser.h"
#include "win32/Win32ToolBars.h"

// The board as a real window: a borderless child of the host panel with the tool bar, the
// scroll box holding the 800 x 600 drawing area, the colour bar and the splitter, each a
// child window placed where the board's model puts its component. The drawing area shows
// the board's composed picture; the scroll box shows the scroll bars of the model's
// sScrollBox. The mouse on the drawing area (in picture coordinates: the area's client
// coordinates, wherever it is scrolled), the keys of every window, the scroll bars, the
// wheel and the splitter go to the board's handlers. No window is made without a parent.
class Win32BoardWindow : public BoardWindow {
 public:
  explicit Win32BoardWindow(HWND parent);
  ~Win32BoardWindow() override;
  Win32BoardWindow(const Win32BoardWindow&) = delete;
  Win32BoardWindow& operator=(const Win32BoardWindow&) = delete;

  void Attach(TfmPictavo& board) override;
  void Sync() override;
  void SetFocus(const TControl& control) override;
  BoardChoosers* Choosers() override { return &choosers_; }
  void LoadToolCursor(std::int32_t id, std::u16string_view resourceName) override;
  void Repaint(const TControl& control) override;
  void ReapplySkin() override {}
  void SetMouseCapture(const TControl& control) override;
  void ReleaseMouseCapture() override;
  // The boxes and the dialog are owned by the board's window.
  bool Confirm(const std::u16string& text, const std::u16string& caption) override;
  void ShowMessage(const std::u16string& text) override;
  std::optional<std::u16string> ChooseSaveFile(const platform::SaveDialogOptions& options) override;
  void WriteFile(const std::u16string& path, std::string_view bytes) override;
  void CopyToClipboard(const TBitmap32& picture) override;

  HWND Handle() const { return form_; }
  HWND DrawArea() const { return area_; }
  // Changes wait for the next frame's timer: the area shows them once it has run.
  bool FramePending() const { return framePending_; }
  HWND ScrollBox() const { return scroll_; }
  HWND Splitter() const { return splitter_; }
  // The window of a control of the bars, null for none.
  HWND WindowOf(const TControl& control) const;
  // The picture point at the scroll box's top-left corner (the model's scroll position).
  POINT ScrollPosition() const;

  // The window procedure of all the board's windows.
  LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // A key for any of the board's windows, shown to the board first: returns the key as it
  // goes on to the window (0: taken).
  WPARAM PreviewKey(UINT message, WPARAM wParam);
  bool Attached() const { return board_ != nullptr; }

 private:
  void EndWaits() override { choosers_.EndWaits(); }
  HWND Child(const wchar_t* className, HWND parent);
  LRESULT ScrollBoxMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DrawAreaMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT SplitterMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT KeyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Runs a handler of the board and shows the message of an Exception it lets out.
  void RunHandler(const std::function<void()>& handler);
  void PaintPicture();
  void MirrorScrollBars();
  void Scroll(TScrollBarKind bar, WPARAM request);
  HCURSOR CursorFor(std::int32_t id) const;
  std::int32_t ScreenY(LPARAM lParam, HWND window) const;

  TfmPictavo* board_ = nullptr;
  HWND form_ = nullptr;
  HWND tools_ = nullptr;
  HWND scroll_ = nullptr;
  HWND area_ = nullptr;
  HWND colors_ = nullptr;
  HWND splitter_ = nullptr;
  std::uint32_t shownChanges_ = 0;
  // Frames: what changes within kFrameMs of the last paint waits for the frame timer, so a
  // stream of received messages paints once a frame, not once a message.
  void ShowChanges();
  void InvalidateChanged();
  bool painted_ = false;
  // The bounding rectangle of what was invalidated since the last paint, all of it in the
  // update region: a change inside it needs no call to the window system (under Wine each
  // is a trip to its server).
  TRect invalid_;
  bool framePending_ = false;
  DWORD lastPaint_ = 0;
  // The scroll bars as last mirrored: Sync runs after every event, and setting them again
  // costs a trip to the window system and a repaint of the bars each time.
  struct TMirroredBars {
    bool HorzVisible, VertVisible;
    std::int32_t HorzRange, HorzPage, HorzPosition, VertRange, VertPage, VertPosition;
    bool operator==(const TMirroredBars&) const = default;
  };
  std::optional<TMirroredBars> mirroredBars_;
  TBitmap32 shown_;  // the composed picture as last painted
  // The same pixels in a DIB section the area is painted from: a blit from a memory DC
  // costs far less under Wine than handing the device the pixels each time.
  struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
  };
  struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
  };
  std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter> screenBitmap_;
  std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter> screenDc_;  // after the bitmap: goes first
  TColor32* screenBits_ = nullptr;
  bool MakeScreenBitmap(HDC dc);
  std::u16string windowKey_;
  std::map<std::int32_t, UniqueIcon> cursors_;
  std::unique_ptr<Win32ToolBars> bars_;
  Win32ImageChooser choosers_{[this](const TControl& c) { return bars_ ? bars_->WindowOf(c) : nullptr; },
                              [this] { return form_; }};
};

class Win32BoardWindows : public BoardWindows {
 public:
  std::unique_ptr<BoardWindow> Create(platform::WindowHandle parent) override;
};

LRESULT CALLBACK BoardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The subclass of the bars' controls that hands their keys to PreviewKey first.
BOOL CALLBACK PreviewKeysOf(HWND control, LPARAM self);
LRESULT CALLBACK KeyPreviewProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
