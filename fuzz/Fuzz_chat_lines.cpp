// What an IRC server sends: a byte stream cut into lines, each parsed, PRIVMSG texts
// reassembled from their parts. Nothing may crash, and every whole message must fit the
// reassembler's limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chat/Framing.h"
#include "chat/IrcLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  chat::IrcLineReader reader(600);
  chat::Reassembler reassembler;
  reader.Feed(std::string_view(reinterpret_cast<const char*>(data), size));
  std::uint64_t now = 0;
  while (auto line = reader.Next()) {
    const auto m = chat::ParseIrcLine(*line);
    if (!m) continue;
    if (m->Command == "PRIVMSG") reassembler.Feed(m->Nick(), m->Param(0), m->Param(1), now += 1000);
    if (m->Command == "QUIT") reassembler.Forget(m->Nick());
    if (m->Command == "PING") reassembler.Expire(now, 5000);
    (void)chat::CtcpOf(m->Param(1));
    (void)chat::BuildIrcLine(m->Command, m->Params, m->Prefix);
    while (auto whole = reassembler.Next())
      if (whole->Text.size() > chat::kMaxFramedMessage) std::abort();
  }
  return 0;
}
