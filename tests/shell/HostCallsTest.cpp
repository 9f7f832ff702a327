/*
 * Checks what passes between the plug-in and its host byte for byte, with FakeHost recording
 * requests and queries and supplying the replies. A send hands over a code and a packed buffer, in
 * which a string is an int32 count of UTF-16 units followed by the units. A read takes two calls,
 * a probe with a null buffer for the size and then the read itself, and sizes or counts that do
 * not fit give an empty string.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "FakeHost.h"
#include "shell/HostCalls.h"

TEST(HostRequests, ChannelAndPrivatePostsCarryNameZeroAndText) {
  FakeHost host;
  host.Calls(42).PostToChannel(u"pictavo", u"[url=X]paint[/url]");
  host.Calls(42).PostPrivate(u"Вася", u"t");
  ASSERT_EQ(host.requests.size(), 2u);
  EXPECT_EQ(host.requests[0].pluginId, 42);
  EXPECT_EQ(host.requests[0].code, 50);
  EXPECT_EQ(host.requests[0].bytes, HostBytes({u"pictavo", 0, u"[url=X]paint[/url]"}));
  EXPECT_EQ(host.requests[1].code, 63);
  EXPECT_EQ(host.requests[1].bytes, HostBytes({u"Вася", 0, u"t"}));
  // Offset S1 = 4 + 2 x N1 holds the int32 0, S1 + 4 the text's count.
  const auto& b = host.requests[0].bytes;
  EXPECT_EQ(b[4 + 2 * 7], 0);
  // The channel name takes 4 + 14 = 18 bytes and the int32 after it 4 more, so the text's count
  // starts at byte 22, low byte first.
  EXPECT_EQ(b[4 + 2 * 7 + 4], 18);
}

TEST(HostRequests, NotifyRelaySenderDropsOneAmpersandAndSendsNoEmptyName) {
  struct Case {
    const char16_t* given;
    const char16_t* sent;  // nullptr: nothing sent
  } cases[] = {
      {u"&VozevAzu", u"VozevAzu"}, {u"VozevAzu", u"VozevAzu"}, {u"&&bot", u"&bot"}, {u"", nullptr}, {u"&", nullptr},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.Calls().NotifyRelaySender(c.given);
    if (c.sent == nullptr) {
      EXPECT_TRUE(host.requests.empty());
      continue;
    }
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].code, 65);
    EXPECT_EQ(host.requests[0].bytes, HostBytes({c.sent}));
  }
}

TEST(HostRequests, ReportErrorSendsTwoZeroZeroAndTheReportText) {
  FakeHost host;
  // The message is the first argument but ends the text sent, after the routine's name.
  host.Calls().ReportError(u"Деление на ноль", u"ppGetMessage()");
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].code, 100);
  EXPECT_EQ(host.requests[0].bytes, HostBytes({2, 0, 0, u"Pictavo ppGetMessage(): Деление на ноль"}));
}

TEST(HostQueries, AskSizeFirstThenReadTheString) {
  FakeHost host;
  host.answers[12] = u"Пётр";
  host.answers[14] = u"&Анна";
  host.answers[2010] = u"C:\\Users\\p\\Plugins";
  const HostCalls calls = host.Calls();
  EXPECT_EQ(calls.GetOwnUserName(), u"Пётр");
  EXPECT_EQ(calls.GetActiveKey(), u"&Анна");
  EXPECT_EQ(calls.GetSettingsPath(), u"C:\\Users\\p\\Plugins\\Pictavo.ini");
  ASSERT_EQ(host.queries.size(), 6u);
  EXPECT_TRUE(host.queries[0].probe);
  EXPECT_FALSE(host.queries[1].probe);
  // The read passes on the probed size: 4 bytes of count and 2 for each of the four letters, 12.
  EXPECT_EQ(host.queries[1].size, 4 + 2 * 4);
}

TEST(HostQueries, ProbeOfZeroOrLessGivesEmptyWithoutSecondCall) {
  for (std::int32_t probe : {0, -1}) {
    FakeHost host;
    host.getData = [&](std::int32_t, void*, std::int32_t) { return probe; };
    EXPECT_EQ(host.Calls().GetOwnUserName(), u"");
    EXPECT_EQ(host.queries.size(), 1u);
  }
}

// The limit is the smaller of the allocated and the reported size. With 8 bytes allocated, a count
// of 6 would need 4 + 12 = 16, so the reported 1000 must not widen it; with 6 reported, one letter
// of three is covered. Both give an empty string, not a shortened one.
TEST(HostQueries, MisbehavingRepliesNeverReadPastTheBuffer) {
  struct Case {
    const char* name;
    std::int32_t probe;
    std::vector<std::uint8_t> reply;  // written into the buffer, as far as it fits
    std::int32_t reported;
    const char16_t* expected;
  } cases[] = {
      {"reports more than allocated", 8, HostBytes({u"abcdef"}), 1000, u""},
      {"reports less than a whole string", 10, HostBytes({u"abc"}), 6, u""},
      {"negative count", 8, HostBytes({-1, 0}), 8, u""},
      {"trailing bytes ignored", 12, HostBytes({u"ab", 77}), 12, u"ab"},
      {"second call fails", 10, {}, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost host;
    host.getData = [&](std::int32_t, void* buffer, std::int32_t size) {
      if (buffer == nullptr) return c.probe;
      const std::size_t fits = std::min<std::size_t>(c.reply.size(), static_cast<std::size_t>(size));
      // An empty reply may have a null data pointer, which memcpy must not be given even for zero
      // bytes.
      if (fits != 0) std::memcpy(buffer, c.reply.data(), fits);
      return c.reported;
    };
    EXPECT_EQ(host.Calls().GetActiveKey(), c.expected);
  }
}

TEST(HostCalls, WithoutCallbacksNothingIsCalled) {
  const HostCalls calls;
  calls.ReportError(u"m", u"w");
  calls.PostToChannel(u"c", u"t");
  EXPECT_EQ(calls.GetOwnUserName(), u"");
}
