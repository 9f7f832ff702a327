// testhost: a stand-in for the chat client that hosts the plug-in. It creates the host's
// windows, loads the plug-in DLL and plays a script of host events, user actions and
// expectations. Exit code: 0 passed, 1 an expectation failed, 2 script or usage error,
// 3 timeout, 4 a crash.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ChatClient.h"
#include "ChatTransport.h"
#include "Dialogs.h"
#include "FloatControl.h"
#include "HostLog.h"
#include "PluginLink.h"
#include "Script.h"
#include "StackCall.h"
#include "Text.h"

namespace {

const char kUsage[] =
    "usage: testhost --plugin DLL [--script FILE|-] [--settings DIR] [--screenshot PATH]\n"
    "                [--set NAME=VALUE] [--main-class NAME] [--size WxH] [--timeout SECONDS]\n"
    "                [--stack-offset 0|4|8|12] [--fpu HEX] [--stay] [--irc HOST:PORT]\n"
    "                [--position X,Y]\n"
    "  --settings DIR     the plug-in's folder (query 2010); default: a fresh one, removed at exit\n"
    "  --screenshot PATH  the script's ${SCREENSHOT}; --set NAME=VALUE: its ${NAME}\n"
    "  --main-class NAME  the main window's class instead of TfChatClient\n"
    "  --stack-offset N   call the plug-in and run the message loop with the stack pointer\n"
    "                     N bytes past a 16-byte boundary, as hosts of other compilers do\n"
    "  --fpu HEX          the x87 control word the host runs with (e.g. 1332: exceptions\n"
    "                     unmasked, as some compilers' programs run), SSE's exceptions alike\n"
    "  --stay             after the script, run until the main window is closed\n"
    "  --timeout SECONDS  give up after that long (default 60, 0: never)\n"
    "  --irc HOST:PORT    chat over the IRC server there instead of the loopback, where\n"
    "                     scripts play the other participants\n"
    "  --position X,Y     the main window's place on the screen\n";

// Read by the watchdog thread. wmain sets it while parsing the options, before that thread is
// started.
DWORD timeoutSeconds = 60;

// Runs on a thread of its own, so the run ends even while the main thread is stuck inside a
// plug-in call. ExitProcess ends the whole process from here, and wmain gets no chance to report
// another result.
DWORD WINAPI Watchdog(void*) {
  Sleep(timeoutSeconds * 1000);
  fprintf(stdout, "testhost: timeout after %lu s\n", timeoutSeconds);
  // The process is about to end, so the line is pushed out first in case stdout is a buffered pipe
  // or file.
  fflush(stdout);
  ExitProcess(3);
}

// Appends the whole stream to text. A null stream, which is what a failed _wfopen hands over,
// counts as failure, while an empty file succeeds and leaves text as it was.
bool ReadAll(FILE* f, std::string& text) {
  if (!f) return false;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  return true;
}

// A fresh folder for the plug-in's files, removed again at exit.
std::wstring TemporaryFolder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id keeps runs going on at the same time apart, and the tick count separates a
  // later run that happens to get the same id.
  std::wstring dir = std::wstring(temp) + L"pictavo-testhost-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                     std::to_wstring(GetTickCount());
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

// Creates the folder and any missing parents.
void CreateFolders(const std::wstring& dir) {
  // The search starts at index 3 to step over the root of a drive path. For C:\a\b it finds the
  // backslash at index 4 and creates C:\a, and the call after the loop creates C:\a\b. Folders
  // that exist already make CreateDirectoryW fail, which is ignored.
  for (size_t at = dir.find(L'\\', 3); at != std::wstring::npos; at = dir.find(L'\\', at + 1))
    CreateDirectoryW(dir.substr(0, at).c_str(), nullptr);
  CreateDirectoryW(dir.c_str(), nullptr);
}

// Deletes the files directly in the folder and then the folder itself. Subfolders are skipped, and
// RemoveDirectoryW removes only an empty folder, so one with a subfolder in it stays.
void RemoveFolder(const std::wstring& dir) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((dir + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(h, &found));
    // An open search handle would keep the folder in use and RemoveDirectoryW from removing it.
    FindClose(h);
  }
  RemoveDirectoryW(dir.c_str());
}

// A crash of the plug-in ends the run at once with where it happened, instead of a
// debugger waiting for the test's timeout.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& e = *info->ExceptionRecord;
  HMODULE module = nullptr;
  wchar_t name[MAX_PATH] = L"?";
  // With the from-address flag the second argument is an address inside the module and not a name.
  // The other flag leaves the reference count alone, so nothing has to be released.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(e.ExceptionAddress), &module);
  // An address outside all modules leaves module null and the name "?", and the offset printed
  // below is then the absolute address.
  if (module) GetModuleFileNameW(module, name, MAX_PATH);
  std::wstring file = name;
  // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole name is kept.
  file = file.substr(file.find_last_of(L"\\/") + 1);
  fprintf(stdout, "testhost: crashed: exception %08lX at %s+0x%lx\n", e.ExceptionCode, ToUtf8(file).c_str(),
          static_cast<unsigned long>(reinterpret_cast<uintptr_t>(e.ExceptionAddress) -
                                     reinterpret_cast<uintptr_t>(module)));
  fflush(stdout);
  ExitProcess(4);
}

// Returns the exit code for usage errors, so that wmain can report and leave in one statement.
int Usage(const std::string& problem) {
  fprintf(stderr, "testhost: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring pluginPath, scriptPath, settingsDir, mainClass = L"TfChatClient";
  std::map<std::string, std::string> variables;
  int width = 1000, height = 760, left = 0, top = 0;
  std::string ircHost;
  int ircPort = 0;
  unsigned fpu = 0;
  bool stay = false;
  for (int i = 1; i < argc; ++i) {
    std::wstring arg = argv[i];
    bool hasValue = i + 1 < argc;
    std::wstring value = hasValue ? argv[i + 1] : L"";
    if (arg == L"--stay") {
      stay = true;
      continue;
    }
    // From here on an option needs a value; --stay was dealt with above. The value is consumed by
    // the increment before the option is recognised.
    if (!hasValue) return Usage("missing value of " + ToUtf8(arg));
    ++i;
    if (arg == L"--plugin")
      pluginPath = WindowsPath(value);
    else if (arg == L"--script")
      scriptPath = value;
    else if (arg == L"--settings")
      settingsDir = WindowsPath(value);
    else if (arg == L"--screenshot")
      variables["SCREENSHOT"] = ToUtf8(value);
    else if (arg == L"--main-class")
      mainClass = value;
    else if (arg == L"--timeout")
      timeoutSeconds = DWORD(_wtoi(value.c_str()));
    else if (arg == L"--fpu" && swscanf(value.c_str(), L"%x", &fpu) == 1)
      continue;
    else if (arg == L"--stack-offset" && (value == L"0" || value == L"4" || value == L"8" || value == L"12"))
      StackCall::SetOffset(_wtoi(value.c_str()));
    else if (arg == L"--size" && swscanf(value.c_str(), L"%dx%d", &width, &height) == 2)
      continue;
    else if (arg == L"--position" && swscanf(value.c_str(), L"%d,%d", &left, &top) == 2)
      continue;
    else if (arg == L"--irc" && value.find(L':') != std::wstring::npos) {
      // Splits at the first colon: localhost:6667 gives the host localhost and the port 6667.
      ircHost = ToUtf8(value.substr(0, value.find(L':')));
      ircPort = _wtoi(value.c_str() + value.find(L':') + 1);
    } else if (arg == L"--set" && value.find(L'=') != std::wstring::npos)
      variables[ToUtf8(value.substr(0, value.find(L'=')))] = ToUtf8(value.substr(value.find(L'=') + 1));
    else
      return Usage("bad option " + ToUtf8(arg) + " " + ToUtf8(value));
  }
  if (pluginPath.empty()) return Usage("--plugin is required");

  // Stays empty without --script; the plug-in is then still loaded and the empty script run.
  std::string scriptText;
  if (!scriptPath.empty() &&
      !(scriptPath == L"-" ? ReadAll(stdin, scriptText)
                           : ReadAll(_wfopen(WindowsPath(scriptPath).c_str(), L"rb"), scriptText)))
    return Usage("cannot read the script " + ToUtf8(scriptPath));
  // Installed before the plug-in is loaded, so that a crash during loading is reported too.
  SetUnhandledExceptionFilter(ReportCrash);
  if (fpu) HostFloatControl::Set(uint16_t(fpu));
  // With --stay the user decides when the run ends, so no watchdog is started, whatever the
  // timeout.
  if (timeoutSeconds && !stay) CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);

  // Noted before settingsDir is filled in, because only a folder created here may be deleted at
  // the end, not one the caller named.
  bool ownSettings = settingsDir.empty();
  if (ownSettings)
    settingsDir = TemporaryFolder();
  else
    CreateFolders(settingsDir);

  ChatClient client;
  if (!client.Create(mainClass, width, height)) return Usage("cannot create the main window");
  if (left || top) SetWindowPos(client.Main(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Declared after the client and before the link and the script. Destruction runs the other way
  // round, so the transport outlives the link, which holds only a raw pointer to it, and the
  // client outlives the transport built on it.
  std::unique_ptr<ChatTransport> transport;
  if (ircHost.empty()) {
    transport = MakeLoopbackTransport(client);
  } else {
    std::string error;
    transport = MakeIrcTransport(client, ircHost, ircPort, error);
    if (!transport) {
      fprintf(stdout, "testhost: %s\n", error.c_str());
      return 2;
    }
  }
  PluginLink link(client);
  link.transport = transport.get();
  link.settingsDir = settingsDir;
  DialogAnswerer dialogs;
  dialogs.Install();
  Script script(client, link, dialogs, *transport);
  // Set after the options are parsed, so these names win over a --set of the same name.
  variables["SETTINGS"] = ToUtf8(settingsDir);
  variables["PLUGIN"] = ToUtf8(pluginPath);
  {
    // tests/a.txt gives the folder tests; a bare file name, standard input or no script at all
    // gives the current folder.
    std::string file = ToUtf8(scriptPath);
    size_t slash = file.find_last_of("/\\");
    variables["SCRIPT_DIR"] = slash == std::string::npos ? "." : file.substr(0, slash);
  }
  for (auto& [name, value] : variables) script.variables[name] = value;
  script.Load(scriptText);

  std::string error;
  // Only maps the DLL and looks up its exports. PluginStart is not called from here.
  if (!link.Load(pluginPath, error)) {
    fprintf(stdout, "testhost: %s\n", error.c_str());
    return 2;
  }
  Log().Add("loaded " + ToUtf8(pluginPath) + ", settings in " + ToUtf8(settingsDir));
  if (StackCall::Offset())
    Log().Add("stack offset " + std::to_string(StackCall::Offset()) + "; a window procedure dispatched from it sees " +
              std::to_string(StackCall::ProbeWindowProcedure()));
  int result = script.Run();
  if (stay)
    while (!client.Closed()) script.PumpFor(100);
  script.Finish();
  // The DLL may have been unloaded during the script, and a second Unload would log another
  // "unloaded".
  if (link.Loaded()) link.Unload();
  // Follows the unload, since files the plug-in holds open could resist deletion.
  if (ownSettings) RemoveFolder(settingsDir);
  // Looked at after the unload, so that a module still mapped fails the run as well. A nonzero
  // result of the script is kept.
  if (Log().Errors() && result == 0) result = 1;
  fprintf(stdout, "testhost: %s\n", result == 0 ? "passed" : result == 1 ? "FAILED" : "script error");
  return result;
}
