// Script commands of the user: real mouse and keyboard input, the host's menu, and the
// answers to the dialogs and message boxes the plug-in shows.
#include <windows.h>

#include <vector>

#include "ChatClient.h"
#include "Dialogs.h"
#include "FloatControl.h"
#include "HostBuffer.h"
#include "HostLog.h"
#include "HostMenu.h"
#include "PluginLink.h"
#include "ScriptArgs.h"
#include "Text.h"

void Script::DefineInputCommands() {
  auto& c = commands_;
  // User input through the system, as from the real mouse and keyboard (the cursor moves
  // with it): mouse down|up|move X Y [right|middle], click X Y [right|middle], dblclick X Y, in the main
  // window's client coordinates; key VK (a virtual-key code); type TEXT.
  auto mouse = [this](Args& a, const std::string& action, size_t at) {
    POINT p{a.Int(at), a.Int(at + 1)};
    ClientToScreen(client_.Main(), &p);
    SetCursorPos(p.x, p.y);
    const bool right = a.Has(at + 2, "right"), middle = a.Has(at + 2, "middle");
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = action == "move"   ? MOUSEEVENTF_MOVE
                    : action == "down" ? (right    ? MOUSEEVENTF_RIGHTDOWN
                                          : middle ? MOUSEEVENTF_MIDDLEDOWN
                                                   : MOUSEEVENTF_LEFTDOWN)
                    : action == "up"   ? (right    ? MOUSEEVENTF_RIGHTUP
                                          : middle ? MOUSEEVENTF_MIDDLEUP
                                                   : MOUSEEVENTF_LEFTUP)
                                       : throw ScriptError("mouse: down, up or move, not " + action);
    SendInput(1, &in, sizeof in);
    Pump();
  };
  c["mouse"] = [mouse](Args& a) { mouse(a, a.Word(1), 2); };
  c["click"] = [mouse](Args& a) {
    mouse(a, "down", 1);
    mouse(a, "up", 1);
  };
  c["dblclick"] = [mouse](Args& a) {
    for (int i = 0; i < 2; ++i) {
      mouse(a, "down", 1);
      mouse(a, "up", 1);
    }
  };
  // key VK [ctrl] [shift] [alt]: the modifiers held around the key.
  c["key"] = [](Args& a) {
    std::vector<WORD> held;
    for (size_t i = 2; i <= a.Count(); ++i) {
      if (a.Has(i, "ctrl"))
        held.push_back(VK_CONTROL);
      else if (a.Has(i, "shift"))
        held.push_back(VK_SHIFT);
      else if (a.Has(i, "alt"))
        held.push_back(VK_MENU);
      else
        throw ScriptError("key: ctrl, shift or alt, not " + a.Word(i));
    }
    std::vector<INPUT> in;
    auto press = [&](WORD vk, bool up) {
      INPUT i{};
      i.type = INPUT_KEYBOARD;
      i.ki.wVk = vk;
      i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      in.push_back(i);
    };
    for (WORD vk : held) press(vk, false);
    press(WORD(a.Int(1)), false);
    press(WORD(a.Int(1)), true);
    for (auto it = held.rbegin(); it != held.rend(); ++it) press(*it, true);
    SendInput(UINT(in.size()), in.data(), sizeof in[0]);
  };
  c["type"] = [this](Args& a) {
    for (wchar_t ch : a.Text(1)) {
      INPUT in[2]{};
      in[0].type = in[1].type = INPUT_KEYBOARD;
      in[0].ki.wScan = in[1].ki.wScan = ch;
      in[0].ki.dwFlags = KEYEVENTF_UNICODE;
      in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
      SendInput(2, in, sizeof in[0]);
      Pump();
    }
  };
  // menu pick COMMAND | menu cancel, then optionally: first COMMAND, mouse, screenshot PATH
  c["menu"] = [this](Args& a) {
    HostMenuRequest request;
    std::string shotName;
    request.pick = a.Has(1, "pick") ? a.Int(2) : 0;
    if (!request.pick && !a.Has(1, "cancel")) throw ScriptError("menu: pick COMMAND or cancel");
    for (size_t i = request.pick ? 3 : 2; i <= a.Count(); ++i) {
      if (a.Has(i, "first"))
        request.firstCommand = a.Int(++i);
      else if (a.Has(i, "screenshot"))
        shotName = a.Word(++i);
      else if (a.Has(i, "mouse"))
        request.mouse = true;
      else
        throw ScriptError("menu: unknown option " + a.Word(i));
    }
    if (!client_.Main()) throw ScriptError("menu: the host has no main window");
    if (!shotName.empty()) request.shotPath = WindowsPath(FromUtf8(shotName));
    if (ShowHostMenu(client_.Main(), request, lastShot_)) shots_[shotName] = lastShot_;
  };
  // Dialogs and message boxes the plug-in will show.
  c["answer-dialog"] = [this](Args& a) { dialogs_.QueueDialogAnswer(a.Text(1)); };
  c["answer-messagebox"] = [this](Args& a) { dialogs_.QueueMessageBoxAnswer(a.Text(1)); };
  c["set-dialog-field"] = [this](Args& a) { dialogs_.QueueField(a.Text(1), a.Text(2)); };
  c["dialog-screenshot"] = [this](Args& a) { dialogs_.QueueScreenshot(a.Path(1)); };
}
