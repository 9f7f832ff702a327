#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/HostCalls.h"

// The host's two callbacks for tests: requests are recorded, queries answered from a table
// of strings (or by `getData` when a test sets it). One host at a time is current.
class FakeHost {
 public:
  struct Request {
    std::int32_t pluginId;
    std::int32_t code;
    std::vector<std::uint8_t> bytes;
  };
  struct QueryCall {
    std::int32_t code;
    bool probe;  // null buffer and size 0
    std::int32_t size;
  };

  FakeHost();
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  HostCalls Calls(std::int32_t pluginId = 7) const { return HostCalls(pluginId, &Process, &GetData); }
  // Requests with the code, in order.
  std::vector<Request> RequestsOf(std::int32_t code) const;

  static std::int32_t PICTAVO_STDCALL Process(std::int32_t pluginId, std::int32_t code, const void* buffer,
                                              std::int32_t length);
  static std::int32_t PICTAVO_STDCALL GetData(std::int32_t pluginId, std::int32_t code, void* buffer, std::int32_t size,
                                              std::int32_t reserved1, std::int32_t reserved2);

  std::map<std::int32_t, std::u16string> answers;
  std::function<std::int32_t(std::int32_t code, void* buffer, std::int32_t size)> getData;
  std::vector<Request> requests;
  std::vector<QueryCall> queries;
};

// Bytes of a HostBuffer given as int32 values and strings, for expected requests and events.
struct HostField {
  HostField(std::int32_t value) : isString(false), value(value) {}
  HostField(const char16_t* text) : isString(true), text(text) {}
  bool isString;
  std::int32_t value = 0;
  std::u16string text;
};
std::vector<std::uint8_t> HostBytes(std::initializer_list<HostField> fields);
