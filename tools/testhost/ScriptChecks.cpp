// Script commands that look: screenshots and expectations on pixels, the log and files.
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

namespace {

struct PopupSearch {
  std::wstring text;
  bool found = false;
};

BOOL CALLBACK FindPopup(HWND w, LPARAM p) {
  auto& s = *reinterpret_cast<PopupSearch*>(p);
  wchar_t text[1024] = {};
  GetWindowTextW(w, text, 1024);
  if (IsWindowVisible(w) && s.text == text) s.found = true;
  return TRUE;
}

}  // namespace

// Captures into lastShot_ as the words from index at say: the client area or the whole
// "screen", then optionally only "region X Y W H" of it.
bool Script::TakeScreenshot(Args& a, size_t at) {
  bool screen = a.Has(at, "screen");
  HWND window = screen ? nullptr : client_.Main();
  // The screen as a person sees it a moment after the last event (in an "after" command
  // the loop that runs is someone else's: it goes on by itself).
  if (!runningLater_) PumpFor(kSettleMs);
  if (window) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Image shot;
  if (!Capture(window, shot)) return false;
  size_t region = screen ? at + 1 : at;
  if (!a.Has(region, "region")) {
    lastShot_ = std::move(shot);
    return true;
  }
  return Crop(shot, a.Int(region + 1), a.Int(region + 2), a.Int(region + 3), a.Int(region + 4), lastShot_);
}

size_t Script::ScreenshotWordsEnd(Args& a, size_t at) {
  if (a.Has(at, "screen")) ++at;
  return a.Has(at, "region") ? at + 5 : at;
}

bool Script::ShotOrFile(const std::string& path, Image& image) {
  auto it = shots_.find(path);
  if (it != shots_.end()) {
    image = it->second;
    return true;
  }
  return LoadBmp(WindowsPath(FromUtf8(path)), image);
}

void Script::DefineCheckCommands() {
  auto& c = commands_;
  // screenshot PATH [screen] [region X Y W H]: the main window's client area or the whole
  // screen, or a rectangle of it (a board's drawing area, to compare with another
  // participant's).
  c["screenshot"] = [this](Args& a) {
    if (!TakeScreenshot(a, 2)) throw ScriptError("screenshot: capture failed or region outside the window");
    std::wstring path = a.Path(1);
    if (!SaveImage(path, lastShot_)) throw ScriptError("screenshot: cannot write " + a.Word(1));
    Log().Add("screenshot " + a.Word(1) + " " + std::to_string(lastShot_.width) + "x" +
              std::to_string(lastShot_.height));
    shots_[a.Word(1)] = lastShot_;
  };
  // repaint: the whole window is painted again from what the plug-in holds, as after
  // another window covered it; a screenshot before and one after show whether the screen
  // had fallen behind.
  c["repaint"] = [this](Args&) {
    RedrawWindow(client_.Main(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Log().Add("repaint");
  };
  // expect-same-image PATH: the last screenshot equals the one this run took to PATH, or
  // the BMP file at PATH (another stand-in's), pixel for pixel.
  c["expect-same-image"] = [this](Args& a) {
    Image other;
    if (!ShotOrFile(a.Word(1), other)) throw ScriptError("expect-same-image: no screenshot or BMP file " + a.Word(1));
    std::string difference = Difference(lastShot_, other);
    Expect(difference.empty(), difference + " (" + a.Word(1) + ")");
  };
  // expect-clipboard-bitmap: the clipboard holds a 32-bit bitmap (CF_BITMAP, no palette)
  // that equals the last screenshot (a region of the window: the drawing area).
  c["expect-clipboard-bitmap"] = [this](Args&) {
    Image picture;
    std::string why;
    if (!ReadClipboardBitmap32(picture, why)) {
      Expect(false, "clipboard: " + why);
      return;
    }
    std::string difference = Difference(picture, lastShot_);
    Expect(difference.empty(), difference + " (the clipboard's bitmap against the last screenshot)");
  };
  // expect-color X Y W H RRGGBB [any]: every pixel (or one) of the region in the last screenshot.
  c["expect-color"] = [this](Args& a) {
    int x = a.Int(1), y = a.Int(2), w = a.Int(3), h = a.Int(4);
    std::vector<uint8_t> rgb;
    if (!ParseHex(a.Word(5), rgb) || rgb.size() != 3) throw ScriptError("expect-color: colour is RRGGBB");
    uint32_t want = uint32_t(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > lastShot_.width || y + h > lastShot_.height)
      throw ScriptError("expect-color: region outside the last screenshot");
    bool any = a.Has(6, "any");
    int matching = 0;
    std::string first;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        if (lastShot_.At(i, j) == want)
          ++matching;
        else if (first.empty()) {
          char buf[64];
          snprintf(buf, sizeof buf, "(%d, %d) is %06X", i, j, unsigned(lastShot_.At(i, j)));
          first = buf;
        }
      }
    Expect(any ? matching > 0 : matching == w * h,
           "colour " + a.Word(5) + (any ? " nowhere in the region" : " expected, " + first));
  };

  // Expectations on what the host saw since the last mark.
  c["expect-log"] = [this](Args& a) { Expect(Log().Count(a.Word(1)) > 0, "no log line with " + a.Word(1)); };
  c["expect-no-log"] = [this](Args& a) { Expect(Log().Count(a.Word(1)) == 0, "a log line with " + a.Word(1)); };
  c["expect-log-count"] = [this](Args& a) {
    int n = Log().Count(a.Word(2));
    Expect(n == a.Int(1), std::to_string(n) + " log lines with " + a.Word(2));
  };
  c["expect-messagebox"] = [this](Args& a) {
    Expect(Log().CountEndingWith("messagebox ", " text=" + Quote(a.Text(1))) > 0, "no message box " + a.Word(1));
  };
  c["expect-no-messagebox"] = [this](Args&) { Expect(Log().Count("messagebox ") == 0, "a message box was shown"); };
  // expect-popup TEXT, expect-no-popup TEXT: a shown top-level window of the host's thread (a plug-in's pop-up,
  // a hint) whose text is TEXT.
  c["expect-popup"] = [this](Args& a) {
    PopupSearch search{a.Text(1)};
    EnumThreadWindows(GetCurrentThreadId(), FindPopup, reinterpret_cast<LPARAM>(&search));
    Expect(search.found, "no pop-up " + Quote(a.Text(1)));
  };
  c["expect-no-popup"] = [this](Args& a) {
    PopupSearch search{a.Text(1)};
    EnumThreadWindows(GetCurrentThreadId(), FindPopup, reinterpret_cast<LPARAM>(&search));
    Expect(!search.found, "a pop-up " + Quote(a.Text(1)));
  };
  c["expect-file"] = [this](Args& a) {
    Expect(GetFileAttributesW(a.Path(1).c_str()) != INVALID_FILE_ATTRIBUTES, "no file " + a.Word(1));
  };
  c["expect-no-file"] = [this](Args& a) {
    Expect(GetFileAttributesW(a.Path(1).c_str()) == INVALID_FILE_ATTRIBUTES, "a file " + a.Word(1));
  };
  // expect-file-line PATH LINE / expect-no-file-line PATH LINE: a whole line, any encoding.
  auto hasLine = [](Args& a) {
    std::wstring text;
    if (!ReadTextFile(a.Path(1), text)) return -1;
    std::wstring want = a.Text(2);
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(L'\n', start);
      if (end == std::wstring::npos) end = text.size();
      std::wstring line = text.substr(start, end - start);
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      if (line == want) return 1;
      start = end + 1;
    }
    return 0;
  };
  c["expect-file-line"] = [this, hasLine](Args& a) {
    int found = hasLine(a);
    Expect(found == 1, found < 0 ? "cannot read " + a.Word(1) : "no line " + Quote(a.Text(2)) + " in " + a.Word(1));
  };
  c["expect-no-file-line"] = [this, hasLine](Args& a) {
    Expect(hasLine(a) == 0, "a line " + Quote(a.Text(2)) + " in " + a.Word(1) + " (or it cannot be read)");
  };
}
