// The relay bot's answers to the server's lines: the re-sync a board out of step asks
// for in private, to whom it goes, and the pacing of what the bot sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relay/RelayBot.h"
#include "support/BoxFontRasterizer.h"

namespace {

class RelayBotTest : public testing::Test {
 protected:
  // The default pacing: 5 lines at once, then one each 600 ms.
  RelayBotTest() {
    bot.Handle(":irc.test 001 VozevAzu :Welcome");
    bot.Handle(":VozevAzu!relay@host JOIN #pictavo");
    sent.clear();
  }

  // The PRIVMSG lines sent since the last call, as "target text".
  std::vector<std::string> Said() {
    bot.Tick();
    std::vector<std::string> lines;
    for (const auto& s : sent)
      if (s.size() == 3 && s[0] == "PRIVMSG") lines.push_back(s[1] + " " + s[2]);
    sent.clear();
    return lines;
  }
  void Wait(int ms) { now += std::chrono::milliseconds(ms); }

  BoxFontRasterizer fonts;
  TRelayOptions options;
  TRelayBot::Clock::time_point now{};
  std::vector<std::vector<std::string>> sent;
  TRelayBot bot{options, &fonts,
                TRelayBot::Io{[this](const std::string& command, const std::vector<std::string>& params) {
                                std::vector<std::string> line{command};
                                line.insert(line.end(), params.begin(), params.end());
                                sent.push_back(line);
                              },
                              [](const std::string&) {}, [this] { return now; }}};
};

TEST_F(RelayBotTest, AnswersAPrivateRequestToTheSenderOnlyWithABlankFirst) {
  bot.Handle(":carol!c@host PRIVMSG VozevAzu :PICTAVO RESEND");
  const std::vector<std::string> said = Said();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("carol ", 0), 0u) << said[0];
  EXPECT_NE(said[0].find("[url=KBLANK"), std::string::npos) << said[0];
}

TEST_F(RelayBotTest, IgnoresWhatIsNoPrivateRequest) {
  const char* const lines[] = {
      ":carol!c@host PRIVMSG #pictavo :PICTAVO RESEND",         // in the channel
      ":carol!c@host PRIVMSG VozevAzu :PICTAVO RESEND please",  // not the request
      ":carol!c@host NOTICE VozevAzu :PICTAVO RESEND",          // not a message
      ":VozevAzu!relay@host PRIVMSG VozevAzu :PICTAVO RESEND",  // the bot's own
  };
  for (const char* line : lines) {
    bot.Handle(line);
    Wait(1000);
    EXPECT_TRUE(Said().empty()) << line;
  }
}

// Asking again while an answer still waits replaces it: a participant cannot make the bot
// queue the history without end, nor hold back everybody else's catch-up.
TEST_F(RelayBotTest, RepeatedRequestsQueueOneAnswer) {
  for (int i = 0; i < 50; ++i) bot.Handle(":carol!c@host PRIVMSG VozevAzu :PICTAVO RESEND");
  bot.Handle(":dave!d@host JOIN #pictavo");  // nothing drawn yet: nothing for dave
  bot.Handle(":erin!e@host PRIVMSG VozevAzu :PICTAVO RESEND");
  std::vector<std::string> all = Said();
  for (int i = 0; i < 100; ++i) {
    Wait(600);
    for (auto& line : Said()) all.push_back(line);
  }
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].rfind("carol ", 0), 0u);
  EXPECT_EQ(all[1].rfind("erin ", 0), 0u);
}

TEST_F(RelayBotTest, PacesAnswersAfterABurst) {
  const char* const users[] = {"u1", "u2", "u3", "u4", "u5", "u6", "u7"};
  for (const char* user : users) bot.Handle(std::string(":") + user + "!x@host PRIVMSG VozevAzu :PICTAVO RESEND");
  EXPECT_EQ(Said().size(), 5u);
  Wait(599);
  EXPECT_EQ(Said().size(), 0u);
  Wait(1);
  EXPECT_EQ(Said().size(), 1u);
  Wait(600);
  EXPECT_EQ(Said().size(), 1u);
  Wait(6000);
  EXPECT_EQ(Said().size(), 0u);
}

// Who leaves before the answer went gets nothing more.
TEST_F(RelayBotTest, DropsTheAnswerOfWhoLeft) {
  const char* const users[] = {"u1", "u2", "u3", "u4", "u5", "carol"};
  for (const char* user : users) bot.Handle(std::string(":") + user + "!x@host PRIVMSG VozevAzu :PICTAVO RESEND");
  EXPECT_EQ(Said().size(), 5u);
  bot.Handle(":carol!c@host QUIT :bye");
  Wait(6000);
  EXPECT_TRUE(Said().empty());
}

}  // namespace
