// Script commands that steer the run: includes, the host's floating-point control,
// waiting, notes and files.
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

void Script::DefineControlCommands() {
  auto& c = commands_;
  c["include"] = [](Args&) {};  // run by RunLines
  // fpu HEX: from now on the host runs with this x87 control word (SSE's exceptions
  // unmasked alike), as hosts built by other compilers or using other libraries do.
  c["fpu"] = [](Args& a) {
    std::vector<uint8_t> word;
    if (!ParseHex(a.Word(1), word) || word.size() != 2) throw ScriptError("fpu: a control word is 4 hex digits");
    HostFloatControl::Set(uint16_t(word[0] << 8 | word[1]));
    Log().Add("fpu " + a.Word(1));
  };
  c["wait"] = [this](Args& a) { PumpFor(unsigned(a.Int(1))); };
  c["echo"] = [](Args& a) { Log().Add("echo " + a.Word(1)); };
  c["mark-log"] = [](Args&) { Log().Mark(); };
  c["write-log"] = [](Args& a) {
    if (!Log().WriteTo(a.Path(1))) throw ScriptError("write-log: cannot write " + a.Word(1));
  };
  c["write-file"] = [](Args& a) {
    if (!WriteBinaryFile(a.Path(1), a.Word(2))) throw ScriptError("write-file: cannot write " + a.Word(1));
  };
  c["delete-file"] = [](Args& a) { DeleteFileW(a.Path(1).c_str()); };
}
