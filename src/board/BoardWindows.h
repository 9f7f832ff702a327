#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "board/BoardServices.h"
#include "platform/HostWindows.h"

class TfmPictavo;

// The real window of one board: a borderless child of the host panel holding the two
// bars, the drawing area in its scroll box and the splitter. The board's model is the
// truth; the window mirrors it on Sync and turns user input into the board's handlers.
class BoardWindow : public BoardView {
 public:
  // The board this window shows: set once, right after the board was made with this
  // window as its view. Until then the window shows nothing and Sync does nothing.
  virtual void Attach(TfmPictavo& board) = 0;
  // Brings the window in line with the board: shown or hidden, bounds, bars, scroll
  // range; the picture is repainted when it changed since the last Sync.
  virtual void Sync() = 0;

  // The system's headers turn the name LoadCursor into a macro: views implement this
  // name instead.
  void LoadCursor(std::int32_t id, std::u16string_view resourceName) final { LoadToolCursor(id, resourceName); }
  virtual void LoadToolCursor(std::int32_t id, std::u16string_view resourceName) = 0;
  // The board's image chooser and colour dialog, when the window has them.
  virtual BoardChoosers* Choosers() { return nullptr; }

  // True while one of the window's handlers runs. The board may be waiting in it for a
  // pop-up or a dialog (the image chooser, the colour dialog, a question, the save
  // dialog), whose nested message loop goes on handling the host's events meanwhile.
  bool Busy() const { return running_ > 0; }
  // For a board that is closing: ends what it waits for as if the user had cancelled
  // it, and runs release once the last running handler has returned (at once when none
  // runs). release may free this window.
  void ReleaseWhenIdle(std::function<void()> release);

  // Counts a handler of the window while it runs. The last one to end runs the release
  // asked for meanwhile: the window may be gone after it, so nothing may touch it then.
  class Running {
   public:
    explicit Running(BoardWindow& window) : window_(window) { ++window_.running_; }
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    BoardWindow& window_;
  };

 protected:
  // Closes the pop-ups and dialogs the board waits for, each answering "nothing chosen".
  virtual void EndWaits() {}

 private:
  int running_ = 0;
  std::function<void()> release_;
};

// Makes the boards' windows: real ones in the Win32 layer, in-memory ones in tests.
class BoardWindows {
 public:
  virtual ~BoardWindows() = default;
  // A new, hidden board window inside parent (0: a parent-less one that is never shown).
  virtual std::unique_ptr<BoardWindow> Create(platform::WindowHandle parent) = 0;
};
