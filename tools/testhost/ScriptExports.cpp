// Script commands that call the plug-in's exports and deliver host events.
#include <windows.h>

#include "ChatClient.h"
#include "Dialogs.h"
#include "FloatControl.h"
#include "HostBuffer.h"
#include "HostLog.h"
#include "HostMenu.h"
#include "PluginLink.h"
#include "ScriptArgs.h"
#include "Text.h"

void Script::DefineExportCommands() {
  auto& c = commands_;
  // The plug-in's exports.
  c["start"] = [this](Args& a) {
    a.AtMost(1);
    int32_t result = link_.Start();
    stopPending_ = true;
    running_ = result == 1;
    if (a.Count()) Expect(result == a.Int(1), "PluginStart returned " + std::to_string(result));
  };
  c["stop"] = [this](Args& a) {
    running_ = stopPending_ = false;
    link_.Stop();
  };
  c["unload"] = [this](Args&) { link_.Unload(); };
  // load: the same DLL again after an unload, as a host does when the plug-in is
  // switched off and on.
  c["load"] = [this](Args&) {
    if (link_.Loaded()) throw ScriptError("load: the plug-in is loaded");
    std::string error;
    if (!link_.Load(WindowsPath(FromUtf8(variables.at("PLUGIN"))), error)) throw ScriptError("load: " + error);
    Log().Add("loaded again");
  };
  c["show-options"] = [this](Args&) { link_.ShowOptions(); };
  c["show-about"] = [this](Args&) { link_.ShowAbout(); };
  // get-data CODE SIZE RESULT [int N | string TEXT | untouched]: the buffer starts
  // filled with 0xCC; nothing may be written past SIZE.
  c["get-data"] = [this](Args& a) {
    int32_t code = a.Int(1), size = a.Int(2), expected = a.Int(3);
    constexpr size_t kGuard = 64;
    std::vector<uint8_t> buffer(size_t(size > 0 ? size : 0) + kGuard, 0xCC);
    int32_t result = link_.GetData(code, size > 0 ? buffer.data() : nullptr, size);
    Log().Add("get-data " + std::to_string(code) + " " + std::to_string(size) + " -> " + std::to_string(result) + " " +
              Hex(buffer.data(), size_t(size > 0 ? size : 0)));
    Expect(result == expected, "PluginGetData(" + std::to_string(code) + ") returned " + std::to_string(result));
    bool guard = true;
    for (size_t i = size_t(size > 0 ? size : 0); i < buffer.size(); ++i) guard &= buffer[i] == 0xCC;
    Expect(guard, "PluginGetData wrote past the buffer");
    if (a.Has(4, "int")) {
      BufferReader in(buffer.data(), size);
      int32_t v = 0;
      Expect(in.Int(v) && v == a.Int(5), "reply is not the int " + a.Word(5));
    } else if (a.Has(4, "string")) {
      BufferReader in(buffer.data(), size);
      std::wstring s;
      Expect(in.Str(s) && s == a.Text(5), "reply is not the string " + Quote(a.Text(5)));
    } else if (a.Has(4, "untouched")) {
      bool untouched = true;
      for (uint8_t b : buffer) untouched &= b == 0xCC;
      Expect(untouched, "PluginGetData wrote into the buffer");
    } else if (a.Count() > 3) {
      throw ScriptError("get-data: expected int, string or untouched");
    }
  };

  // Events, as the host delivers them.
  c["event"] = [this](Args& a) {  // event CODE i:N s:TEXT ...: any layout, delivered as is
    BufferWriter out;
    for (size_t i = 2; i <= a.Count(); ++i) {
      const std::string& w = a.Word(i);
      int32_t v = 0;
      if (w.rfind("s:", 0) == 0)
        out.Str(FromUtf8(w.substr(2)));
      else if (w.rfind("i:", 0) == 0 && ParseInt(w.substr(2), v))
        out.Int(v);
      else
        throw ScriptError("event: a field is i:NUMBER or s:TEXT, not " + w);
    }
    link_.Deliver(a.Int(1), out.Bytes(), "fields");
  };
  // raw-event CODE [HEX [size N]]: N (at most the bytes given, or negative) as the size.
  c["raw-event"] = [this](Args& a) {
    a.AtMost(4);
    std::vector<uint8_t> bytes;
    if (a.Count() >= 2 && !ParseHex(a.Word(2), bytes)) throw ScriptError("raw-event: bad hex");
    int32_t size = a.Has(3, "size") ? a.Int(4) : int32_t(bytes.size());
    if (size > int32_t(bytes.size())) throw ScriptError("raw-event: size past the bytes given");
    link_.Deliver(a.Int(1), bytes, size, "raw " + Hex(bytes.data(), bytes.size()) + " size " + std::to_string(size));
  };
}
