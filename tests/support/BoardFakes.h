#pragma once
// The board's services as fakes, and the fixture of the board tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardServices.h"
#include "board/Pictavo.h"
#include "engine/CommonGraphics.h"
#include "engine/ErrorReport.h"
#include "engine/Exception.h"
#include "platform/HostWindows.h"
#include "platform/Timers.h"
#include "support/BoxFontRasterizer.h"

// A settings store in memory that records the order of its writes.
class FakeSettings : public BoardSettings {
 public:
  std::map<std::pair<std::u16string, std::u16string>, std::int32_t> values;
  std::vector<std::u16string> writtenKeys;  // in the order written
  int updates = 0;
  bool failUpdate = false;

  void Set(std::u16string_view section, std::u16string_view key, std::int32_t value) {
    values[{std::u16string(section), std::u16string(key)}] = value;
  }
  bool Has(std::u16string_view section, std::u16string_view key) const {
    return values.count({std::u16string(section), std::u16string(key)}) != 0;
  }
  std::int32_t Get(std::u16string_view section, std::u16string_view key) const {
    return values.at({std::u16string(section), std::u16string(key)});
  }

  std::int32_t ReadInteger(std::u16string_view section, std::u16string_view key, std::int32_t def) override {
    return Has(section, key) ? Get(section, key) : def;
  }
  bool ReadBool(std::u16string_view section, std::u16string_view key, bool def) override {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
  }
  void WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value) override {
    Set(section, key, value);
    writtenKeys.emplace_back(key);
  }
  void WriteBool(std::u16string_view section, std::u16string_view key, bool value) override {
    WriteInteger(section, key, value ? 1 : 0);
  }
  void UpdateFile() override {
    if (failUpdate) throw Exception(u"disk full");
    ++updates;
  }
};

// Timers on a manual clock: Advance moves time and fires what is due, in order.
class FakeTimers : public platform::Timers {
 public:
  struct Timer : platform::Timer {
    FakeTimers* owner;
    std::uint32_t interval;
    std::function<void()> onTimer;
    bool enabled = false;
    std::uint32_t due = 0;
    Timer(FakeTimers* o, std::uint32_t ms, std::function<void()> f) : owner(o), interval(ms), onTimer(std::move(f)) {}
    ~Timer() override { std::erase(owner->timers, this); }
    void SetInterval(std::uint32_t ms) override { interval = ms; }
    void SetEnabled(bool on) override {
      enabled = on;
      due = owner->now + interval;
    }
    bool Enabled() const override { return enabled; }
  };

  std::uint32_t now = 1000;
  std::vector<Timer*> timers;

  std::unique_ptr<platform::Timer> CreateTimer(std::uint32_t ms, std::function<void()> onTimer) override {
    auto t = std::make_unique<Timer>(this, ms, std::move(onTimer));
    timers.push_back(t.get());
    return t;
  }
  std::uint32_t TickCount() override { return now; }

  void Advance(std::uint32_t ms) {
    for (std::uint32_t i = 0; i < ms; ++i) {
      ++now;
      for (Timer* t : std::vector<Timer*>(timers))
        if (t->enabled && now >= t->due) {
          t->due = now + t->interval;
          t->onTimer();
        }
    }
  }
};

class FakeView : public BoardView {
 public:
  std::vector<std::u16string> focused;
  std::vector<std::pair<std::int32_t, std::u16string>> cursors;
  int repaints = 0;
  int skins = 0;
  bool failFocus = false;
  // The control holding the mouse capture, empty for none.
  std::u16string capture;
  // The questions and messages shown, each as "caption: text" (messages without caption).
  std::vector<std::u16string> boxes;
  bool confirmAnswer = false;
  // The save dialog's answer (nothing: cancelled) and the options it was shown with.
  std::optional<std::u16string> saveAnswer;
  std::vector<platform::SaveDialogOptions> saveDialogs;
  // Files written by name; a write fails with failWrite's text while it is not empty.
  std::map<std::u16string, std::string> files;
  std::u16string failWrite;
  std::vector<TBitmap32> clipboard;
  bool failClipboard = false;

  void SetMouseCapture(const TControl& control) override { capture = control.Name; }
  void ReleaseMouseCapture() override { capture.clear(); }
  bool Confirm(const std::u16string& text, const std::u16string& caption) override {
    boxes.push_back(caption + u": " + text);
    return confirmAnswer;
  }
  void ShowMessage(const std::u16string& text) override { boxes.push_back(text); }
  std::optional<std::u16string> ChooseSaveFile(const platform::SaveDialogOptions& options) override {
    saveDialogs.push_back(options);
    return saveAnswer;
  }
  void WriteFile(const std::u16string& path, std::string_view bytes) override {
    if (!failWrite.empty()) throw Exception(failWrite);
    files[path] = std::string(bytes);
  }
  void CopyToClipboard(const TBitmap32& picture) override {
    if (failClipboard) throw Exception(u"clipboard held");
    clipboard.push_back(picture);
  }

  void SetFocus(const TControl& control) override {
    if (failFocus) throw Exception(u"no focus");
    focused.push_back(control.Name);
  }
  void LoadCursor(std::int32_t id, std::u16string_view name) override { cursors.emplace_back(id, name); }
  void Repaint(const TControl&) override { ++repaints; }
  void ReapplySkin() override { ++skins; }
};

// The chat view's host windows: which exist, and the moves made. A board asks nothing else
// of them.
class FakeHostWindows : public platform::HostWindows {
 public:
  std::vector<platform::WindowHandle> windows;
  struct Move {
    platform::WindowHandle window;
    std::int32_t left, top, width, height;
    bool repaint;
  };
  std::vector<Move> moves;

  bool IsWindow(platform::WindowHandle w) override {
    return std::find(windows.begin(), windows.end(), w) != windows.end();
  }
  void MoveWindow(platform::WindowHandle w, const TRect& bounds, bool repaint) override {
    moves.push_back({w, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), repaint});
  }
  std::vector<platform::WindowHandle> TopLevelWindows(const std::u16string&) override { return {}; }
  bool InCurrentProcess(platform::WindowHandle) override { return false; }
  std::vector<platform::WindowHandle> ChildWindows(platform::WindowHandle, const std::u16string&) override {
    return {};
  }
  bool IsVisible(platform::WindowHandle) override { return false; }
  bool WindowRect(platform::WindowHandle, TRect&) override { return false; }
  void ShowWindow(platform::WindowHandle, bool) override {}
};

struct ErrorRecord {
  std::u16string message, where;
};

// One engine for all board tests (building the assets is the slow part), fakes per test,
// and the error reports of the test.
class BoardTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!engine) engine = new TdmCommonGraphics();
  }
  void SetUp() override {
    SetErrorSink([this](const std::u16string& m, const std::u16string& w) { errors.push_back({m, w}); });
  }
  void TearDown() override { SetErrorSink(nullptr); }

  BoardServices Services() {
    BoardServices s;
    s.Settings = &settings;
    s.Timers = &timers;
    s.HostWindows = &hostWindows;
    s.View = &view;
    return s;
  }
  std::unique_ptr<TfmPictavo> NewBoard(const std::u16string& key = u"pictavo") {
    auto board = std::make_unique<TfmPictavo>(*engine, Services());
    // Each received message is applied whole unless a test asks for slices (SliceMs 0): a
    // slice of the real clock ends at another step on a loaded machine, and the fake timers
    // that would go on with the rest run only when a test advances them.
    board->ReceiveSlice.SliceMs = kWholeMessages;
    board->LoadPreferences(key);
    return board;
  }

  static constexpr double kWholeMessages = 3'600'000;  // an hour
  static inline TdmCommonGraphics* engine = nullptr;
  FakeSettings settings;
  FakeTimers timers;
  FakeView view;
  FakeHostWindows hostWindows;
  std::vector<ErrorRecord> errors;
};

// A board test whose engine draws text as boxes, so text commands need no fonts.
class BoxTextBoardTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    engine->SetFontRasterizer(&boxes);
  }
  void TearDown() override {
    engine->SetFontRasterizer(nullptr);
    BoardTest::TearDown();
  }
  BoxFontRasterizer boxes;
};
