#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "board/BoardWindows.h"
#include "board/Pictavo.h"

// One open board: the board window's model and the real window that shows it. Every
// timer event of the board brings the window up to date afterwards.
class ListedBoard {
 public:
  // Creates the board (FormCreate runs; it is hidden) with window as its view; the
  // services' timers are given by `timers`, the view by `window`.
  ListedBoard(std::unique_ptr<BoardWindow> window, TdmCommonGraphics& graphics, BoardServices services,
              platform::Timers* timers);
  // FormDestroy runs while the window still exists; the window goes, then the model.
  ~ListedBoard();
  ListedBoard(const ListedBoard&) = delete;
  ListedBoard& operator=(const ListedBoard&) = delete;

  TfmPictavo& Form() { return *form_; }
  const TfmPictavo& Form() const { return *form_; }
  BoardWindow& Window() { return *window_; }
  void Sync() { window_->Sync(); }

 private:
  // The platform's timers, each event followed by a Sync of the window.
  class SyncingTimers : public platform::Timers {
   public:
    SyncingTimers(platform::Timers* timers, ListedBoard& board) : timers_(timers), board_(board) {}
    std::unique_ptr<platform::Timer> CreateTimer(std::uint32_t milliseconds, std::function<void()> onTimer) override;
    std::uint32_t TickCount() override;

   private:
    platform::Timers* timers_;
    ListedBoard& board_;
  };

  std::unique_ptr<BoardWindow> window_;
  SyncingTimers timers_;
  std::unique_ptr<TfmPictavo> form_;
};

// Boards that were closed while a handler of their window ran: the board may be waiting
// in it for a pop-up or a dialog whose nested loop handed the host's event that closed
// it. Such a board has left its host (FormClose: its chat view and preferences done),
// posts nothing more and is hidden; the pop-ups it waits for are ended, and it is freed
// when the handler has returned.
class ClosingBoards {
 public:
  ClosingBoards() = default;
  ClosingBoards(const ClosingBoards&) = delete;
  ClosingBoards& operator=(const ClosingBoards&) = delete;
  ~ClosingBoards() { FreeAll(); }

  // Frees the board at once when none of its window's handlers runs; otherwise keeps it
  // until the last one has returned, frees it then and runs afterFree.
  void Release(std::unique_ptr<ListedBoard> board, std::function<void()> afterFree);
  bool Empty() const { return boards_.empty(); }
  void FreeAll();

 private:
  std::vector<std::unique_ptr<ListedBoard>> boards_;
};

// The open boards in order of creation; owns them.
class BoardList {
 public:
  BoardList() = default;
  BoardList(const BoardList&) = delete;
  BoardList& operator=(const BoardList&) = delete;
  ~BoardList() { FreeAll(); }

  void Add(std::unique_ptr<ListedBoard> board) { boards.push_back(std::move(board)); }
  bool Empty() const { return boards.empty(); }
  std::size_t Count() const { return boards.size(); }
  ListedBoard& At(std::size_t index) { return *boards[index]; }

  // The first board whose BoardKey is key (exact compare), or null.
  ListedBoard* Find(std::u16string_view key);
  // The first board docked over the chat window, or null.
  ListedBoard* FindByChatWindow(platform::WindowHandle chatWindow);
  // Takes the board out of the list; the caller frees it.
  std::unique_ptr<ListedBoard> Remove(ListedBoard& board);

  // Frees every board in list order. A board is out of the list while it is destroyed,
  // so whatever its destruction sets off never finds it there.
  void FreeAll() {
    while (!boards.empty()) {
      std::unique_ptr<ListedBoard> board = std::move(boards.front());
      boards.erase(boards.begin());
      board.reset();
    }
  }

 private:
  std::vector<std::unique_ptr<ListedBoard>> boards;
};
