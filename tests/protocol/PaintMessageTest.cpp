/*
 * Checks how paint commands travel as chat text and how a board's key decides where they go. A
 * command is wrapped in a url tag whose visible text is "paint"; the receiver tests for that form,
 * takes out the payload and splits it at tabs. Sending turns the board key into a destination,
 * then calls the channel or the private callback of the poster. Channel and private keys have to
 * stay distinct, even for channel names that begin with an ampersand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "protocol/PaintMessage.h"

// The tag is matched without regard to case and must span the whole text: one space before, after
// or inside it is enough to refuse. An empty payload still counts as a paint message.
TEST(PaintMessage, Recognition) {
  struct Case {
    std::u16string text;
    bool isPaint;
  } cases[] = {
      {u"[url=PFF00000005АКАФБИАФ]paint[/url]", true},
      {u"[URL=UNDO]Paint[/URL]", true},
      {u"[url=]paint[/url]", true},
      {u"[url=UNDO] paint[/url]", false},
      {u"[url=UNDO]paint[/url] ", false},
      {u" [url=UNDO]paint[/url]", false},
      {u"[url=UNDO]paint", false},
      {u"hello", false},
      {u"", false},
      {u"[url=]paint[/url", false},
  };
  // The length is printed to tell the cases apart, since a std::ostream has no output operator for
  // UTF-16 strings.
  for (const auto& c : cases) EXPECT_EQ(IsPaintMessage(c.text), c.isPaint) << c.text.size();
}

TEST(PaintMessage, WrapUnwrapAndSplit) {
  EXPECT_EQ(WrapPaintCommand(u"PFF00000005АКАФБИАФ"), u"[url=PFF00000005АКАФБИАФ]paint[/url]");
  EXPECT_EQ(PaintPayload(u"[URL=UNDO\tREDO]PAINT[/URL]"), u"UNDO\tREDO");
  EXPECT_EQ(PaintPayload(u"hello"), std::nullopt);

  using V = std::vector<std::u16string_view>;
  // Each tab separates, so n tabs give n + 1 elements and empty ones are kept. An empty payload
  // gives one empty element, not none.
  struct Case {
    std::u16string payload;
    V elements;
  } cases[] = {
      {u"UNDO", {u"UNDO"}},
      {u"UNDO\tREDO", {u"UNDO", u"REDO"}},
      {u"A\t\tB", {u"A", u"", u"B"}},
      {u"A\t", {u"A", u""}},
      {u"\t", {u"", u""}},
      {u"", {u""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommands(c.payload), c.elements) << c.payload.size();
}

TEST(PaintMessage, SendGoesToTheChannelOrPrivately) {
  std::vector<std::u16string> posts;
  const TPaintPoster poster{[&](std::u16string_view channel, std::u16string_view text) {
                              posts.push_back(u"channel " + std::u16string(channel) + u": " + std::u16string(text));
                            },
                            [&](std::u16string_view user, std::u16string_view text) {
                              posts.push_back(u"private " + std::u16string(user) + u": " + std::u16string(text));
                            }};
  SendPaintCommand(u"pictavo", u"UNDO", poster);
  SendPaintCommand(u"&Боб", u"REDO", poster);
  // Only a leading ampersand marks a private conversation; inside a name it is plain text.
  SendPaintCommand(u"a&b", u"CLBRD", poster);
  // A channel whose own name starts with an ampersand has to go through ChannelBoardKey, or it
  // would be taken for a private conversation with bob.
  SendPaintCommand(ChannelBoardKey(u"&bob"), u"UNDO", poster);
  EXPECT_EQ(posts, (std::vector<std::u16string>{
                       u"channel pictavo: [url=UNDO]paint[/url]", u"private Боб: [url=REDO]paint[/url]",
                       u"channel a&b: [url=CLBRD]paint[/url]", u"channel &bob: [url=UNDO]paint[/url]"}));
}

TEST(PaintMessage, BoardKeysOfChannelsAndConversationsNeverMeet) {
  struct Case {
    std::u16string key;
    bool isPrivate;
    std::u16string name, hostTab;
  } cases[] = {
      {ChannelBoardKey(u"pictavo"), false, u"pictavo", u"pictavo"},
      {ChannelBoardKey(u"#&x"), false, u"#&x", u"#&x"},
      {ChannelBoardKey(u"&bob"), false, u"&bob", u"&bob"},
      {ChannelBoardKey(u"& bob"), false, u"& bob", u"& bob"},
      {ChannelBoardKey(u"&"), false, u"&", u"&"},
      {PrivateBoardKey(u"bob"), true, u"bob", u"&bob"},
      {PrivateBoardKey(u"&bob"), true, u"&bob", u"&&bob"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const TBoardDestination destination = BoardDestination(c.key);
    EXPECT_EQ(destination.IsPrivate, c.isPrivate) << i;
    EXPECT_EQ(destination.Name, c.name) << i;
    // Unlike board keys, host tab keys may coincide: the channel "&bob" and the conversation with
    // "bob" both give "&bob".
    EXPECT_EQ(HostTabKey(c.key), c.hostTab) << i;
    // Compares each key with the ones before it, so every pair is checked once.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(c.key, cases[j].key) << i << " " << j;
  }
  EXPECT_EQ(PrivateBoardKey(u"bob"), u"&bob") << "the key existing settings files hold";
  EXPECT_EQ(ChannelBoardKey(u"pictavo"), u"pictavo");
}
