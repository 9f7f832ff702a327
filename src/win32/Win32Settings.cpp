/*
 * Reads and writes whole files and converts text to and from the system's ANSI code page.
 * FileStore gives an empty result for a missing file and throws through Fail on other errors; its
 * writes go to a temporary file that is then moved over the target. AnsiCodePage answers with an
 * empty result when a text does not fit, which ToAnsi checks by converting back with FromAnsi.
 * Neither class keeps state between calls.
 */
#include "win32/Win32Settings.h"

#include <windows.h>

#include <memory>

#include "engine/Exception.h"

namespace {

std::wstring WidePath(const std::u16string& text) {
  // wchar_t has 16 bits on Windows, so the units are copied one for one and surrogate pairs stay
  // intact.
  return std::wstring(text.begin(), text.end());
}

// "<what> <path>: <system message>", in the user's language where Windows has it.
[[noreturn]] void Fail(const char16_t* what, const std::u16string& path, DWORD error) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system stores a pointer here, hence the cast below and
  // LocalFree. On failure the length is 0 and the pointer null, which gives an empty string.
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string system(buffer, buffer + length);
  LocalFree(buffer);
  // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
  // is denied".
  while (!system.empty() &&
         (system.back() == u'\r' || system.back() == u'\n' || system.back() == u' ' || system.back() == u'.'))
    system.pop_back();
  if (system.empty()) {
    const std::string code = std::to_string(error);
    system = u"error " + std::u16string(code.begin(), code.end());
  }
  throw Exception(std::u16string(what) + u" \"" + path + u"\": " + system);
}

struct HandleCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

UniqueHandle Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) {
  HANDLE h = CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileW fails with INVALID_HANDLE_VALUE, not null; turning it into null lets callers test
  // the handle and keeps the deleter from closing it.
  return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// A settings file larger than this is not one of ours; reading it would only exhaust the
// host's 32-bit address space.
constexpr LONGLONG kMaxFileSize = 64 << 20;

class FileStore final : public platform::FileStore {
 public:
  std::optional<std::string> ReadAll(const std::u16string& path) override {
    UniqueHandle file =
        Open(WidePath(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (!file) {
      const DWORD error = GetLastError();
      // A file that does not exist is an ordinary answer here, not an error.
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
      Fail(u"Не удалось прочитать файл", path, error);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) Fail(u"Не удалось прочитать файл", path, GetLastError());
    if (size.QuadPart > kMaxFileSize) Fail(u"Слишком большой файл", path, ERROR_FILE_TOO_LARGE);
    std::string bytes(std::size_t(size.QuadPart), '\0');
    DWORD done = 0;
    // ReadFile may deliver less than asked for, so reading goes on to the size taken above; bytes
    // added to the file later are not read.
    while (done < bytes.size()) {
      DWORD n = 0;
      if (!ReadFile(file.get(), bytes.data() + done, DWORD(bytes.size() - done), &n, nullptr))
        Fail(u"Не удалось прочитать файл", path, GetLastError());
      if (n == 0) break;  // the file shrank meanwhile
      done += n;
    }
    bytes.resize(done);
    return bytes;
  }

  void WriteAllAtomic(const std::u16string& path, std::string_view bytes) override {
    const std::wstring target = WidePath(path);
    const std::size_t slash = target.find_last_of(L"\\/");
    // The separator is kept: "C:\a.ini" gives "C:\", while "C:" would mean the drive's current
    // folder. A bare file name gives ".".
    const std::wstring folder = slash == target.npos ? L"." : target.substr(0, slash + 1);
    // A read-only file stays as it is: Windows refuses to move over one, and Wine must not
    // replace it either.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
      Fail(u"Не удалось записать файл", path, ERROR_ACCESS_DENIED);
    // A unique name, so two host processes sharing the folder never write one temporary file.
    wchar_t temporary[MAX_PATH + 16] = {};
    // With 0 as the number, GetTempFileNameW picks a free name and creates the file, which is why
    // it is opened with TRUNCATE_EXISTING.
    if (GetTempFileNameW(folder.c_str(), L"pct", 0, temporary) == 0)
      Fail(u"Не удалось записать файл", path, GetLastError());
    // The error code comes in as an argument, so it is read before DeleteFileW can replace the
    // last error.
    const auto failAndClean = [&](DWORD error) {
      DeleteFileW(temporary);
      Fail(u"Не удалось записать файл", path, error);
    };
    {
      // The file is opened without sharing, so this block must close it before MoveFileExW can
      // move it.
      UniqueHandle file = Open(temporary, GENERIC_WRITE, 0, TRUNCATE_EXISTING);
      if (!file) failAndClean(GetLastError());
      std::size_t done = 0;
      while (done < bytes.size()) {
        DWORD n = 0;
        // A write that succeeds with 0 bytes counts as a failure, or the loop would never end.
        if (!WriteFile(file.get(), bytes.data() + done, DWORD(bytes.size() - done), &n, nullptr) || n == 0)
          failAndClean(GetLastError());
        done += n;
      }
      // The data must be on disk before the move, so that the target name does not come to stand
      // for unwritten contents.
      if (!FlushFileBuffers(file.get())) failAndClean(GetLastError());
    }
    if (!MoveFileExW(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      failAndClean(GetLastError());
  }
};

class AnsiCodePage final : public platform::AnsiCodePage {
 public:
  std::optional<std::string> ToAnsi(std::u16string_view text) override {
    // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return std::string();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int units = int(text.size());
    // The UTF-8 code page takes neither flags nor a default-character report.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
    const int length = WideCharToMultiByte(CP_ACP, flags, wide, units, nullptr, 0, nullptr, usedDefaultOut);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string bytes(std::size_t(length), '\0');
    if (WideCharToMultiByte(CP_ACP, flags, wide, units, bytes.data(), length, nullptr, usedDefaultOut) != length ||
        usedDefault)
      return std::nullopt;
    // Whatever the code page does quietly, a text that does not come back unchanged does not fit.
    if (FromAnsi(bytes) != text) return std::nullopt;
    return bytes;
  }

  std::u16string FromAnsi(std::string_view bytes) override {
    if (bytes.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    // A failed conversion gives an empty text, which ToAnsi sees as different from its non-empty
    // input.
    if (length <= 0) return {};
    std::u16string text(std::size_t(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
  }
};

}  // namespace

platform::FileStore& Win32FileStore() {
  static FileStore store;
  return store;
}

platform::AnsiCodePage& Win32AnsiCodePage() {
  static AnsiCodePage codePage;
  return codePage;
}
