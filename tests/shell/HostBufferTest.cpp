/*
 * Checks the byte format exchanged with the host: an int32 is four bytes, lowest first, and a
 * string is an int32 count of UTF-16 units followed by the units, without a terminator. The writer
 * is compared with literal bytes and the reader is fed from HostBytes, so a mistake shared by
 * writer and reader cannot cancel out. Failed reads return no value and leave the cursor in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FakeHost.h"
#include "engine/Exception.h"
#include "shell/HostBuffer.h"

using Bytes = std::vector<std::uint8_t>;

TEST(HostBuffer, WritersGiveTheDocumentedBytes) {
  EXPECT_EQ(HostBufferWriter().WriteString(u"abc").Bytes(), (Bytes{3, 0, 0, 0, 0x61, 0, 0x62, 0, 0x63, 0}));
  EXPECT_EQ(HostBufferWriter().WriteString(u"").Bytes(), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(HostBufferWriter().WriteInt32(-2).Bytes(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  // Fields follow one another without gaps; UTF-16 units little-endian.
  EXPECT_EQ(HostBufferWriter().WriteInt32(0x01020304).WriteString(u"Я").WriteInt32(5).Bytes(),
            (Bytes{4, 3, 2, 1, 1, 0, 0, 0, 0x2F, 0x04, 5, 0, 0, 0}));
}

TEST(HostBuffer, ReadsBackWhatWasWritten) {
  // The last string is one character but two UTF-16 units, so its count is 2. The fields take 14,
  // 4, 4, 4 and 8 bytes.
  const Bytes bytes = HostBytes({u"канал", -7, u"", 0x7FFFFFFF, u"\U0001F600"});
  HostBufferReader reader(bytes);
  EXPECT_EQ(reader.ReadString(), u"канал");
  EXPECT_EQ(reader.ReadInt32(), -7);
  EXPECT_EQ(reader.ReadString(), u"");
  EXPECT_EQ(reader.ReadInt32(), 0x7FFFFFFF);
  EXPECT_EQ(reader.ReadString(), u"\U0001F600");
  EXPECT_EQ(reader.Cursor(), bytes.size());
  EXPECT_FALSE(reader.ReadInt32());
}

// The large counts test the arithmetic: 0x40000000 units are 0x80000000 bytes, which is negative
// as a signed 32-bit number and would pass a length check done in that type.
TEST(HostBuffer, ReadsFailPastTheEndOrOnNegativeCountsAndKeepTheCursor) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool asString;
  } cases[] = {
      {"empty buffer", {}, false},
      {"three bytes of an int32", {1, 0, 0}, false},
      {"count without its text", {1, 0, 0, 0}, true},
      {"text one byte short", {2, 0, 0, 0, 0x61, 0, 0x62}, true},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0x61, 0}, true},
      {"largest count", {0xFF, 0xFF, 0xFF, 0x7F, 0x61, 0}, true},
      {"count whose byte size wraps 32 bits", {0x00, 0x00, 0x00, 0x40, 0x61, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = {9, 0, 0, 0};  // one good field first, so the cursor is not at 0
    bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
    HostBufferReader reader(bytes);
    ASSERT_EQ(reader.ReadInt32(), 9);
    if (c.asString) {
      EXPECT_FALSE(reader.ReadString());
      EXPECT_FALSE(reader.SkipString());
    } else {
      EXPECT_FALSE(reader.ReadInt32());
    }
    // Still just after the good field: a string whose count could be read but whose text could not
    // must give the count back too.
    EXPECT_EQ(reader.Cursor(), 4u);
  }
}

TEST(HostBuffer, HostPointerAndSizeWithNullOrNegativeReadAsEmpty) {
  const Bytes bytes = HostBytes({5});
  EXPECT_EQ(HostBufferReader(bytes.data(), 4).ReadInt32(), 5);
  EXPECT_FALSE(HostBufferReader(bytes.data(), 3).ReadInt32());
  EXPECT_FALSE(HostBufferReader(bytes.data(), -4).ReadInt32());
  EXPECT_FALSE(HostBufferReader(nullptr, 4).ReadInt32());
}
