// Any chat text: unwrapping, splitting and reading never fail; a command that reads as
// valid encodes to a canonical text that reads back to the same command.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/DrawCommand.h"
#include "protocol/PaintMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
  const auto payload = PaintPayload(text);
  const std::u16string_view body = payload ? *payload : std::u16string_view(text);
  for (const auto element : SplitCommands(body)) {
    const TCommandRead read = ReadCommand(element);
    if (read.Status != TReadStatus::Valid) continue;
    const std::u16string once = EncodeCommand(read.Command);
    const TCommandRead back = ReadCommand(once);
    if (back.Status != TReadStatus::Valid || EncodeCommand(back.Command) != once) std::abort();
  }
  return 0;
}
