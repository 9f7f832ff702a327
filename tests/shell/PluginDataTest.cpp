/*
 * Checks the data query the host can make without a plug-in object: the result is the size needed,
 * and the buffer is filled only if it is non-null and large enough.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FakeHost.h"
#include "shell/Plugin.h"

TEST(PluginGetData, RepliesWhenTheBufferHoldsThemAndAlwaysGiveTheirSize) {
  const auto interfaceReply = HostBytes({2});
  const auto nameReply = HostBytes({u"Pictavo - доска для рисования"});
  // A 4-byte count and 29 characters of 2 bytes: 4 + 58 = 62, so 61 is the largest size that must
  // write nothing.
  ASSERT_EQ(nameReply.size(), 62u);
  struct Case {
    std::int32_t code;
    std::int32_t size;
    bool nullBuffer;
    std::int32_t result;
    const std::vector<std::uint8_t>* written;  // nullptr: buffer untouched
  } cases[] = {
      {2800, 0, true, 4, nullptr},          {2800, 0, false, 4, nullptr},           {2800, 3, false, 4, nullptr},
      {2800, 4, false, 4, &interfaceReply}, {2800, 100, false, 4, &interfaceReply}, {2810, 0, true, 62, nullptr},
      {2810, 61, false, 62, nullptr},       {2810, 62, false, 62, &nameReply},      {2810, -1, false, 62, nullptr},
      {2810, 62, true, 62, nullptr},        {2801, 100, false, 0, nullptr},         {0, 0, true, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " size " << c.size);
    // The filler makes stray writes visible: bytes behind a reply, or in a buffer too small for
    // it, must still be 0xAA.
    std::vector<std::uint8_t> buffer(100, 0xAA);
    EXPECT_EQ(Plugin::PluginGetData(c.code, c.nullBuffer ? nullptr : buffer.data(), c.size), c.result);
    std::vector<std::uint8_t> expected(100, 0xAA);
    if (c.written) std::copy(c.written->begin(), c.written->end(), expected.begin());
    EXPECT_EQ(buffer, expected);
  }
}
