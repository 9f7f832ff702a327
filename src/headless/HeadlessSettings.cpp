/*
 * Backs the settings code with real files, a fixed Windows-1251 conversion and an options dialog
 * answered by a script. A missing file, or a text with a character the code page lacks, comes back
 * as an empty optional. Other file errors are thrown as Exception with the path and the system's
 * error text. The classes share no state, so they can be used in any combination.
 */
#include "headless/HeadlessSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/Exception.h"
#include "engine/TextCodec.h"

namespace {

std::u16string Widen(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// The error number is a parameter because the close and unlink calls made before Fail may
// overwrite errno.
[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw Exception(Widen(std::string(what) + " " + path + ": " + std::strerror(error)));
}

// Windows-1251 bytes 0x80..0xBF (0xC0..0xFF are U+0410..U+044F); 0 where the byte is unused.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char16_t Cp1251ToUnicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return char16_t(0x0410 + (byte - 0xC0));
  return kCp1251High[byte - 0x80];
}

std::optional<char> UnicodeToCp1251(char16_t c) {
  if (c < 0x80) return char(c);
  if (c >= 0x0410 && c <= 0x044F) return char(0xC0 + (c - 0x0410));
  // The table holds 0 for this byte, so the search below could not find U+0098. U+0000 never
  // matches that 0, having returned as ASCII above.
  if (c == 0x0098) return char(0x98);
  for (std::size_t i = 0; i < kCp1251High.size(); ++i)
    if (kCp1251High[i] == c) return char(0x80 + i);
  return std::nullopt;
}

}  // namespace

std::string HeadlessFileStore::NativePath(const std::u16string& path) {
  std::u16string native = path;
  std::replace(native.begin(), native.end(), u'\\', u'/');
  return Utf16ToUtf8(native);
}

std::optional<std::string> HeadlessFileStore::ReadAll(const std::u16string& path) {
  const std::string native = NativePath(path);
  const int fd = ::open(native.c_str(), O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    Fail("cannot read", native, errno);
  }
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      Fail("cannot read", native, error);
    }
    if (n == 0) break;
    bytes.append(chunk, std::size_t(n));
  }
  ::close(fd);
  return bytes;
}

void HeadlessFileStore::WriteAllAtomic(const std::u16string& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  const std::string target = NativePath(path);
  // Process id and counter keep the names of concurrent writers apart; O_EXCL makes the open fail
  // rather than reuse a leftover file.
  const std::string temporary = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) Fail("cannot create", temporary, errno);
  std::size_t done = 0;
  // write may take fewer bytes than asked: if it accepts 60 of 100, the next round starts at
  // offset 60 with 40 to go.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temporary.c_str());
      Fail("cannot write", temporary, error);
    }
    done += std::size_t(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Fail("cannot write", temporary, error);
  }
  // The contents were flushed first, so the target name never leads to data still missing from the
  // disk.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Fail("cannot replace", target, error);
  }
  // The rename itself reaches the disk with the folder.
  const std::size_t slash = target.rfind('/');
  // "a/b.ini" gives "a", "/b.ini" gives "/" and a bare "b.ini" gives ".".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  // A folder that cannot be opened is no error here, as the target has already been replaced.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

std::optional<std::string> HeadlessAnsiCodePage::ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    const std::optional<char> byte = UnicodeToCp1251(c);
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

std::u16string HeadlessAnsiCodePage::FromAnsi(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  // The one unused byte, 0x98, becomes U+0098 as Windows does.
  for (char b : bytes) {
    const char16_t c = Cp1251ToUnicode(static_cast<unsigned char>(b));
    // A 0 for a nonzero byte marks the gap in the table, while byte 0 is a real U+0000 and stays.
    out += c != 0 || b == 0 ? c : char16_t(static_cast<unsigned char>(b));
  }
  return out;
}

// The texts are copied after FormShow, so the script starts from what that handler left in the
// edits. ModalResult is set before FormClose, which can therefore see how the dialog closed.
// Without a script the texts go back unchanged and the result is Cancel.
void HeadlessOptionsDialogView::ShowModal(TfrmOptions& form) {
  ++shown_;
  form.FormShow();
  Session session{form.eChannel.Text, form.ePrompterName.Text};
  if (script_) script_(form, session);
  form.eChannel.Text = session.channel;
  form.ePrompterName.Text = session.prompterName;
  form.ModalResult = session.result;
  form.FormClose();
}
