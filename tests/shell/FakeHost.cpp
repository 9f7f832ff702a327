/*
 * Plays the host for tests of the plug-in's calls. The two callbacks are static functions without
 * a context argument, so they reach the test's object through one file-level pointer, set by the
 * constructor and cleared by the destructor. Requests and queries are logged there for the test to
 * inspect. HostBytes builds the bytes a test expects.
 */
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shell/HostBuffer.h"

namespace {
FakeHost* current = nullptr;
}

FakeHost::FakeHost() {
  current = this;
}
FakeHost::~FakeHost() {
  current = nullptr;
}

std::vector<FakeHost::Request> FakeHost::RequestsOf(std::int32_t code) const {
  std::vector<Request> found;
  for (const Request& r : requests)
    if (r.code == code) found.push_back(r);
  return found;
}

std::int32_t PICTAVO_STDCALL FakeHost::Process(std::int32_t pluginId, std::int32_t code, const void* buffer,
                                               std::int32_t length) {
  EXPECT_NE(current, nullptr);
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // The bytes are copied because the buffer belongs to the caller and need not outlive this call.
  current->requests.push_back({pluginId, code, std::vector<std::uint8_t>(bytes, bytes + length)});
  return 0;
}

// Returns the size needed, and copies only if the buffer can hold it all. A caller can thus probe
// with null and 0, then call again: "abc" needs 4 + 3 x 2 = 10 bytes. A code without an answer
// gives 0.
std::int32_t PICTAVO_STDCALL FakeHost::GetData(std::int32_t pluginId, std::int32_t code, void* buffer,
                                               std::int32_t size, std::int32_t reserved1, std::int32_t reserved2) {
  EXPECT_NE(current, nullptr);
  EXPECT_EQ(reserved1, 0);
  EXPECT_EQ(reserved2, 0);
  current->queries.push_back({code, buffer == nullptr && size == 0, size});
  // A test's own function replaces the table entirely, but the query is already logged.
  if (current->getData) return current->getData(code, buffer, size);
  const auto answer = current->answers.find(code);
  if (answer == current->answers.end()) return 0;
  HostBufferWriter writer;
  const auto& reply = writer.WriteString(answer->second).Bytes();
  const auto needed = static_cast<std::int32_t>(reply.size());
  if (buffer == nullptr || size < needed) return needed;
  std::memcpy(buffer, reply.data(), reply.size());
  return needed;
}

std::vector<std::uint8_t> HostBytes(std::initializer_list<HostField> fields) {
  // Written by hand, not with HostBufferWriter, so that the writer's tests compare
  // against something independent.
  std::vector<std::uint8_t> bytes;
  auto int32 = [&](std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
  };
  for (const HostField& f : fields) {
    if (!f.isString) {
      int32(f.value);
      continue;
    }
    // The count is in UTF-16 units, not bytes.
    int32(static_cast<std::int32_t>(f.text.size()));
    for (char16_t c : f.text) {
      bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
  }
  return bytes;
}
