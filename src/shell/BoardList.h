#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// An open board as the list owns it; the board window derives from it.
class ListedBoard {
 public:
  virtual ~ListedBoard() = default;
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
