/*
 * Keeps one sink in a function-local static, constructed on first use, and forwards reports to it.
 */
#include "engine/ErrorReport.h"

namespace {
ErrorSink& Sink() {
  static ErrorSink sink;
  return sink;
}
}  // namespace

void SetErrorSink(ErrorSink sink) {
  Sink() = std::move(sink);
}

void ReportError(const std::u16string& message, const std::u16string& where) {
  if (Sink()) Sink()(message, where);
}
