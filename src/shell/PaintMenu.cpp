// The plug-in's item in the host's pop-up menu: when it goes in, and what picking it does.
#include "protocol/PaintMessage.h"
#include "shell/PaintMenuItem.h"
#include "shell/Plugin.h"

bool Plugin::PaintMenuWanted() {
  // The tab of a channel "&bob" has the key of the conversation with bob: its chat view
  // carries the channel's board.
  return boardList_ && !activeKey_.empty() && activeKey_.front() == u'&' && !BoardExists(activeKey_) &&
         (activeChatWindow_ == 0 || !FindBoardByChatWindow(activeChatWindow_));
}

Plugin::PaintMenuAction Plugin::PaintMenuOpening(std::int32_t firstCommand, bool carriesItem) {
  // The host keeps its menus: an item put in before stays, and is drawn while it is there.
  if (carriesItem && boardList_) {
    menuItemInserted_ = true;
    return PaintMenuWanted() ? PaintMenuAction::Enable : PaintMenuAction::Gray;
  }
  if (firstCommand != PaintMenu::HostFirstCommand || !PaintMenuWanted()) return PaintMenuAction::None;
  menuItemInserted_ = true;
  return PaintMenuAction::Insert;
}

void Plugin::PaintMenuPicked() {
  // A board for anything but a private conversation without one would post where no one
  // asked for drawings.
  if (!PaintMenuWanted()) return;
  Reporting(u"GetMessageHookProc()", [&] { OpenBoard(PrivateBoardKey(activeKey_.substr(1)), activeChatWindow_); });
}
