// The chat without a server: sign-in, joining and leaving take effect at once, and the
// own channel posts come back as channel messages of the own user after the call that
// posted them, as a server's echo would.
#include <deque>

#include "ChatClient.h"
#include "ChatTransport.h"
#include "Text.h"

namespace {

class LoopbackTransport : public ChatTransport {
 public:
  explicit LoopbackTransport(ChatClient& client) : client_(client) {}

  bool Remote() const override { return false; }
  void SignIn(const std::wstring& name, ChatSink& sink) override { sink.SignedIn(name); }
  void Join(const std::wstring& channel, ChatSink& sink) override { sink.Joined(channel); }
  void Part(const std::wstring& channel, ChatSink& sink) override { sink.Parted(channel); }

  void PostToChannel(const std::wstring& own, const std::wstring& channel, const std::wstring& text) override {
    client_.AddLine(channel, L"<" + own + L"> " + text);
    echoes_.push_back({own, channel, text});
  }
  void PostPrivate(const std::wstring& own, const std::wstring& user, const std::wstring& text) override {
    client_.AddLine(L"&" + user, L"<" + own + L"> " + text);
  }

  bool HoldEchoes(bool hold) override {
    held_ = hold;
    return true;
  }

  void Poll(ChatSink& sink) override {
    while (!held_ && !echoes_.empty()) {
      Echo echo = std::move(echoes_.front());
      echoes_.pop_front();
      sink.ChannelMessage(
          echo.sender, echo.channel, echo.text,
          "echo sender=" + Quote(echo.sender) + " channel=" + Quote(echo.channel) + " text=" + Quote(echo.text), false);
    }
  }

 private:
  struct Echo {
    std::wstring sender, channel, text;
  };
  ChatClient& client_;
  std::deque<Echo> echoes_;
  bool held_ = false;
};

}  // namespace

std::unique_ptr<ChatTransport> MakeLoopbackTransport(ChatClient& client) {
  return std::make_unique<LoopbackTransport>(client);
}
