// Script commands that play the chat: sign-in, tabs, messages, the host's windows and
// its answers to queries.
#include <windows.h>

#include <cstdio>
#include <string>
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

// Leaves a channel: event 31 and the tab closes; over a server, once it has confirmed.
void Script::Leave(const std::wstring& channel) {
  transport_.Part(channel, *this);
  if (transport_.Remote() && !WaitUntil([&] { return client_.Find(channel) == nullptr; }, kChatTimeoutMs))
    throw ScriptError("part: the server did not confirm leaving " + ToUtf8(channel));
}

void Script::DefineChatCommands() {
  auto& c = commands_;
  c["state"] = [this](Args& a) { Notify(3, PluginLink::OneInt(a.Int(1)), "state=" + a.Word(1)); };
  // sign-in NAME: the own name (query 12), events 3 (state 2) and 7; over a server, once
  // it has welcomed the nick.
  c["sign-in"] = [this](Args& a) {
    std::wstring name = a.Text(1);
    transport_.SignIn(name, *this);
    if (transport_.Remote() && !WaitUntil([&] { return !link_.ownName.empty(); }, kChatTimeoutMs))
      throw ScriptError("sign-in: the server did not welcome " + a.Word(1));
  };
  // join CHANNEL [background]: the host opens the channel's tab and shows it; over a
  // server, once it has confirmed the join.
  c["join"] = [this](Args& a) {
    std::wstring channel = a.Text(1);
    if (a.Has(2, "background")) backgroundJoins_.push_back(channel);
    transport_.Join(channel, *this);
    if (transport_.Remote() && !WaitUntil([&] { return client_.Find(channel) != nullptr; }, kChatTimeoutMs))
      throw ScriptError("join: the server did not confirm the join of " + a.Word(1));
  };
  c["part"] = [this](Args& a) { Leave(a.Text(1)); };
  // channel-msg CHANNEL SENDER TEXT [kind N]
  c["channel-msg"] = [this](Args& a) {
    std::wstring channel = a.Text(1), sender = a.Text(2), text = a.Text(3);
    int32_t kind = a.Has(4, "kind") ? a.Int(5) : 0;
    if (client_.Find(channel)) client_.AddLine(channel, L"<" + sender + L"> " + text);
    Notify(5, PluginLink::ChannelMessage(sender, channel, kind, text),
           "sender=" + Quote(sender) + " channel=" + Quote(channel) + " kind=" + std::to_string(kind) +
               " text=" + Quote(text));
  };
  // channel-msgs CHANNEL SENDER FILE [each]: every line of FILE (UTF-8) as event 5 from
  // SENDER, back to back as a host does with a burst its connection brought in one read
  // (with "each": the message loop runs after every message, as when they trickle in),
  // then the loop until the board has painted. Logs how long it all took. The lines are
  // not added to the chat view.
  c["channel-msgs"] = [this](Args& a) {
    std::wstring channel = a.Text(1), sender = a.Text(2);
    std::string bytes;
    if (!ReadBinaryFile(a.Path(3), bytes)) throw ScriptError("channel-msgs: cannot read " + a.Word(3));
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    const std::wstring text = FromUtf8(bytes);
    const bool each = a.Has(4, "each");
    std::vector<std::wstring> lines;
    for (size_t from = 0; from < text.size();) {
      size_t end = text.find(L'\n', from);
      if (end == std::wstring::npos) end = text.size();
      std::wstring line = text.substr(from, end - from);
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      if (!line.empty()) lines.push_back(std::move(line));
      from = end + 1;
    }
    // The wall time, and the stand-in's own processor time (the plug-in's work and the
    // system's on its behalf in this process; the display server's is not counted).
    auto cpuMs = [] {
      FILETIME created, exited, kernel, user;
      GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
      auto ms = [](const FILETIME& t) { return double(ULONGLONG(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e4; };
      return ms(kernel) + ms(user);
    };
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    const double cpuStart = cpuMs();
    QueryPerformanceCounter(&start);
    for (const std::wstring& line : lines) {
      if (running_ && link_.Loaded()) link_.DeliverUnlogged(5, PluginLink::ChannelMessage(sender, channel, 0, line));
      if (each) Pump();
    }
    PumpFor(kSettleMs);
    RedrawWindow(client_.Main(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    QueryPerformanceCounter(&end);
    const double ms = double(end.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
    const double cpu = cpuMs() - cpuStart;
    const double n = lines.empty() ? 1.0 : double(lines.size());
    char note[200];
    snprintf(note, sizeof note, "fed %u messages in %.0f ms: %.0f us each (processor %.0f ms: %.0f us each)%s",
             unsigned(lines.size()), ms, ms * 1000.0 / n, cpu, cpu * 1000.0 / n,
             each ? ", the loop run after each" : "");
    Log().Add(note);
  };
  // hold-echoes on|off: the own posts' echoes wait (a slow server), or come with the next
  // turn of the message loop.
  c["hold-echoes"] = [this](Args& a) {
    if (!transport_.HoldEchoes(a.Has(1, "on"))) throw ScriptError("hold-echoes: this transport cannot hold echoes");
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
    if (key.empty() || key[0] != L'&') {
      Leave(key);
      return;
    }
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
}
