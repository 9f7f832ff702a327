/*
 * Pairs each board's model with the window that shows it, looks boards up by key or chat window,
 * and delays freeing a board whose window still has a handler running. A timer event passes
 * through the wrapper to the board's own handler and then to the window's Sync. A board taken out
 * of the open list can be handed to Release, which destroys it at once or parks it until its
 * window is idle.
 */
#include "shell/BoardList.h"

#include <algorithm>

ListedBoard::ListedBoard(std::unique_ptr<BoardWindow> window, TdmCommonGraphics& graphics, BoardServices services,
                         platform::Timers* timers)
    : window_(std::move(window)), timers_(timers, *this) {
  // The form takes its view and choosers from the services, so the window must exist first; Attach
  // can only follow once the form is built.
  services.View = window_.get();
  services.Choosers = window_->Choosers();
  // A null timer source is passed on as null, since the wrapper would dereference it.
  services.Timers = timers != nullptr ? &timers_ : nullptr;
  form_ = std::make_unique<TfmPictavo>(graphics, std::move(services));
  window_->Attach(*form_);
}

ListedBoard::~ListedBoard() {
  // The explicit resets matter: by member order the form would be destroyed before the window
  // attached to it.
  form_->FormDestroy();
  window_.reset();
  form_.reset();
}

std::unique_ptr<platform::Timer> ListedBoard::SyncingTimers::CreateTimer(std::uint32_t milliseconds,
                                                                         std::function<void()> onTimer) {
  return timers_->CreateTimer(milliseconds, [this, onTimer = std::move(onTimer)] {
    onTimer();
    board_.Sync();
  });
}

std::uint32_t ListedBoard::SyncingTimers::TickCount() {
  return timers_->TickCount();
}

ListedBoard* BoardList::Find(std::u16string_view key) {
  for (const auto& board : boards)
    if (board->Form().BoardKey == key) return board.get();
  return nullptr;
}

ListedBoard* BoardList::FindByChatWindow(platform::WindowHandle chatWindow) {
  // No window is nobody's chat view, though boards that are not docked hold it.
  if (chatWindow == 0) return nullptr;
  for (const auto& board : boards)
    if (board->Form().ChatWindow == chatWindow) return board.get();
  return nullptr;
}

std::unique_ptr<ListedBoard> BoardList::Remove(ListedBoard& board) {
  auto it = std::find_if(boards.begin(), boards.end(), [&](const auto& b) { return b.get() == &board; });
  if (it == boards.end()) return nullptr;
  std::unique_ptr<ListedBoard> removed = std::move(*it);
  boards.erase(it);
  return removed;
}

void ClosingBoards::Release(std::unique_ptr<ListedBoard> board, std::function<void()> afterFree) {
  if (!board) return;
  BoardWindow& window = board->Window();
  if (!window.Busy()) {
    // afterFree is not run on this path; the board is already gone when Release returns.
    board.reset();
    return;
  }
  TfmPictavo& form = board->Form();
  form.FormClose();
  form.Poster = {};
  form.SetVisible(false);
  board->Sync();
  ListedBoard* kept = board.get();
  boards_.push_back(std::move(board));
  window.ReleaseWhenIdle([this, kept, afterFree = std::move(afterFree)] {
    // The pointer is only compared here, so a board FreeAll has already taken is simply not found.
    auto it = std::find_if(boards_.begin(), boards_.end(), [&](const auto& b) { return b.get() == kept; });
    if (it == boards_.end()) return;
    std::unique_ptr<ListedBoard> freed = std::move(*it);
    boards_.erase(it);
    freed.reset();
    if (afterFree) afterFree();
  });
}

void ClosingBoards::FreeAll() {
  while (!boards_.empty()) {
    // The board leaves the vector before it is destroyed, so code its destruction triggers sees a
    // consistent list.
    std::unique_ptr<ListedBoard> board = std::move(boards_.back());
    boards_.pop_back();
    board.reset();
  }
}
