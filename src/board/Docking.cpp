// Docking of the board into the host panel: the board on top, the chat text below it, and
// the splitter along the board's bottom edge that moves the border between them.
#include <algorithm>
#include <cstdint>

#include "board/Pictavo.h"
#include "engine/Guarded.h"

namespace {

// Heights are worked out wide: a stored chat height may be any 32-bit value.
std::int32_t Clamped(std::int64_t v, std::int64_t low, std::int64_t high) {
  return static_cast<std::int32_t>(std::min(std::max(v, low), high));
}

}  // namespace

void TfmPictavo::SetFormBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  const bool resized = width != Width || height != Height;
  Left = left;
  Top = top;
  Width = width;
  Height = height;
  if (!resized) return;
  FormResize();
  AlignControls();
}

void TfmPictavo::FormResize() {
  const bool bars = Height >= sPColors.Height + sPTools.Height + sSplitter.Height;
  sPTools.Visible = bars;
  sPColors.Visible = bars;
}

void TfmPictavo::MoveChatWindow(std::int32_t top, std::int32_t width, std::int32_t height) {
  if (ChatWindow == 0 || services_.HostWindows == nullptr) return;
  services_.HostWindows->MoveWindow(ChatWindow, {0, top, width, top + std::max(height, 0)}, true);
}

void TfmPictavo::FitToHostPanel() {
  if (Splitting || !Visible) return;
  std::int32_t width = 0, height = 0;
  if (GetHostPanelSize) GetHostPanelSize(width, height);
  // A negative stored chat height counts as 0: the board never reaches below the panel.
  const std::int32_t boardHeight = Clamped(std::int64_t(height) - std::max(ChatWindowHeight, 0), sSplitter.Height,
                                           std::max(height, sSplitter.Height));
  SetFormBounds(0, 0, width, boardHeight);
  MoveChatWindow(boardHeight, width, height - boardHeight);
}

void TfmPictavo::sSplitterMouseDown(std::int32_t cursorScreenY) {
  Guarded(u"TfmPictavo.sSplitterMouseDown()", [&] {
    SplitStartY = cursorScreenY;
    SplitStartHeight = Height;
    std::int32_t width = 0, height = 0;
    if (GetHostPanelSize) GetHostPanelSize(width, height);
    SplitMaxHeight = height;
    SetFormBounds(Left, Top, width, Height);
    Splitting = true;
  });
}

void TfmPictavo::sSplitterMouseMove(std::int32_t cursorScreenY) {
  if (!Splitting) return;
  try {
    std::int64_t v = std::int64_t(cursorScreenY) + SplitStartHeight - SplitStartY;
    v = std::max<std::int64_t>(v, sSplitter.Height);
    v = std::min<std::int64_t>(v, SplitMaxHeight);
    if (v == Height) return;
    SetFormBounds(Left, Top, Width, static_cast<std::int32_t>(v));
    ChatWindowHeight = SplitMaxHeight - Height;
    MoveChatWindow(Height, Width, ChatWindowHeight);
  } catch (...) {
    // A move that fails is skipped; the next one catches up.
  }
}

void TfmPictavo::sSplitterMouseUp() {
  Splitting = false;
}

void TfmPictavo::sSplitterDblClick() {
  // The drag ends first: the layout that follows the chat view's new size must not be
  // held back by it.
  Splitting = false;
  Guarded(u"TfmPictavo.sSplitterDblClick()", [&] {
    // 3000: the board collapses to its splitter in any panel lower than that; 0: the
    // board takes the whole panel.
    ChatWindowHeight = sSplitter.Height < Height ? 3000 : 0;
    MoveChatWindow(Height, Width, ChatWindowHeight);
    // The chat view's size notification lays both out again; laying out here as well
    // covers a board without a chat view.
    FitToHostPanel();
  });
}
