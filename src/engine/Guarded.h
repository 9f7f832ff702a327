#pragma once
#include <new>
#include <string>

#include "engine/ErrorReport.h"
#include "engine/Exception.h"

// Runs f; a failure of class Exception (or running out of memory) is reported with the
// routine's label and swallowed. Returns whether f completed. Other failures pass on.
template <class F>
bool Guarded(const std::u16string& where, F&& f) {
  try {
    f();
    return true;
  } catch (const Exception& e) {
    ReportError(e.Message(), where);
  } catch (const std::bad_alloc&) {
    ReportError(u"Out of memory", where);
  }
  return false;
}
