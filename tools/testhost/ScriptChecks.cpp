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

void Script::DefineCheckCommands() {
  auto& c = commands_;
  // screenshot PATH [screen]: the main window's client area, or the whole screen.
  c["screenshot"] = [this](Args& a) {
    std::wstring path = a.Path(1);
    HWND window = a.Has(2, "screen") ? nullptr : client_.Main();
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!Capture(window, lastShot_)) throw ScriptError("screenshot: capture failed");
    if (!SaveImage(path, lastShot_)) throw ScriptError("screenshot: cannot write " + a.Word(1));
    Log().Add("screenshot " + a.Word(1) + " " + std::to_string(lastShot_.width) + "x" +
              std::to_string(lastShot_.height));
    shots_[a.Word(1)] = lastShot_;
  };
  // expect-same-image PATH [X Y W H]: the last screenshot equals the one taken to PATH,
  // pixel for pixel (only in the region, when one is given).
  c["expect-same-image"] = [this](Args& a) {
    auto it = shots_.find(a.Word(1));
    if (it == shots_.end()) throw ScriptError("expect-same-image: no screenshot " + a.Word(1) + " in this run");
    const Image& other = it->second;
    if (other.width != lastShot_.width || other.height != lastShot_.height) {
      Expect(false, "the screenshots differ in size");
      return;
    }
    int left = 0, top = 0, right = other.width, bottom = other.height;
    if (a.Count() >= 2) {
      left = a.Int(2), top = a.Int(3), right = left + a.Int(4), bottom = top + a.Int(5);
      if (left < 0 || top < 0 || right > other.width || bottom > other.height || left >= right || top >= bottom)
        throw ScriptError("expect-same-image: region outside the screenshots");
    }
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (other.At(x, y) != lastShot_.At(x, y)) {
          char text[64];
          snprintf(text, sizeof text, "first differing pixel (%d, %d): %06X now, %06X in ", x, y,
                   unsigned(lastShot_.At(x, y)), unsigned(other.At(x, y)));
          Expect(false, text + a.Word(1));
          return;
        }
  };
  // The picture equals the region of the last screenshot at (x, y) of the picture's size.
  auto sameAsShot = [this](const Image& picture, int x, int y, const std::string& what) {
    if (x < 0 || y < 0 || x + picture.width > lastShot_.width || y + picture.height > lastShot_.height) {
      Expect(false, what + " does not fit the last screenshot at that place");
      return;
    }
    for (int j = 0; j < picture.height; ++j)
      for (int i = 0; i < picture.width; ++i)
        if (picture.At(i, j) != lastShot_.At(x + i, y + j)) {
          char text[96];
          snprintf(text, sizeof text, " differs at (%d, %d): %06X, the screenshot %06X", i, j,
                   unsigned(picture.At(i, j)), unsigned(lastShot_.At(x + i, y + j)));
          Expect(false, what + text);
          return;
        }
  };
  // expect-bmp-file PATH X Y: a 32-bit BMP file (whatever its name) whose pixels are the
  // last screenshot's at (X, Y).
  c["expect-bmp-file"] = [this, sameAsShot](Args& a) {
    Image picture;
    std::string why;
    if (!ReadBmp32(a.Path(1), picture, why)) {
      Expect(false, a.Word(1) + ": " + why);
      return;
    }
    sameAsShot(picture, a.Int(2), a.Int(3), a.Word(1));
  };
  // expect-clipboard-bitmap X Y: the clipboard holds a 32-bit bitmap (CF_BITMAP, no
  // palette) whose pixels are the last screenshot's at (X, Y).
  c["expect-clipboard-bitmap"] = [this, sameAsShot](Args& a) {
    Image picture;
    std::string why;
    if (!ReadClipboardBitmap32(picture, why)) {
      Expect(false, "clipboard: " + why);
      return;
    }
    sameAsShot(picture, a.Int(1), a.Int(2), "the clipboard's bitmap");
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
