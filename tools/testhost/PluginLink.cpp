/*
 * Calls the plug-in's exports and serves the two callbacks it gets in return. Load must succeed
 * before the calls into the DLL, and it sets the one global pointer through which the static
 * callbacks find their object. Events go out as byte buffers through Process; requests come back
 * through HostProcess and are decoded, logged and, for posts, passed to the transport. Queries
 * arrive at HostGetData, which takes the text from Answer and copies it into the plug-in's buffer.
 * Each call through an exported function is followed by a check of the floating-point state under
 * that function's name.
 */
#include "PluginLink.h"

#include "ChatClient.h"
#include "ChatTransport.h"
#include "FloatControl.h"
#include "HostBuffer.h"
#include "HostLog.h"
#include "StackCall.h"
#include "Text.h"

namespace {

PluginLink* link = nullptr;  // the callbacks carry no context but the plug-in id

// Fields the plug-in reads past; filled, so that a reader off by one field shows.
const std::wstring kAddress = L"127.0.0.1";
constexpr int32_t kUnused = 1;

}  // namespace

// Expects error to be empty on entry: the missing exports are collected in it, and any text in it
// after the lookups counts as failure.
bool PluginLink::Load(const std::wstring& path, std::string& error) {
  // Set before the DLL is mapped, so that the callbacks have their object from the first moment.
  // The link loaded last receives all callbacks.
  link = this;
  path_ = path;
  module_ = LoadLibraryW(path.c_str());
  if (!module_) {
    error = "cannot load " + ToUtf8(path) + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  // Goes on after a missing name, so that one message lists them all, such as "missing exports:
  // PluginStop PluginProcess".
  auto get = [&](const char* name) {
    void* p = reinterpret_cast<void*>(GetProcAddress(module_, name));
    if (!p) error += std::string(error.empty() ? "missing exports:" : "") + " " + name;
    return p;
  };
  start_ = reinterpret_cast<StartFn>(get("PluginStart"));
  stop_ = reinterpret_cast<VoidFn>(get("PluginStop"));
  process_ = reinterpret_cast<ProcessFn>(get("PluginProcess"));
  getData_ = reinterpret_cast<GetDataFn>(get("PluginGetData"));
  showOptions_ = reinterpret_cast<VoidFn>(get("PluginShowOptions"));
  showAbout_ = reinterpret_cast<VoidFn>(get("PluginShowAbout"));
  if (!error.empty()) {
    // Gives the module back, so that Loaded() is false after a failed Load.
    Unload();
    return false;
  }
  return true;
}

// The function pointers keep their old values, so none of the calls into the plug-in may be made
// again before another Load succeeds.
void PluginLink::Unload() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  // A module that stays mapped keeps its old state into the next load, or pins itself
  // for the life of the host.
  if (Mapped()) Log().Error("the plug-in's module is still mapped after FreeLibrary");
  Log().Add("unloaded");
}

// Asks by path, because module_ is already null when Unload checks. GetModuleHandleW adds no
// reference, so asking does not keep the DLL loaded. An empty path, before the first Load, is
// ruled out since it names no module.
bool PluginLink::Mapped() const {
  return !path_.empty() && GetModuleHandleW(path_.c_str()) != nullptr;
}

// Hands the plug-in its id and the two callbacks. The plug-in has to pass the same id back in each
// callback, where CheckId compares it.
int32_t PluginLink::Start() {
  int32_t result =
      StackCall::Call(start_, pluginId, reinterpret_cast<void*>(&HostProcess), reinterpret_cast<void*>(&HostGetData));
  HostFloatControl::Check("PluginStart");
  Log().Add("start " + std::to_string(result));
  return result;
}

void PluginLink::Stop() {
  StackCall::Call(stop_);
  HostFloatControl::Check("PluginStop");
  Log().Add("stopped");
}

void PluginLink::ShowOptions() {
  StackCall::Call(showOptions_);
  HostFloatControl::Check("PluginShowOptions");
  Log().Add("options closed");
}

void PluginLink::ShowAbout() {
  StackCall::Call(showAbout_);
  HostFloatControl::Check("PluginShowAbout");
  Log().Add("about returned");
}

// The size is passed on as given and may differ from the length of bytes; the plug-in sees it as
// the event's length.
void PluginLink::Deliver(int32_t event, const std::vector<uint8_t>& bytes, int32_t size,
                         const std::string& description) {
  Log().Add("event " + std::to_string(event) + (description.empty() ? "" : " " + description));
  Process(event, bytes, size);
}

void PluginLink::DeliverUnlogged(int32_t event, const std::vector<uint8_t>& bytes) {
  Process(event, bytes, int32_t(bytes.size()));
}

// Takes the bytes by value, so whatever the plug-in writes into the buffer does not reach the
// caller's vector. An empty event is passed as a null pointer.
void PluginLink::Process(int32_t event, std::vector<uint8_t> copy, int32_t size) {
  // A buffer of exactly the event's size: a plug-in that reads past it reads past the heap block.
  StackCall::Call(process_, event, copy.empty() ? nullptr : copy.data(), size);
  HostFloatControl::Check("PluginProcess");
}

// The host asking the plug-in, the opposite direction of HostGetData. The two zeros fill arguments
// that this side does not use.
int32_t PluginLink::GetData(int32_t code, void* buffer, int32_t size) {
  int32_t result = StackCall::Call(getData_, code, 0, 0, buffer, size);
  HostFloatControl::Check("PluginGetData");
  return result;
}

std::vector<uint8_t> PluginLink::ChannelMessage(const std::wstring& sender, const std::wstring& channel, int32_t kind,
                                                const std::wstring& text) {
  return BufferWriter().Str(sender).Str(kAddress).Int(kUnused).Str(channel).Int(kind).Str(text).Bytes();
}

// Unlike a channel message it has no channel field between the filler number and the kind, and the
// caller supplies the address.
std::vector<uint8_t> PluginLink::PrivateMessage(const std::wstring& sender, const std::wstring& address, int32_t kind,
                                                const std::wstring& text) {
  return BufferWriter().Str(sender).Str(address).Int(kUnused).Int(kind).Str(text).Bytes();
}

std::vector<uint8_t> PluginLink::OwnName(const std::wstring& name) {
  return BufferWriter().Str(kAddress).Str(L"Parlino").Int(kUnused).Str(name).Bytes();
}

std::vector<uint8_t> PluginLink::OneString(const std::wstring& text) {
  return BufferWriter().Str(text).Bytes();
}

std::vector<uint8_t> PluginLink::OneInt(int32_t value) {
  return BufferWriter().Int(value).Bytes();
}

// A wrong id is logged as an error, but the callback still goes on and serves the call.
void PluginLink::CheckId(int32_t id, const char* callback) {
  if (id != pluginId)
    Log().Error(std::string(callback) + " called with plug-in id " + std::to_string(id) + ", expected " +
                std::to_string(pluginId));
}

int32_t __stdcall PluginLink::HostProcess(int32_t pluginId, int32_t code, void* buffer, int32_t length) {
  try {
    link->CheckId(pluginId, "HostProcess");
    link->OnRequest(code, buffer, length);
  } catch (...) {
    // No exception may leave the callback, since it would unwind into the plug-in's code. It
    // becomes an error in the log instead.
    Log().Error("exception while handling request " + std::to_string(code));
  }
  return 0;
}

// Decodes a request strictly: a field missing, a negative count or bytes left over are
// the plug-in's fault and fail the test.
void PluginLink::OnRequest(int32_t code, const void* buffer, int32_t length) {
  BufferReader in(buffer, length);
  std::wstring name, text;
  int32_t a = 0, b = 0, c = 0;
  std::string line = "request " + std::to_string(code);
  bool ok = false;
  // The reads run in the order of the fields and stop at the first that fails. AtEnd comes last,
  // so bytes left over make the request malformed.
  switch (code) {
    case 50:
    case 63:
      ok = in.Str(name) && in.Int(a) && in.Str(text) && in.AtEnd();
      line += (code == 50 ? " channel=" : " user=") + Quote(name) + " " + std::to_string(a) + " text=" + Quote(text);
      break;
    case 65:
      ok = in.Str(name) && in.AtEnd();
      line += " user=" + Quote(name);
      break;
    case 100:
      ok = in.Int(a) && in.Int(b) && in.Int(c) && in.Str(text) && in.AtEnd();
      line += " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " report=" + Quote(text);
      break;
    default:
      // Other codes have no layout to check here, so they are accepted and only logged as hex.
      ok = true;
      line += " bytes=" + Hex(static_cast<const uint8_t*>(buffer), buffer && length > 0 ? size_t(length) : 0);
  }
  if (!ok) {
    Log().Error("malformed request " + std::to_string(code) + " (" + std::to_string(length) +
                " bytes): " + Hex(static_cast<const uint8_t*>(buffer), buffer && length > 0 ? size_t(length) : 0));
    // A malformed request goes no further, so half-decoded fields never reach the transport.
    return;
  }
  // Only channel posts depend on the client knowing the target; a private post goes out for
  // whatever user name was decoded.
  if (code == 50 && !client_.Find(name)) line += " (channel not joined: not posted)";
  Log().Add(line);
  if (code == 50 && client_.Find(name))
    transport->PostToChannel(ownName, name, text);
  else if (code == 63)
    transport->PostPrivate(ownName, name, text);
}

// An override has three states: no entry uses the answer below, an entry with text replaces it,
// and an entry holding nullopt silences the query. So overrides[12] = nullopt leaves query 12
// unanswered even when ownName is set.
std::optional<std::wstring> PluginLink::Answer(int32_t code) const {
  if (auto it = overrides.find(code); it != overrides.end()) return it->second;
  switch (code) {
    case 12:
      return ownName;
    case 14:
      return client_.ActiveKey();
    case 2010:
      return settingsDir;
  }
  return std::nullopt;
}

// Returns the byte count of the encoded answer, or 0 without one. The plug-in can ask first with a
// null buffer, allocate that many bytes and ask again; only the second call copies and logs the
// answer.
int32_t __stdcall PluginLink::HostGetData(int32_t pluginId, int32_t code, void* buffer, int32_t size, int32_t zero1,
                                          int32_t zero2) {
  try {
    link->CheckId(pluginId, "HostGetData");
    // Nonzero extra arguments are logged as an error, yet the query is answered all the same.
    if (zero1 != 0 || zero2 != 0)
      Log().Error("query " + std::to_string(code) + " with extra arguments " + std::to_string(zero1) + ", " +
                  std::to_string(zero2));
    std::optional<std::wstring> answer = link->Answer(code);
    if (!answer) {
      Log().Add("query " + std::to_string(code) + " unanswered");
      return 0;
    }
    std::vector<uint8_t> reply = BufferWriter().Str(*answer).Bytes();
    int32_t needed = int32_t(reply.size());
    if (!buffer || size <= 0) return needed;  // size probe
    if (size < needed) {
      Log().Error("query " + std::to_string(code) + " with a " + std::to_string(size) + "-byte buffer, " +
                  std::to_string(needed) + " needed");
      // Nothing is copied into a buffer that is too small, not even a part; the result tells the
      // size required.
      return needed;
    }
    memcpy(buffer, reply.data(), reply.size());
    Log().Add("query " + std::to_string(code) + " " + Quote(*answer));
    return needed;
  } catch (...) {
    Log().Error("exception while answering query " + std::to_string(code));
    return 0;
  }
}
