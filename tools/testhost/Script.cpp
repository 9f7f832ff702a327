#include "Script.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "ChatClient.h"
#include "Dialogs.h"
#include "FloatControl.h"
#include "HostBuffer.h"
#include "HostLog.h"
#include "HostMenu.h"
#include "PluginLink.h"
#include "ScriptArgs.h"
#include "StackCall.h"
#include "Text.h"

Script::Script(ChatClient& client, PluginLink& link, DialogAnswerer& dialogs, ChatTransport& transport)
    : client_(client), link_(link), dialogs_(dialogs), transport_(transport) {
  Define();
  client_.onTabClicked = [this](const std::wstring& key) {
    std::wstring before = client_.ActiveKey();
    client_.Activate(key);
    Switched(before);
  };
  client_.onCommand = [](int command) { Log().Add("host-command " + std::to_string(command)); };
  // A person at the stand-in (--stay) opens the conversation's menu with a right click.
  client_.onContextMenu = [this](POINT at) {
    HostMenuRequest request;
    request.user = true;
    request.at = &at;
    Image unused;
    ShowHostMenu(client_.Main(), request, unused);
  };
}

void Script::Load(const std::string& text) {
  lines_ = SplitScriptLines(text);
}

// Ends once the queue is still empty after a poll, since polling can bring new work. Both loops
// are bounded, so messages that keep producing more cannot keep it looping.
void Script::Pump() {
  for (int round = 0; round < 100; ++round) {
    MSG msg;
    // Through StackCall, so hooks and window procedures run from the chosen stack
    // where the system passes it on.
    for (int n = 0; n < 100000 && StackCall::Call(&PeekMessageW, &msg, nullptr, 0, 0, PM_NOREMOVE); ++n) {
      if (!StackCall::Call(&PeekMessageW, &msg, nullptr, 0, 0, PM_REMOVE)) continue;
      StackCall::Call(&TranslateMessage, &msg);
      StackCall::Dispatch(&msg, link_.Module());
    }
    // What the chat brought since; the loopback's echoes of the calls just made.
    transport_.Poll(*this);
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) return;
  }
}

void Script::PumpFor(unsigned ms) {
  DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from 0xFFFFFFF0
  // to 0x10 is 32 ms. With ms 0 only the last Pump runs.
  for (DWORD passed = 0; passed < ms; passed = GetTickCount() - start) {
    Pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - passed, QS_ALLINPUT);
  }
  Pump();
}

// Drops the event unless a plug-in is loaded and its last start returned 1, so the tabs can change
// with no plug-in running.
void Script::Notify(int event, const std::vector<uint8_t>& bytes, const std::string& description) {
  if (running_ && link_.Loaded()) link_.Deliver(event, bytes, description);
}

bool Script::WaitUntil(const std::function<bool()>& done, unsigned timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    Pump();
    if (done()) return true;
    DWORD passed = GetTickCount() - start;
    if (passed >= timeoutMs) return false;
    // The wait is cut to 50 ms because Pump is what polls the transport: its news must be noticed
    // even when no window message arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(timeoutMs - passed, 50), QS_ALLINPUT);
  }
}

void Script::SignedIn(const std::wstring& name) {
  // Set before the events, so the new name is in place while the plug-in handles them; sign-in
  // also waits on it.
  link_.ownName = name;
  client_.SetOwnName(name);
  Notify(3, PluginLink::OneInt(2), "state=2");
  Notify(7, PluginLink::OwnName(name), "name=" + Quote(name));
}

// The host opens the channel's tab and shows it (unless the join was asked for in the
// background), then tells the plug-in.
void Script::Joined(const std::wstring& channel) {
  std::wstring before = client_.ActiveKey();
  client_.Open(channel);
  auto background = std::find(backgroundJoins_.begin(), backgroundJoins_.end(), channel);
  if (background == backgroundJoins_.end())
    client_.Activate(channel);
  else
    backgroundJoins_.erase(background);
  Switched(before);
  Notify(30, PluginLink::OneString(channel), "channel=" + Quote(channel));
}

void Script::Parted(const std::wstring& channel) {
  std::wstring before = client_.ActiveKey();
  // Event 31 goes out while the tab still exists; event 9 follows the close if the active tab
  // changed.
  Notify(31, PluginLink::OneString(channel), "channel=" + Quote(channel));
  client_.Close(channel);
  Switched(before);
}

void Script::ChannelMessage(const std::wstring& sender, const std::wstring& channel, const std::wstring& text,
                            const std::string& description, bool showLine) {
  if (showLine && client_.Find(channel)) client_.AddLine(channel, L"<" + sender + L"> " + text);
  Notify(5, PluginLink::ChannelMessage(sender, channel, 0, text), description);
}

// The conversation's tab opens in the background.
void Script::PrivateMessage(const std::wstring& sender, const std::wstring& address, const std::wstring& text) {
  client_.AddLine(L"&" + sender, L"<" + sender + L"> " + text);
  Notify(10, PluginLink::PrivateMessage(sender, address, 0, text),
         "sender=" + Quote(sender) + " address=" + Quote(address) + " kind=0 text=" + Quote(text));
}

// The tab on screen changed (or not): the plug-in hears of a change with event 9.
void Script::Switched(const std::wstring& before) {
  const std::wstring& now = client_.ActiveKey();
  if (now != before) Notify(9, PluginLink::OneString(now), "tab=" + Quote(now));
}

void Script::Expect(bool ok, const std::string& what) {
  if (ok) return;
  ++failures_;
  fprintf(stdout, "testhost: FAILED at line %d: %s\n", lineNumber_, what.c_str());
  fflush(stdout);
}

int Script::Run() {
  if (!RunLines(lines_)) return 2;
  if (Log().Errors()) fprintf(stdout, "testhost: %d error(s) of the plug-in seen\n", Log().Errors());
  if (failures_) fprintf(stdout, "testhost: %d expectation(s) failed\n", failures_);
  return failures_ || Log().Errors() ? 1 : 0;
}

bool Script::RunLines(const std::vector<ScriptLine>& lines) {
  for (auto& line : lines) {
    lineNumber_ = line.number;
    try {
      // Tokenized only now, so ${NAME} takes the value the variable has when the line runs.
      Args args{TokenizeScriptLine(line.text, variables)};
      if (args.words.empty()) continue;
      auto it = commands_.find(args.words[0]);
      if (it == commands_.end()) throw ScriptError("unknown command " + args.words[0]);
      static const std::set<std::string> callsExports = {"start",      "stop",     "unload", "show-options",
                                                         "show-about", "get-data", "event",  "raw-event"};
      if (callsExports.count(args.words[0]) && !link_.Loaded()) throw ScriptError("no plug-in loaded");
      if (args.words[0] == "include") {
        // The included lines have reported their own error and pumped after each command, so
        // nothing is left to do here.
        if (!Include(args.Word(1))) return false;
        continue;
      }
      it->second(args);
      Pump();
    } catch (const std::exception& e) {
      fprintf(stdout, "testhost: script error at line %d: %s\n", lineNumber_, e.what());
      fflush(stdout);
      return false;
    }
  }
  return true;
}

// include FILE: the lines of another script, here; a relative name is found beside the
// script.
bool Script::Include(const std::string& name) {
  std::string path = name;
  // "C:/t/a.txt" and "/t/a.txt" stay as they are; "a.txt" with SCRIPT_DIR "/t" becomes "/t/a.txt".
  // Without SCRIPT_DIR, at() throws and RunLines reports it.
  if (!(path.size() > 1 && (path[0] == '/' || path[1] == ':'))) path = variables.at("SCRIPT_DIR") + "/" + name;
  FILE* f = _wfopen(WindowsPath(FromUtf8(path)).c_str(), L"rb");
  if (!f) throw ScriptError("include: cannot read " + name);
  std::string text;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  fclose(f);
  std::vector<ScriptLine> lines = SplitScriptLines(text);
  // RunLines overwrites lineNumber_; the saved value names the include line in the message and is
  // put back for failures reported afterwards.
  int outer = lineNumber_;
  Log().Add("include " + name);
  bool ok = RunLines(lines);
  if (!ok) fprintf(stdout, "testhost: (in %s, included at line %d)\n", name.c_str(), outer);
  lineNumber_ = outer;
  return ok;
}

void Script::Finish() {
  if (stopPending_ && link_.Loaded()) {
    Log().Add("stopping the plug-in as the host exits");
    // Cleared before Stop, so Notify passes no event on while the plug-in shuts down and a second
    // Finish does nothing. stopPending_ decides rather than running_, since a start that did not
    // return 1 is stopped too.
    running_ = stopPending_ = false;
    link_.Stop();
  }
}

void Script::Define() {
  DefineExportCommands();
  DefineChatCommands();
  DefineInputCommands();
  DefineCheckCommands();
  DefineControlCommands();
  DefineTogetherCommands();
}
