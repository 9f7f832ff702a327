#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Bitmap32.h"
#include "platform/FileDialogs.h"
#include "platform/HostWindows.h"
#include "platform/Timers.h"

class BoardChoosers;
class TControl;

// What a board needs from outside, each as small as its callers need it. The Win32 layer
// implements them over real timers, windows and the settings file; tests use fakes.

// The per-board preferences in the settings store, one section per board.
class BoardSettings {
 public:
  virtual ~BoardSettings() = default;
  virtual std::int32_t ReadInteger(std::u16string_view section, std::u16string_view key, std::int32_t def) = 0;
  virtual bool ReadBool(std::u16string_view section, std::u16string_view key, bool def) = 0;
  virtual void WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value) = 0;
  virtual void WriteBool(std::u16string_view section, std::u16string_view key, bool value) = 0;
  // Writes the whole store to disk; throws Exception on failure.
  virtual void UpdateFile() = 0;
};

// The real window of the board, as far as the model asks things of it.
class BoardView {
 public:
  virtual ~BoardView() = default;
  // Gives the control's window the keyboard focus; may throw.
  virtual void SetFocus(const TControl& control) = 0;
  // Loads a cursor resource of the library into the cursor table under `id`.
  virtual void LoadCursor(std::int32_t id, std::u16string_view resourceName) = 0;
  // Repaints a control (a bar after its controls changed).
  virtual void Repaint(const TControl& control) = 0;
  // Re-applies the skin of the drawing-assets module, when one is active.
  virtual void ReapplySkin() = 0;

  // The mouse's input goes to the control's window, wherever the mouse is, until it is
  // released (or the system takes the capture away).
  virtual void SetMouseCapture(const TControl& control) = 0;
  virtual void ReleaseMouseCapture() = 0;

  // The system's boxes and dialogs, owned by the board's window, and its files and
  // clipboard. Tests answer them.
  // A question with the buttons Yes and No (No the default) and the question icon; true
  // for Yes.
  virtual bool Confirm(const std::u16string& text, const std::u16string& caption) = 0;
  // A message with an OK button.
  virtual void ShowMessage(const std::u16string& text) = 0;
  // The file chosen in a save dialog; nothing when it is cancelled.
  virtual std::optional<std::u16string> ChooseSaveFile(const platform::SaveDialogOptions& options) = 0;
  // Writes the file whole. Throws Exception with the system's reason when it cannot.
  virtual void WriteFile(const std::u16string& path, std::string_view bytes) = 0;
  // Puts a copy of the picture on the clipboard as a 32-bit bitmap. Throws Exception.
  virtual void CopyToClipboard(const TBitmap32& picture) = 0;
};

// Everything is optional: a board without settings neither loads nor saves preferences,
// without timers it has no preview throttle and no button refresh, without a view it is a
// model only. HostWindows moves the chat view that shares the panel with the board.
struct BoardServices {
  BoardSettings* Settings = nullptr;
  platform::Timers* Timers = nullptr;
  platform::HostWindows* HostWindows = nullptr;
  BoardView* View = nullptr;
  // Resolves a negative (system) Windows colour value: index = value & 0xFF; answers
  // a Windows colour 0x00BBGGRR. Without it system colours resolve to black.
  std::function<std::uint32_t(std::int32_t index)> SystemColor;
  // The image chooser and the colour dialog; without them nothing is chosen.
  BoardChoosers* Choosers = nullptr;
};
