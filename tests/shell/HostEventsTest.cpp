/*
 * Feeds packed host buffers to the event parsers and checks which fields come out and which
 * buffers are refused. Fields are read strictly in order, so one the event does not expose must
 * still be well formed to reach those behind it. A refused buffer gives an empty optional, which
 * differs from an event whose text is empty.
 */
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "shell/HostEvents.h"

namespace {
HostBufferReader Reader(const std::vector<std::uint8_t>& bytes) {
  return HostBufferReader(bytes);
}

// Every proper prefix of a complete buffer must be rejected.
template <class Parse>
void ExpectEveryPrefixRejected(const std::vector<std::uint8_t>& whole, Parse parse) {
  // The full length is left out because the callers' buffers are complete and parse; n = 0 covers
  // the empty buffer.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + n);
    EXPECT_FALSE(parse(Reader(prefix))) << "prefix of " << n << " bytes";
  }
}
}  // namespace

TEST(HostEvents, ChannelMessageFieldsInOrder) {
  const auto bytes = HostBytes({u"Анна", u"x", 99, u"pictavo", 0, u"[url=P]paint[/url]"});
  const auto event = ParseChannelMessage(Reader(bytes));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->sender, u"Анна");
  EXPECT_EQ(event->channel, u"pictavo");
  EXPECT_EQ(event->kind, 0);
  EXPECT_EQ(event->text, u"[url=P]paint[/url]");
  ExpectEveryPrefixRejected(bytes, ParseChannelMessage);
}

TEST(HostEvents, PrivateMessageFieldsInOrder) {
  const auto bytes = HostBytes({u"bot", u"10.0.0.7", 1, 0, u"hi"});
  const auto event = ParsePrivateMessage(Reader(bytes));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->sender, u"bot");
  EXPECT_EQ(event->address, u"10.0.0.7");
  EXPECT_EQ(event->kind, 0);
  EXPECT_EQ(event->text, u"hi");
  ExpectEveryPrefixRejected(bytes, ParsePrivateMessage);
}

TEST(HostEvents, OtherMessageKindsNeedNoText) {
  const auto channel = ParseChannelMessage(Reader(HostBytes({u"a", u"", 0, u"c", 3})));
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->kind, 3);
  EXPECT_EQ(channel->text, u"");
  // Kind 1 stops the parse before the text: the -5 behind it would be refused as a count if it
  // were read.
  const auto priv = ParsePrivateMessage(Reader(HostBytes({u"a", u"addr", 0, 1, -5, 0})));
  ASSERT_TRUE(priv);
  EXPECT_EQ(priv->kind, 1);
}

TEST(HostEvents, OwnUserNameIsTheFourthField) {
  const auto bytes = HostBytes({u"a", u"b", 5, u"Пётр"});
  EXPECT_EQ(ParseOwnUserName(Reader(bytes)), u"Пётр");
  ExpectEveryPrefixRejected(bytes, ParseOwnUserName);
}

TEST(HostEvents, OneStringAndOneInt32Events) {
  EXPECT_EQ(ParseFirstString(Reader(HostBytes({u"&Анна"}))), u"&Анна");
  EXPECT_EQ(ParseStateChanged(Reader(HostBytes({2}))), 2);
  ExpectEveryPrefixRejected(HostBytes({u"pictavo"}), ParseFirstString);
  ExpectEveryPrefixRejected(HostBytes({2}), ParseStateChanged);
}

TEST(HostEvents, NegativeCountsRejectTheEvent) {
  EXPECT_FALSE(ParseFirstString(Reader(HostBytes({-1}))));
  // The -2 stands in the second string, which the event does not expose; its bad count still
  // rejects the whole message.
  EXPECT_FALSE(ParseChannelMessage(Reader(HostBytes({u"a", -2, 0, u"c", 0, u"t"}))));
  EXPECT_FALSE(ParsePrivateMessage(Reader(HostBytes({u"a", u"b", 0, 0, -1}))));
  EXPECT_FALSE(ParseOwnUserName(Reader(HostBytes({u"a", u"b", 0, -3}))));
}
