#pragma once
#include <functional>
#include <string>

// Where caught failures go: "Pictavo " + where + ": " + message reaches the host through
// request 100. The shell installs the sink at start; tests install a recorder. Without
// a sink, reports are dropped.
using ErrorSink = std::function<void(const std::u16string& message, const std::u16string& where)>;

void SetErrorSink(ErrorSink sink);
void ReportError(const std::u16string& message, const std::u16string& where);
