/*
 * Runs the system's save dialog and returns the chosen path, nothing on cancel, or throws when the
 * dialog itself fails.
 */
#include "win32/Win32FileDialogs.h"

#include <windows.h>

#include <commdlg.h>

#include "engine/Exception.h"
#include "win32/WideText.h"

std::optional<std::u16string> Win32FileDialogs::ChooseSaveFile(platform::WindowHandle owner,
                                                               const platform::SaveDialogOptions& options) {
  // "Description|pattern|..." becomes the dialog's pairs of strings, ended by an empty one.
  std::u16string filter = options.Filter;
  // "A|*.a" becomes "A" and "*.a", each a string of its own; the zeros appended next end the last
  // one and the list.
  for (char16_t& c : filter)
    if (c == u'|') c = u'\0';
  filter.append(2, u'\0');
  // All zeros, so the dialog starts with no name; it writes the chosen path into this buffer.
  std::u16string file(32768, u'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = reinterpret_cast<HWND>(owner);
  ofn.lpstrFilter = reinterpret_cast<const wchar_t*>(filter.c_str());
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = reinterpret_cast<wchar_t*>(file.data());
  ofn.nMaxFile = DWORD(file.size());
  ofn.lpstrDefExt = options.DefaultExtension.empty() ? nullptr : Wide(options.DefaultExtension);
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&ofn)) {
    // Cancelled, or the dialog could not be shown.
    if (const DWORD error = CommDlgExtendedError(); error != 0) {
      const std::string code = std::to_string(error);
      throw Exception(u"The save dialog failed, error " + std::u16string(code.begin(), code.end()));
    }
    return std::nullopt;
  }
  // The path ends at the first zero; the rest of the buffer is dropped.
  file.resize(file.find(u'\0'));
  return file;
}
