// Every event parser over arbitrary bytes: reads stay inside the buffer, counts are checked.
#include <cstddef>
#include <cstdint>

#include "shell/HostEvents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const HostBufferReader reader(data, static_cast<std::int32_t>(size));
  (void)ParseStateChanged(reader);
  (void)ParseChannelMessage(reader);
  (void)ParseOwnUserName(reader);
  (void)ParseFirstString(reader);
  (void)ParsePrivateMessage(reader);
  return 0;
}
