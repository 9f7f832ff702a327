// Script commands that steer the run: includes, the host's floating-point control,
// waiting, notes and files.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "ChatClient.h"
#include "Dialogs.h"
#include "FloatControl.h"
#include "HostBuffer.h"
#include "HostLog.h"
#include "HostMenu.h"
#include "PluginLink.h"
#include "ScriptArgs.h"
#include "Text.h"

namespace {
// The script whose "after" commands the thread timer runs.
Script* afterScript = nullptr;
}  // namespace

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
  afterScript = this;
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
  c["after"] = [this](Args& a) {
    const DWORD due = GetTickCount() + DWORD(a.Int(1));
    std::vector<std::string> words(a.words.begin() + std::min<std::ptrdiff_t>(2, std::ssize(a.words)), a.words.end());
    if (words.empty() || !commands_.count(words[0])) throw ScriptError("after: no command to run");
    later_.push_back({due, std::move(words), lineNumber_});
    static bool ticking = false;
    if (!ticking) ticking = SetTimer(nullptr, 0, 20, AfterTick) != 0;
  };
}

void CALLBACK Script::AfterTick(HWND, UINT, UINT_PTR, DWORD) {
  try {
    if (afterScript != nullptr) afterScript->RunDue();
  } catch (...) {
    Log().Error("exception in a command run later");
  }
}

void Script::RunDue() {
  for (std::size_t i = 0; i < later_.size();) {
    if (LONG(GetTickCount() - later_[i].due) < 0) {
      ++i;
      continue;
    }
    Later due = std::move(later_[i]);
    later_.erase(later_.begin() + std::ptrdiff_t(i));
    try {
      Args args{due.words};
      runningLater_ = true;
      struct Done {
        bool& flag;
        ~Done() { flag = false; }
      } done{runningLater_};
      commands_.at(args.words[0])(args);
    } catch (const std::exception& e) {
      fprintf(stdout, "testhost: script error in the command of line %d: %s\n", due.line, e.what());
      ++failures_;
    }
  }
}
