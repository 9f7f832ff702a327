// Script commands for drawing together: posts of the own user through the chat, and
// waiting for what other participants do.
#include <windows.h>

#include "ChatClient.h"
#include "HostLog.h"
#include "PluginLink.h"
#include "ScriptArgs.h"
#include "Text.h"

void Script::DefineTogetherCommands() {
  auto& c = commands_;
  // wait-for ... [timeout MS]: the words after the condition's own.
  auto TimeoutOf = [](const Args& a, size_t at) {
    if (!a.Has(at, "timeout")) {
      a.AtMost(at - 1);
      return 20000u;
    }
    a.AtMost(at + 1);
    return unsigned(a.Int(at + 1));
  };
  // post CHANNEL TEXT, post-private USER TEXT: a post of the own user through the chat,
  // as the plug-in's requests 50 and 63 make one.
  c["post"] = [this](Args& a) {
    Log().Add("post channel=" + Quote(a.Text(1)) + " text=" + Quote(a.Text(2)));
    transport_.PostToChannel(link_.ownName, a.Text(1), a.Text(2));
  };
  c["post-private"] = [this](Args& a) {
    Log().Add("post-private user=" + Quote(a.Text(1)) + " text=" + Quote(a.Text(2)));
    transport_.PostPrivate(link_.ownName, a.Text(1), a.Text(2));
  };
  // wait-for log TEXT | file PATH | image PATH [screen] [region X Y W H] [timeout MS]: runs the
  // message loop until a log line after the mark holds TEXT, the file exists, or the
  // screenshot (of the region) equals the image (of this run, or a BMP file). A timeout
  // fails the expectation and the script goes on.
  c["wait-for"] = [this, TimeoutOf](Args& a) {
    const std::string& what = a.Word(1);
    if (what == "log") {
      std::string text = a.Word(2);
      bool ok = WaitUntil([&] { return Log().Count(text) > 0; }, TimeoutOf(a, 3));
      Expect(ok, "waited in vain for a log line with " + text);
    } else if (what == "file") {
      std::wstring path = a.Path(2);
      bool ok = WaitUntil([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, TimeoutOf(a, 3));
      Expect(ok, "waited in vain for the file " + a.Word(2));
    } else if (what == "image") {
      std::string path = a.Word(2);
      size_t after = ScreenshotWordsEnd(a, 3);
      std::string difference = "no such image";
      bool ok = WaitUntil(
          [&] {
            Image want;
            // The file may still be written by another stand-in: read it anew each time.
            if (!ShotOrFile(path, want)) return false;
            if (!TakeScreenshot(a, 3)) throw ScriptError("wait-for image: capture failed or region outside");
            difference = Difference(lastShot_, want);
            return difference.empty();
          },
          TimeoutOf(a, after));
      Expect(ok, "waited in vain for the image " + path + ": " + difference);
    } else {
      throw ScriptError("wait-for: log, file or image, not " + what);
    }
  };
}
