#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ChatTransport.h"
#include "Screenshot.h"
#include "script/ScriptSyntax.h"

class ChatClient;
class PluginLink;
class DialogAnswerer;

// A test script: one command a line, words separated by blanks, "double quotes" with
// backslash escapes (\" \\ \n \r \t \xNN), 'single quotes' taken literally but for
// ${NAME}, which is replaced by a variable everywhere; '#' starts a comment. Expectations that fail are reported and
// the script goes on; an error in the script stops it.
class Script : public ChatSink {
 public:
  Script(ChatClient& client, PluginLink& link, DialogAnswerer& dialogs, ChatTransport& transport);

  void Load(const std::string& text);
  std::map<std::string, std::string> variables;

  // Result: 0 all passed, 1 an expectation failed or the plug-in misbehaved, 2 script error.
  int Run();
  // What a real host does when it exits: stop a started plug-in.
  void Finish();

  // The host's message loop: each message is looked at once before it is taken.
  void Pump();
  void PumpFor(unsigned ms);

  // What the chat brings (ChatSink): the host's tabs and the plug-in's events.
  void SignedIn(const std::wstring& name) override;
  void Joined(const std::wstring& channel) override;
  void Parted(const std::wstring& channel) override;
  void ChannelMessage(const std::wstring& sender, const std::wstring& channel, const std::wstring& text,
                      const std::string& description, bool showLine) override;
  void PrivateMessage(const std::wstring& sender, const std::wstring& address, const std::wstring& text) override;

 private:
  struct Args;
  using Handler = std::function<void(Args&)>;

  bool RunLines(const std::vector<ScriptLine>& lines);
  bool Include(const std::string& name);
  // The commands, by group (one file each).
  void Define();
  void DefineExportCommands();
  void DefineChatCommands();
  void DefineInputCommands();
  void DefineCheckCommands();
  void DefineControlCommands();
  void DefineTogetherCommands();
  void Leave(const std::wstring& channel);
  static constexpr unsigned kChatTimeoutMs = 15000;
  // Runs the message loop until done() holds or timeoutMs pass; whether it held.
  bool WaitUntil(const std::function<bool()>& done, unsigned timeoutMs);
  bool TakeScreenshot(Args& a, size_t at);
  static size_t ScreenshotWordsEnd(Args& a, size_t at);
  bool ShotOrFile(const std::string& path, Image& image);
  void Notify(int event, const std::vector<uint8_t>& bytes, const std::string& description);
  void Switched(const std::wstring& before);
  void Expect(bool ok, const std::string& what);
  // Commands of "after", run from a timer whatever loop runs then (a pop-up's own).
  struct Later {
    DWORD due;
    std::vector<std::string> words;
    int line;
  };
  static void CALLBACK AfterTick(HWND, UINT, UINT_PTR, DWORD);
  void RunDue();
  std::vector<Later> later_;
  bool runningLater_ = false;  // in RunDue: inside whatever message loop runs then
  // How long the screen takes to settle after an event: a plug-in may paint its windows
  // once a frame rather than at once. Screenshots and timed feeds wait that long.
  static constexpr unsigned kSettleMs = 40;

  ChatClient& client_;
  PluginLink& link_;
  DialogAnswerer& dialogs_;
  ChatTransport& transport_;
  std::vector<std::wstring> backgroundJoins_;  // joins asked for with "background"
  std::vector<ScriptLine> lines_;
  std::map<std::string, Handler> commands_;
  Image lastShot_;
  std::map<std::string, Image> shots_;  // by the path they were saved to
  int failures_ = 0;
  int lineNumber_ = 0;
  bool stopPending_ = false;  // PluginStart was called and no PluginStop after it
  bool running_ = false;      // the last PluginStart returned 1
};
