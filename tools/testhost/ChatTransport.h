#pragma once
#include <memory>
#include <string>

class ChatClient;

// What the chat brings to the host: the host turns each into its tabs and the plug-in's
// events (3 and 7, 30, 31, 5, 10).
class ChatSink {
 public:
  virtual ~ChatSink() = default;
  virtual void SignedIn(const std::wstring& name) = 0;
  virtual void Joined(const std::wstring& channel) = 0;
  virtual void Parted(const std::wstring& channel) = 0;
  // showLine: the host has not yet put the line into the channel's tab.
  virtual void ChannelMessage(const std::wstring& sender, const std::wstring& channel, const std::wstring& text,
                              const std::string& description, bool showLine) = 0;
  virtual void PrivateMessage(const std::wstring& sender, const std::wstring& address, const std::wstring& text) = 0;
};

// How the host reaches the other participants. Channels are the plug-in's names
// ("pictavo"); users are nicks.
class ChatTransport {
 public:
  virtual ~ChatTransport() = default;
  // Whether sign-in, joining and leaving take effect later, in Poll (a server answers),
  // rather than at once.
  virtual bool Remote() const = 0;
  virtual void SignIn(const std::wstring& name, ChatSink& sink) = 0;
  virtual void Join(const std::wstring& channel, ChatSink& sink) = 0;
  virtual void Part(const std::wstring& channel, ChatSink& sink) = 0;
  // A post of the own user (the plug-in's requests 50 and 63, or a script's).
  virtual void PostToChannel(const std::wstring& own, const std::wstring& channel, const std::wstring& text) = 0;
  virtual void PostPrivate(const std::wstring& own, const std::wstring& user, const std::wstring& text) = 0;
  // Hands what arrived to the host, in order; called from the message loop, between
  // messages, never from inside a window procedure.
  virtual void Poll(ChatSink& sink) = 0;
  // Keeps the echoes of the own posts back until released, as a slow server would: false
  // when the transport cannot.
  virtual bool HoldEchoes(bool /*hold*/) { return false; }
};

// Scripts play the other participants; the own channel posts come back at once as
// channel messages of the own user.
std::unique_ptr<ChatTransport> MakeLoopbackTransport(ChatClient& client);
// IRC over Winsock to a server at host:port. Nothing when the connection fails (the
// reason goes to error).
std::unique_ptr<ChatTransport> MakeIrcTransport(ChatClient& client, const std::string& host, int port,
                                                std::string& error);
