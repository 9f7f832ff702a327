// Long chat messages over several IRC lines: framing and reassembly.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "chat/Framing.h"
#include "chat/IrcLine.h"

namespace {

using chat::FrameMessage;
using chat::Reassembler;

// A drawing-like message of n characters: Cyrillic coordinates (two bytes each in UTF-8),
// ASCII fields, TABs between commands.
std::string DrawingText(std::size_t n, unsigned seed) {
  static const char* const pieces[] = {"P", "F", "0", "5", "\t", "А", "Я", "ї", "Ў", "€", "😀"};
  std::mt19937 rng(seed);
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
  return s;
}

std::vector<std::string> Received(Reassembler& r) {
  std::vector<std::string> out;
  while (auto m = r.Next()) out.push_back(m->Text);
  return out;
}

TEST(Framing, EveryLengthComesBackWholeInLinesThatFit) {
  const std::size_t budget = chat::PrivmsgTextBudget("alice", "#pictavo");
  for (std::size_t n : {1, 2, 100, 199, 200, 201, 400, 1000, 4096, 10000, 100000}) {
    SCOPED_TRACE(n);
    const std::string message = DrawingText(n, unsigned(n));
    const std::vector<std::string> parts = FrameMessage(message, 7, budget);
    ASSERT_FALSE(parts.empty());
    Reassembler r;
    for (const std::string& p : parts) {
      EXPECT_LE(p.size(), budget);
      // Each part is a line the server takes, and valid UTF-8 on its own: no character is cut.
      ASSERT_TRUE(chat::BuildIrcLine("PRIVMSG", {"#pictavo", p}));
      ASSERT_FALSE(!p.empty() && (static_cast<unsigned char>(p.back()) & 0xC0) == 0xC0);
      r.Feed("alice", "#pictavo", p, 0);
    }
    EXPECT_EQ(Received(r), std::vector<std::string>{message});
    EXPECT_EQ(parts.size() == 1, message.size() <= budget);
  }
}

TEST(Framing, ShortMessagesGoAsTheyAreUnlessTheyLookLikeAPart) {
  EXPECT_EQ(FrameMessage("[url=UNDO]paint[/url]", 1, 400), std::vector<std::string>{"[url=UNDO]paint[/url]"});
  const std::string lookalike = "\x0FPV 1 1/1 not a part";
  const auto parts = FrameMessage(lookalike, 3, 400);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_NE(parts[0], lookalike);
  Reassembler r;
  r.Feed("a", "#p", parts[0], 0);
  EXPECT_EQ(Received(r), std::vector<std::string>{lookalike});
  // A chat line cannot carry these.
  EXPECT_TRUE(FrameMessage("two\nlines", 1, 400).empty());
  EXPECT_TRUE(FrameMessage(std::string("nul\0", 4), 1, 400).empty());
  EXPECT_TRUE(FrameMessage(std::string(chat::kMaxFramedMessage + 1, 'x'), 1, 400).empty());
}

TEST(Framing, InterleavedSendersKeepTheOrderOfTheirFirstLines) {
  const std::string a = DrawingText(900, 1), b = DrawingText(700, 2), c = "[url=UNDO]paint[/url]";
  const auto pa = FrameMessage(a, 1, 200), pb = FrameMessage(b, 1, 200);
  ASSERT_GT(pa.size(), 3u);
  ASSERT_GT(pb.size(), 3u);
  Reassembler r;
  std::vector<std::string> order;
  // alice starts first, bob second, carol's one-liner comes in the middle of both.
  std::size_t i = 0, j = 0;
  r.Feed("alice", "#p", pa[i++], 0);
  r.Feed("bob", "#p", pb[j++], 0);
  r.Feed("carol", "#p", c, 0);
  while (i < pa.size() || j < pb.size()) {
    if (j < pb.size()) r.Feed("bob", "#p", pb[j++], 0);
    for (auto& m : Received(r)) order.push_back(m);
    if (i < pa.size()) r.Feed("alice", "#p", pa[i++], 0);
  }
  for (auto& m : Received(r)) order.push_back(m);
  EXPECT_EQ(order, (std::vector<std::string>{a, b, c}));
  // The same sender to two targets: two messages of their own.
  Reassembler two;
  const auto p1 = FrameMessage(a, 2, 200), p2 = FrameMessage(b, 3, 200);
  for (std::size_t k = 0; k < std::max(p1.size(), p2.size()); ++k) {
    if (k < p1.size()) two.Feed("bot", "carol", p1[k], 0);
    if (k < p2.size()) two.Feed("bot", "dave", p2[k], 0);
  }
  auto m1 = two.Next(), m2 = two.Next();
  ASSERT_TRUE(m1 && m2);
  EXPECT_EQ(m1->To + m1->Text, "carol" + a);
  EXPECT_EQ(m2->To + m2->Text, "dave" + b);
}

TEST(Framing, ARepeatedPartIsIgnoredAndALostOneDropsOnlyItsMessage) {
  const std::string first = DrawingText(800, 3), second = DrawingText(600, 4), third = DrawingText(500, 5);
  const auto p1 = FrameMessage(first, 10, 200), p2 = FrameMessage(second, 11, 200), p3 = FrameMessage(third, 12, 200);
  Reassembler r;
  // Message 10 with every part twice.
  for (const auto& p : p1) {
    r.Feed("bob", "#p", p, 0);
    r.Feed("bob", "#p", p, 0);
  }
  EXPECT_EQ(Received(r), std::vector<std::string>{first});
  EXPECT_TRUE(r.TakeNotes().empty());
  // Message 11 loses its second part: it is dropped, message 12 after it arrives whole.
  for (std::size_t k = 0; k < p2.size(); ++k)
    if (k != 1) r.Feed("bob", "#p", p2[k], 0);
  for (const auto& p : p3) r.Feed("bob", "#p", p, 0);
  EXPECT_EQ(Received(r), std::vector<std::string>{third});
  EXPECT_FALSE(r.TakeNotes().empty());
  // A message whose tail is lost, followed by a one-liner of the same sender.
  for (std::size_t k = 0; k + 1 < p1.size(); ++k) r.Feed("dave", "#p", p1[k], 0);
  r.Feed("dave", "#p", "hello", 0);
  EXPECT_EQ(Received(r), std::vector<std::string>{"hello"});
}

TEST(Framing, AnIncompleteMessageHoldsBackLaterOnesUntilItCompletesOrIsDropped) {
  const auto parts = FrameMessage(DrawingText(900, 6), 1, 200);
  Reassembler r;
  r.Feed("VozevAzu", "carol", parts[0], 0);
  r.Feed("alice", "carol", "after", 0);
  EXPECT_TRUE(Received(r).empty());
  // The sender leaves, or stops sending: what arrived after it goes on.
  Reassembler left = r;
  left.Forget("VozevAzu");
  EXPECT_EQ(Received(left), std::vector<std::string>{"after"});
  r.Expire(5000, 10000);
  EXPECT_TRUE(Received(r).empty());
  r.Expire(20000, 10000);
  EXPECT_EQ(Received(r), std::vector<std::string>{"after"});
  // Later parts of the dropped message are ignored.
  r.Feed("VozevAzu", "carol", parts[1], 20001);
  EXPECT_TRUE(Received(r).empty());
  EXPECT_EQ(r.Pending(), 0u);
}

TEST(Framing, ASenderThatNeverFinishesHoldsOthersBackOnlyForAWhile) {
  const auto slow = FrameMessage(DrawingText(900, 7), 1, 200);
  Reassembler r;
  r.Feed("slow", "#p", slow[0], 0);
  r.Feed("alice", "#p", "first", 1000);
  // A part now and then keeps the message alive, but after the hold the others go on.
  r.Feed("slow", "#p", slow[1], 15000);
  r.Release(15000, 20000);
  EXPECT_TRUE(Received(r).empty());
  r.Release(25000, 20000);
  r.Feed("bob", "#p", "second", 25000);
  EXPECT_EQ(Received(r), (std::vector<std::string>{"first", "second"}));
  for (std::size_t k = 2; k < slow.size(); ++k) r.Feed("slow", "#p", slow[k], 30000);
  EXPECT_EQ(Received(r), std::vector<std::string>{DrawingText(900, 7)});
  EXPECT_EQ(r.Pending(), 0u);
}

TEST(Framing, HeadersThatDoNotReadAsPartsArePlainText) {
  for (const char* text :
       {"\x0FPV x 1/2 a", "\x0FPV 1 3/2 a", "\x0FPV 1 0/2 a", "\x0FPV 12345 1/2 a", "\x0FPV 1 1-2 a", "\x0FPV"}) {
    Reassembler r;
    r.Feed("a", "#p", text, 0);
    EXPECT_EQ(Received(r), std::vector<std::string>{text});
  }
}

}  // namespace
