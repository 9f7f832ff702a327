// The chat over IRC: Winsock carries bytes, the portable codec (tools/chat) reads and
// builds the lines and frames long messages. The plug-in's channel "pictavo" is the IRC
// channel "#pictavo"; a PRIVMSG to the own nick is a private message.
#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <deque>
#include <map>

#include "ChatClient.h"
#include "ChatTransport.h"
#include "HostLog.h"
#include "Text.h"
#include "chat/Framing.h"
#include "chat/IrcLine.h"

namespace {

constexpr UINT kSocketMessage = WM_APP + 77;
// An incomplete framed message that gets no part for this long is given up; one that is
// not whole this long after its first part no longer holds back the messages after it.
constexpr std::uint64_t kPartTimeoutMs = 60000;
constexpr std::uint64_t kHoldMs = 20000;

std::string IrcChannel(const std::wstring& channel) {
  return "#" + ToUtf8(channel);
}

class IrcTransport : public ChatTransport {
 public:
  explicit IrcTransport(ChatClient& client) : client_(client) {}
  ~IrcTransport() override {
    if (socket_ != INVALID_SOCKET) {
      Send("QUIT", {"bye"});
      Flush();
      closesocket(socket_);
    }
    if (window_) DestroyWindow(window_);
    WSACleanup();
  }

  bool Connect(const std::string& host, int port, std::string& error) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
      error = "WSAStartup failed";
      return false;
    }
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(u_short(port));
    // Only addresses written as numbers: nothing is looked up.
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
      error = "not an IPv4 address: " + host;
      return false;
    }
    if (socket_ == INVALID_SOCKET ||
        connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR) {
      error = "cannot connect to " + host + ":" + std::to_string(port) + " (error " +
              std::to_string(WSAGetLastError()) + ")";
      return false;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TestHostChatSocket";
    RegisterClassW(&wc);
    window_ = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Readiness comes as a window message, so a waiting message loop wakes for it.
    WSAAsyncSelect(socket_, window_, kSocketMessage, FD_READ | FD_WRITE | FD_CLOSE);
    Log().Add("chat: connected to " + host + ":" + std::to_string(port));
    return true;
  }

  bool Remote() const override { return true; }

  void SignIn(const std::wstring& name, ChatSink&) override {
    nick_ = ToUtf8(name);
    // The own channel posts come back from the server in the order it relays them.
    Send("CAP", {"REQ", "echo-message"});
    Send("NICK", {nick_});
    Send("USER", {nick_, "0", "*", "Pictavo host stand-in"});
  }
  void Join(const std::wstring& channel, ChatSink&) override { Send("JOIN", {IrcChannel(channel)}); }
  void Part(const std::wstring& channel, ChatSink&) override { Send("PART", {IrcChannel(channel)}); }

  void PostToChannel(const std::wstring&, const std::wstring& channel, const std::wstring& text) override {
    Post(IrcChannel(channel), text);
  }
  void PostPrivate(const std::wstring& own, const std::wstring& user, const std::wstring& text) override {
    // The server echoes private posts too; the host shows them in the conversation now.
    client_.AddLine(L"&" + user, L"<" + own + L"> " + text);
    Post(ToUtf8(user), text);
  }

  void Poll(ChatSink& sink) override {
    Receive();
    while (auto line = reader_.Next()) Handle(*line, sink);
    reassembler_.Expire(GetTickCount64(), kPartTimeoutMs);
    reassembler_.Release(GetTickCount64(), kHoldMs);
    while (auto m = reassembler_.Next()) Deliver(*m, sink);
    for (auto& note : reassembler_.TakeNotes()) Log().Add("chat: " + note);
    Flush();
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == kSocketMessage) {
      auto* self = reinterpret_cast<IrcTransport*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (self) {
        if (WSAGETSELECTEVENT(lp) == FD_CLOSE) self->closed_ = true;
        // Bytes are read here so that the socket is drained; lines are handled in Poll.
        self->Receive();
        self->Flush();
      }
      return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
  }

  void Receive() {
    if (socket_ == INVALID_SOCKET) return;
    char buffer[16384];
    for (;;) {
      const int n = recv(socket_, buffer, sizeof buffer, 0);
      if (n > 0) {
        reader_.Feed(std::string_view(buffer, size_t(n)));
        continue;
      }
      if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) {
        if (!closed_) Log().Error("chat: the server closed the connection");
        closed_ = true;
      }
      return;
    }
  }

  void Send(const std::string& command, const std::vector<std::string>& params) {
    const std::optional<std::string> line = chat::BuildIrcLine(command, params);
    if (!line) {
      Log().Error("chat: cannot build a " + command + " line");
      return;
    }
    output_ += *line;
    Flush();
  }

  void Flush() {
    while (!output_.empty() && socket_ != INVALID_SOCKET && !closed_) {
      const int n = send(socket_, output_.data(), int(output_.size()), 0);
      if (n <= 0) return;  // WSAEWOULDBLOCK: FD_WRITE comes when there is room again
      output_.erase(0, size_t(n));
    }
  }

  void Post(const std::string& target, const std::wstring& text) {
    const std::vector<std::string> parts =
        chat::FrameMessage(ToUtf8(text), nextId_++, chat::PrivmsgTextBudget(nick_, target));
    if (parts.empty()) {
      Log().Error("chat: not sent to " + target + ": the text holds a line break or NUL, or is too long");
      return;
    }
    for (const std::string& part : parts) Send("PRIVMSG", {target, part});
    if (parts.size() > 1) Log().Add("chat: sent " + std::to_string(parts.size()) + " lines to " + target);
  }

  void Handle(const std::string& raw, ChatSink& sink) {
    const std::optional<chat::IrcMessage> m = chat::ParseIrcLine(raw);
    if (!m) return;
    const std::string& cmd = m->Command;
    const std::string from = m->Nick();
    const bool self = chat::SameIrcName(from, nick_);
    if (cmd == "PING") {
      Send("PONG", {m->Param(0)});
    } else if (cmd == "CAP") {
      if (m->Param(1) == "NAK") Log().Error("chat: the server refused echo-message");
      Send("CAP", {"END"});
    } else if (cmd == "001") {
      nick_ = m->Param(0);
      Log().Add("chat: signed in as " + nick_);
      sink.SignedIn(FromUtf8(nick_));
    } else if (cmd == "433" || cmd == "432") {
      Log().Error("chat: nick " + m->Param(1) + " refused: " + m->Param(2));
    } else if (cmd == "JOIN" || cmd == "PART") {
      const std::string& channel = m->Param(0);
      if (channel.size() < 2 || channel[0] != '#') return;
      const std::wstring name = FromUtf8(channel.substr(1));
      if (self)
        cmd == "JOIN" ? sink.Joined(name) : sink.Parted(name);
      else
        Log().Add("chat: " + from + (cmd == "JOIN" ? " is in " : " left ") + channel.substr(1));
      if (!self && cmd == "PART") reassembler_.Forget(from);
    } else if (cmd == "353") {
      // NAMES on joining: who is in the channel already, each logged as a later join is.
      const std::string& channel = m->Param(2);
      std::string names = m->Param(3);
      for (size_t at = 0; at < names.size();) {
        size_t end = names.find(' ', at);
        std::string nick = names.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? names.size() : end + 1;
        while (!nick.empty() && std::string_view("@+%&~").find(nick[0]) != std::string_view::npos) nick.erase(0, 1);
        if (!nick.empty() && !chat::SameIrcName(nick, nick_) && channel.size() > 1)
          Log().Add("chat: " + nick + " is in " + channel.substr(1));
      }
    } else if (cmd == "QUIT") {
      Log().Add("chat: " + from + " quit");
      reassembler_.Forget(from);
    } else if (cmd == "PRIVMSG") {
      const std::string& target = m->Param(0);
      const std::string& text = m->Param(1);
      if (chat::CtcpOf(text)) {
        Log().Add("chat: CTCP " + chat::CtcpOf(text)->Command + " from " + from + " ignored");
        return;
      }
      addresses_[from] = m->UserHost();
      reassembler_.Feed(from, target, text, GetTickCount64());
    } else if (cmd == "ERROR") {
      Log().Error("chat: server error: " + m->Param(0));
    }
  }

  void Deliver(const chat::Reassembler::Message& m, ChatSink& sink) {
    const std::wstring sender = FromUtf8(m.From), text = FromUtf8(m.Text);
    if (!m.To.empty() && m.To[0] == '#') {
      const std::wstring channel = FromUtf8(m.To.substr(1));
      sink.ChannelMessage(sender, channel, text,
                          "sender=" + Quote(sender) + " channel=" + Quote(channel) + " kind=0 text=" + Quote(text),
                          true);
    } else if (!chat::SameIrcName(m.From, nick_)) {
      // The own private posts come back too; the host showed them when they were sent.
      sink.PrivateMessage(sender, FromUtf8(addresses_[m.From]), text);
    }
  }

  ChatClient& client_;
  SOCKET socket_ = INVALID_SOCKET;
  HWND window_ = nullptr;
  bool closed_ = false;
  std::string nick_;
  std::string output_;
  unsigned nextId_ = 1;
  chat::IrcLineReader reader_;
  chat::Reassembler reassembler_;
  std::map<std::string, std::string> addresses_;  // user@host of each nick, as last seen
};

}  // namespace

std::unique_ptr<ChatTransport> MakeIrcTransport(ChatClient& client, const std::string& host, int port,
                                                std::string& error) {
  auto transport = std::make_unique<IrcTransport>(client);
  if (!transport->Connect(host, port, error)) return nullptr;
  return transport;
}
