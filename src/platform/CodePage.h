#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The system's ANSI code page, as the settings file uses it when it has no byte-order mark.
class AnsiCodePage {
 public:
  virtual ~AnsiCodePage() = default;
  // The ANSI bytes of `text`; nothing when some character has no exact form in the code
  // page (no best-fit substitutes, no '?').
  virtual std::optional<std::string> ToAnsi(std::u16string_view text) = 0;
  virtual std::u16string FromAnsi(std::string_view bytes) = 0;
};

}  // namespace platform
