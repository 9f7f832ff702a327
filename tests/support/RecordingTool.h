#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/tools/BoardTool.h"

// A tool that writes down what the board hands it, one line an event, such as
// "down right 26,110 ctrl", "move 27,111 left", "up right 27,111", "key 90 ctrl", "char 97".
// Typed characters go on unchanged, or replaced by replaceTypedWith when it is set.
class RecordingTool : public TBoardTool {
 public:
  using TBoardTool::TBoardTool;

  std::vector<std::string> events;
  char16_t replaceTypedWith = 0;

  void MouseDown(const TDrawAreaMouse& m) override {
    events.push_back("down " + Button(m) + " " + Point(m) + Held(m.Shift));
  }
  void MouseMove(const TDrawAreaMouse& m) override { events.push_back("move " + Point(m) + Held(m.Shift)); }
  void MouseUp(const TDrawAreaMouse& m) override {
    events.push_back("up " + Button(m) + " " + Point(m) + Held(m.Shift));
  }
  void KeyDown(std::uint16_t& key, TShiftState shift) override {
    events.push_back("key " + std::to_string(key) + Held(shift));
  }
  void KeyPress(char16_t& key) override {
    events.push_back("char " + std::to_string(int(key)));
    if (replaceTypedWith != 0) key = replaceTypedWith;
  }

 private:
  static std::string Button(const TDrawAreaMouse& m) {
    return m.Button == TMouseButton::mbRight ? "right" : m.Button == TMouseButton::mbMiddle ? "middle" : "left";
  }
  static std::string Point(const TDrawAreaMouse& m) { return std::to_string(m.X) + "," + std::to_string(m.Y); }
  static std::string Held(const TShiftState& s) {
    std::string text;
    for (auto [on, name] : {std::pair{s.Shift, " shift"},
                            {s.Alt, " alt"},
                            {s.Ctrl, " ctrl"},
                            {s.Left, " left"},
                            {s.Right, " right"},
                            {s.Middle, " middle"}})
      if (on) text += name;
    return text;
  }
};
