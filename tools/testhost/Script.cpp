#include "Script.h"

#include <windows.h>

#include <set>
#include <stdexcept>

#include "ChatClient.h"
#include "Dialogs.h"
#include "FloatControl.h"
#include "HostBuffer.h"
#include "HostLog.h"
#include "HostMenu.h"
#include "PluginLink.h"
#include "StackCall.h"
#include "Text.h"

namespace {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Expand(const std::string& name, const std::map<std::string, std::string>& variables) {
  auto it = variables.find(name);
  if (it == variables.end()) throw ScriptError("unknown variable ${" + name + "}");
  return it->second;
}

std::vector<std::string> Tokenize(const std::string& line, const std::map<std::string, std::string>& variables) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size() || line[i] == '#') return words;
    std::string word;
    char quote = 0;
    for (; i < line.size() && (quote || (line[i] != ' ' && line[i] != '\t')); ++i) {
      char c = line[i];
      if (c == '$' && i + 1 < line.size() && line[i + 1] == '{') {
        size_t end = line.find('}', i);
        if (end == std::string::npos) throw ScriptError("unterminated ${");
        word += Expand(line.substr(i + 2, end - i - 2), variables);
        i = end;
      } else if (quote && c == quote) {
        quote = 0;
      } else if (!quote && (c == '"' || c == '\'')) {
        quote = c;
      } else if (quote == '"' && c == '\\' && i + 1 < line.size()) {
        char e = line[++i];
        if (e == 'n')
          word += '\n';
        else if (e == 'r')
          word += '\r';
        else if (e == 't')
          word += '\t';
        else if (e == 'x' && i + 2 < line.size()) {
          std::vector<uint8_t> byte;
          if (!ParseHex(line.substr(i + 1, 2), byte)) throw ScriptError("bad \\x escape");
          word += char(byte[0]);
          i += 2;
        } else
          word += e;
      } else {
        word += c;
      }
    }
    if (quote) throw ScriptError("unterminated quote");
    words.push_back(word);
  }
}

}  // namespace

struct Script::Args {
  std::vector<std::string> words;  // words[0] is the command
  size_t Count() const { return words.size() - 1; }
  const std::string& Word(size_t i) const {
    if (i >= words.size()) throw ScriptError(words[0] + ": missing argument " + std::to_string(i));
    return words[i];
  }
  int32_t Int(size_t i) const {
    int32_t v = 0;
    if (!ParseInt(Word(i), v)) throw ScriptError(words[0] + ": not a number: " + Word(i));
    return v;
  }
  std::wstring Text(size_t i) const { return FromUtf8(Word(i)); }
  std::wstring Path(size_t i) const { return WindowsPath(Text(i)); }
  bool Has(size_t i, const char* word) const { return i < words.size() && words[i] == word; }
  void AtMost(size_t n) const {
    if (Count() > n) throw ScriptError(words[0] + ": too many arguments");
  }
};

Script::Script(ChatClient& client, PluginLink& link, DialogAnswerer& dialogs)
    : client_(client), link_(link), dialogs_(dialogs) {
  Define();
  client_.onTabClicked = [this](const std::wstring& key) {
    std::wstring before = client_.ActiveKey();
    client_.Activate(key);
    Switched(before);
  };
  client_.onCommand = [](int command) { Log().Add("host-command " + std::to_string(command)); };
}

void Script::Load(const std::string& text) {
  lines_ = Split(text);
}

std::vector<Script::Line> Script::Split(const std::string& text) {
  std::vector<Line> lines;
  size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  for (int number = 1; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back({number, line});
    start = end + 1;
  }
  return lines;
}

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
    if (!running_) return;
    link_.FlushEchoes();
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) return;
  }
}

void Script::PumpFor(unsigned ms) {
  DWORD start = GetTickCount();
  for (DWORD passed = 0; passed < ms; passed = GetTickCount() - start) {
    Pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - passed, QS_ALLINPUT);
  }
  Pump();
}

void Script::Notify(int event, const std::vector<uint8_t>& bytes, const std::string& description) {
  if (running_) link_.Deliver(event, bytes, description);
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

bool Script::RunLines(const std::vector<Line>& lines) {
  for (auto& line : lines) {
    lineNumber_ = line.number;
    try {
      Args args{Tokenize(line.text, variables)};
      if (args.words.empty()) continue;
      auto it = commands_.find(args.words[0]);
      if (it == commands_.end()) throw ScriptError("unknown command " + args.words[0]);
      static const std::set<std::string> callsExports = {"start",      "stop",     "unload", "show-options",
                                                         "show-about", "get-data", "event",  "raw-event"};
      if (callsExports.count(args.words[0]) && !link_.Loaded()) throw ScriptError("no plug-in loaded");
      if (args.words[0] == "include") {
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
  if (!(path.size() > 1 && (path[0] == '/' || path[1] == ':'))) path = variables.at("SCRIPT_DIR") + "/" + name;
  FILE* f = _wfopen(WindowsPath(FromUtf8(path)).c_str(), L"rb");
  if (!f) throw ScriptError("include: cannot read " + name);
  std::string text;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  fclose(f);
  std::vector<Line> lines = Split(text);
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
    running_ = stopPending_ = false;
    link_.Stop();
  }
}

void Script::Define() {
  auto& c = commands_;

  // The plug-in's exports.
  c["start"] = [this](Args& a) {
    a.AtMost(1);
    int32_t result = link_.Start();
    stopPending_ = true;
    running_ = result == 1;
    if (a.Count()) Expect(result == a.Int(1), "PluginStart returned " + std::to_string(result));
  };
  c["stop"] = [this](Args& a) {
    running_ = stopPending_ = false;
    link_.Stop();
  };
  c["unload"] = [this](Args&) { link_.Unload(); };
  // load: the same DLL again after an unload, as a host does when the plug-in is
  // switched off and on.
  c["load"] = [this](Args&) {
    if (link_.Loaded()) throw ScriptError("load: the plug-in is loaded");
    std::string error;
    if (!link_.Load(WindowsPath(FromUtf8(variables.at("PLUGIN"))), error)) throw ScriptError("load: " + error);
    Log().Add("loaded again");
  };
  c["show-options"] = [this](Args&) { link_.ShowOptions(); };
  c["show-about"] = [this](Args&) { link_.ShowAbout(); };
  // get-data CODE SIZE RESULT [int N | string TEXT | untouched]: the buffer starts
  // filled with 0xCC; nothing may be written past SIZE.
  c["get-data"] = [this](Args& a) {
    int32_t code = a.Int(1), size = a.Int(2), expected = a.Int(3);
    constexpr size_t kGuard = 64;
    std::vector<uint8_t> buffer(size_t(size > 0 ? size : 0) + kGuard, 0xCC);
    int32_t result = link_.GetData(code, size > 0 ? buffer.data() : nullptr, size);
    Log().Add("get-data " + std::to_string(code) + " " + std::to_string(size) + " -> " + std::to_string(result) + " " +
              Hex(buffer.data(), size_t(size > 0 ? size : 0)));
    Expect(result == expected, "PluginGetData(" + std::to_string(code) + ") returned " + std::to_string(result));
    bool guard = true;
    for (size_t i = size_t(size > 0 ? size : 0); i < buffer.size(); ++i) guard &= buffer[i] == 0xCC;
    Expect(guard, "PluginGetData wrote past the buffer");
    if (a.Has(4, "int")) {
      BufferReader in(buffer.data(), size);
      int32_t v = 0;
      Expect(in.Int(v) && v == a.Int(5), "reply is not the int " + a.Word(5));
    } else if (a.Has(4, "string")) {
      BufferReader in(buffer.data(), size);
      std::wstring s;
      Expect(in.Str(s) && s == a.Text(5), "reply is not the string " + Quote(a.Text(5)));
    } else if (a.Has(4, "untouched")) {
      bool untouched = true;
      for (uint8_t b : buffer) untouched &= b == 0xCC;
      Expect(untouched, "PluginGetData wrote into the buffer");
    } else if (a.Count() > 3) {
      throw ScriptError("get-data: expected int, string or untouched");
    }
  };

  // Events, as the host delivers them.
  c["event"] = [this](Args& a) {  // event CODE i:N s:TEXT ...: any layout, delivered as is
    BufferWriter out;
    for (size_t i = 2; i <= a.Count(); ++i) {
      const std::string& w = a.Word(i);
      int32_t v = 0;
      if (w.rfind("s:", 0) == 0)
        out.Str(FromUtf8(w.substr(2)));
      else if (w.rfind("i:", 0) == 0 && ParseInt(w.substr(2), v))
        out.Int(v);
      else
        throw ScriptError("event: a field is i:NUMBER or s:TEXT, not " + w);
    }
    link_.Deliver(a.Int(1), out.Bytes(), "fields");
  };
  // raw-event CODE [HEX [size N]]: N (at most the bytes given, or negative) as the size.
  c["raw-event"] = [this](Args& a) {
    a.AtMost(4);
    std::vector<uint8_t> bytes;
    if (a.Count() >= 2 && !ParseHex(a.Word(2), bytes)) throw ScriptError("raw-event: bad hex");
    int32_t size = a.Has(3, "size") ? a.Int(4) : int32_t(bytes.size());
    if (size > int32_t(bytes.size())) throw ScriptError("raw-event: size past the bytes given");
    link_.Deliver(a.Int(1), bytes, size, "raw " + Hex(bytes.data(), bytes.size()) + " size " + std::to_string(size));
  };
  c["state"] = [this](Args& a) { Notify(3, PluginLink::OneInt(a.Int(1)), "state=" + a.Word(1)); };
  c["sign-in"] = [this](Args& a) {
    link_.ownName = a.Text(1);
    client_.SetOwnName(link_.ownName);
    Notify(3, PluginLink::OneInt(2), "state=2");
    Notify(7, PluginLink::OwnName(link_.ownName), "name=" + Quote(link_.ownName));
  };
  // join CHANNEL [background]: the host opens the channel's tab and shows it.
  c["join"] = [this](Args& a) {
    std::wstring channel = a.Text(1), before = client_.ActiveKey();
    client_.Open(channel);
    if (!a.Has(2, "background")) client_.Activate(channel);
    Switched(before);
    Notify(30, PluginLink::OneString(channel), "channel=" + Quote(channel));
  };
  c["part"] = [this](Args& a) {
    std::wstring channel = a.Text(1), before = client_.ActiveKey();
    Notify(31, PluginLink::OneString(channel), "channel=" + Quote(channel));
    client_.Close(channel);
    Switched(before);
  };
  // channel-msg CHANNEL SENDER TEXT [kind N]
  c["channel-msg"] = [this](Args& a) {
    std::wstring channel = a.Text(1), sender = a.Text(2), text = a.Text(3);
    int32_t kind = a.Has(4, "kind") ? a.Int(5) : 0;
    if (client_.Find(channel)) client_.AddLine(channel, L"<" + sender + L"> " + text);
    Notify(5, PluginLink::ChannelMessage(sender, channel, kind, text),
           "sender=" + Quote(sender) + " channel=" + Quote(channel) + " kind=" + std::to_string(kind) +
               " text=" + Quote(text));
  };
  // private-msg SENDER ADDRESS TEXT [kind N]: the conversation's tab opens in the background.
  c["private-msg"] = [this](Args& a) {
    std::wstring sender = a.Text(1), address = a.Text(2), text = a.Text(3);
    int32_t kind = a.Has(4, "kind") ? a.Int(5) : 0;
    client_.AddLine(L"&" + sender, L"<" + sender + L"> " + text);
    Notify(10, PluginLink::PrivateMessage(sender, address, kind, text),
           "sender=" + Quote(sender) + " address=" + Quote(address) + " kind=" + std::to_string(kind) +
               " text=" + Quote(text));
  };
  c["open-private"] = [this](Args& a) {
    std::wstring key = L"&" + a.Text(1), before = client_.ActiveKey();
    client_.Open(key);
    client_.Activate(key);
    Switched(before);
  };
  c["switch-tab"] = [this](Args& a) {
    std::wstring key = a.Text(1), before = client_.ActiveKey();
    if (!client_.Find(key)) throw ScriptError("switch-tab: no tab " + a.Word(1));
    client_.Activate(key);
    Switched(before);
  };
  // Closing a channel's tab leaves the channel; a private tab's view is destroyed.
  c["close-tab"] = [this](Args& a) {
    std::wstring key = a.Text(1), before = client_.ActiveKey();
    if (!client_.Find(key)) throw ScriptError("close-tab: no tab " + a.Word(1));
    if (key.empty() || key[0] != L'&') Notify(31, PluginLink::OneString(key), "channel=" + Quote(key));
    client_.Close(key);
    Switched(before);
  };

  // The host's windows.
  c["resize"] = [this](Args& a) { client_.Resize(a.Int(1), a.Int(2)); };
  // log-windows: the panel's children with their place, for expect-log.
  c["log-windows"] = [this](Args&) {
    RECT r{};
    GetClientRect(client_.Panel(), &r);
    Log().Add("panel " + std::to_string(r.right) + " " + std::to_string(r.bottom));
    for (auto& line : client_.DescribePanel()) Log().Add(line);
  };
  // User input through the system, as from the real mouse and keyboard (the cursor moves
  // with it): mouse down|up|move X Y [right], click X Y [right], dblclick X Y, in the main
  // window's client coordinates; key VK (a virtual-key code); type TEXT.
  auto mouse = [this](Args& a, const std::string& action, size_t at) {
    POINT p{a.Int(at), a.Int(at + 1)};
    ClientToScreen(client_.Main(), &p);
    SetCursorPos(p.x, p.y);
    bool right = a.Has(at + 2, "right");
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = action == "move"   ? MOUSEEVENTF_MOVE
                    : action == "down" ? (right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN)
                    : action == "up"   ? (right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)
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
  c["key"] = [](Args& a) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = WORD(a.Int(1));
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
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
  // menu pick COMMAND | menu cancel, then optionally: first COMMAND, screenshot PATH
  c["menu"] = [this](Args& a) {
    int pick = a.Has(1, "pick") ? a.Int(2) : 0;
    if (!pick && !a.Has(1, "cancel")) throw ScriptError("menu: pick COMMAND or cancel");
    int first = 29;
    std::wstring shot;
    for (size_t i = pick ? 3 : 2; i <= a.Count(); i += 2) {
      if (a.Has(i, "first"))
        first = a.Int(i + 1);
      else if (a.Has(i, "screenshot"))
        shot = a.Path(i + 1);
      else
        throw ScriptError("menu: unknown option " + a.Word(i));
    }
    if (!client_.Main()) throw ScriptError("menu: the host has no main window");
    ShowHostMenu(client_.Main(), first, pick, shot);
  };
  // screenshot PATH [screen]: the main window's client area, or the whole screen.
  c["screenshot"] = [this](Args& a) {
    std::wstring path = a.Path(1);
    HWND window = a.Has(2, "screen") ? nullptr : client_.Main();
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!Capture(window, lastShot_)) throw ScriptError("screenshot: capture failed");
    if (!SaveImage(path, lastShot_)) throw ScriptError("screenshot: cannot write " + a.Word(1));
    Log().Add("screenshot " + a.Word(1) + " " + std::to_string(lastShot_.width) + "x" +
              std::to_string(lastShot_.height));
    shots_[a.Word(1)] = lastShot_;
  };
  // expect-same-image PATH: the last screenshot equals the one taken to PATH, pixel for pixel.
  c["expect-same-image"] = [this](Args& a) {
    auto it = shots_.find(a.Word(1));
    if (it == shots_.end()) throw ScriptError("expect-same-image: no screenshot " + a.Word(1) + " in this run");
    const Image& other = it->second;
    if (other.width != lastShot_.width || other.height != lastShot_.height) {
      Expect(false, "the screenshots differ in size");
      return;
    }
    for (int y = 0; y < other.height; ++y)
      for (int x = 0; x < other.width; ++x)
        if (other.At(x, y) != lastShot_.At(x, y)) {
          char text[64];
          snprintf(text, sizeof text, "first differing pixel (%d, %d): %06X now, %06X in ", x, y,
                   unsigned(lastShot_.At(x, y)), unsigned(other.At(x, y)));
          Expect(false, text + a.Word(1));
          return;
        }
  };
  // expect-color X Y W H RRGGBB [any]: every pixel (or one) of the region in the last screenshot.
  c["expect-color"] = [this](Args& a) {
    int x = a.Int(1), y = a.Int(2), w = a.Int(3), h = a.Int(4);
    std::vector<uint8_t> rgb;
    if (!ParseHex(a.Word(5), rgb) || rgb.size() != 3) throw ScriptError("expect-color: colour is RRGGBB");
    uint32_t want = uint32_t(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > lastShot_.width || y + h > lastShot_.height)
      throw ScriptError("expect-color: region outside the last screenshot");
    bool any = a.Has(6, "any");
    int matching = 0;
    std::string first;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        if (lastShot_.At(i, j) == want)
          ++matching;
        else if (first.empty()) {
          char buf[64];
          snprintf(buf, sizeof buf, "(%d, %d) is %06X", i, j, unsigned(lastShot_.At(i, j)));
          first = buf;
        }
      }
    Expect(any ? matching > 0 : matching == w * h,
           "colour " + a.Word(5) + (any ? " nowhere in the region" : " expected, " + first));
  };

  // Dialogs and message boxes the plug-in will show.
  c["answer-dialog"] = [this](Args& a) { dialogs_.QueueDialogAnswer(a.Text(1)); };
  c["answer-messagebox"] = [this](Args& a) { dialogs_.QueueMessageBoxAnswer(a.Text(1)); };
  c["set-dialog-field"] = [this](Args& a) { dialogs_.QueueField(a.Text(1), a.Text(2)); };
  // query-answer CODE TEXT | none | default
  c["query-answer"] = [this](Args& a) {
    int32_t code = a.Int(1);
    if (a.Word(2) == "default")
      link_.overrides.erase(code);
    else if (a.Word(2) == "none")
      link_.overrides[code] = std::nullopt;
    else
      link_.overrides[code] = a.Text(2);
  };

  c["include"] = [](Args&) {};  // run by RunLines
  // fpu HEX: from now on the host runs with this x87 control word (SSE's exceptions
  // unmasked alike), as hosts built by other compilers or using other libraries do.
  c["fpu"] = [](Args& a) {
    std::vector<uint8_t> word;
    if (!ParseHex(a.Word(1), word) || word.size() != 2) throw ScriptError("fpu: a control word is 4 hex digits");
    HostFloatControl::Set(uint16_t(word[0] << 8 | word[1]));
    Log().Add("fpu " + a.Word(1));
  };
  c["wait"] = [this](Args& a) { PumpFor(unsigned(a.Int(1))); };
  c["echo"] = [](Args& a) { Log().Add("echo " + a.Word(1)); };
  c["mark-log"] = [](Args&) { Log().Mark(); };
  c["write-log"] = [](Args& a) {
    if (!Log().WriteTo(a.Path(1))) throw ScriptError("write-log: cannot write " + a.Word(1));
  };
  c["write-file"] = [](Args& a) {
    if (!WriteBinaryFile(a.Path(1), a.Word(2))) throw ScriptError("write-file: cannot write " + a.Word(1));
  };
  c["delete-file"] = [](Args& a) { DeleteFileW(a.Path(1).c_str()); };

  // Expectations on what the host saw since the last mark.
  c["expect-log"] = [this](Args& a) { Expect(Log().Count(a.Word(1)) > 0, "no log line with " + a.Word(1)); };
  c["expect-no-log"] = [this](Args& a) { Expect(Log().Count(a.Word(1)) == 0, "a log line with " + a.Word(1)); };
  c["expect-log-count"] = [this](Args& a) {
    int n = Log().Count(a.Word(2));
    Expect(n == a.Int(1), std::to_string(n) + " log lines with " + a.Word(2));
  };
  c["expect-messagebox"] = [this](Args& a) {
    Expect(Log().CountEndingWith("messagebox ", " text=" + Quote(a.Text(1))) > 0, "no message box " + a.Word(1));
  };
  c["expect-no-messagebox"] = [this](Args&) { Expect(Log().Count("messagebox ") == 0, "a message box was shown"); };
  c["expect-file"] = [this](Args& a) {
    Expect(GetFileAttributesW(a.Path(1).c_str()) != INVALID_FILE_ATTRIBUTES, "no file " + a.Word(1));
  };
  c["expect-no-file"] = [this](Args& a) {
    Expect(GetFileAttributesW(a.Path(1).c_str()) == INVALID_FILE_ATTRIBUTES, "a file " + a.Word(1));
  };
  // expect-file-line PATH LINE / expect-no-file-line PATH LINE: a whole line, any encoding.
  auto hasLine = [](Args& a) {
    std::wstring text;
    if (!ReadTextFile(a.Path(1), text)) return -1;
    std::wstring want = a.Text(2);
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(L'\n', start);
      if (end == std::wstring::npos) end = text.size();
      std::wstring line = text.substr(start, end - start);
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      if (line == want) return 1;
      start = end + 1;
    }
    return 0;
  };
  c["expect-file-line"] = [this, hasLine](Args& a) {
    int found = hasLine(a);
    Expect(found == 1, found < 0 ? "cannot read " + a.Word(1) : "no line " + Quote(a.Text(2)) + " in " + a.Word(1));
  };
  c["expect-no-file-line"] = [this, hasLine](Args& a) {
    Expect(hasLine(a) == 0, "a line " + Quote(a.Text(2)) + " in " + a.Word(1) + " (or it cannot be read)");
  };
}
