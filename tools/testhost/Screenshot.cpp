/*
 * Takes pictures from a window, the screen or the clipboard into an Image of 32-bit pixels, and
 * saves, loads, crops and compares them. Pixels are kept row by row from the top without padding,
 * which is why bitmaps are requested from GDI with negative heights. SaveImage encodes the file in
 * memory, as PNG or BMP, before writing it. LoadBmp reads back the plain 32-bit layout that Bmp
 * writes, so a saved picture can be compared with a later one by Difference.
 */
#include "Screenshot.h"

#include <cstdio>

#include "Text.h"

// Copies the client area of the window, or the primary screen for a null window.
bool Capture(HWND window, Image& image) {
  RECT r{};
  if (window) {
    GetClientRect(window, &r);
  } else {
    r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  int w = r.right - r.left, h = r.bottom - r.top;
  // A window without a client area, such as a minimized one, fails here, before any GDI object
  // exists and with image untouched.
  if (w <= 0 || h <= 0) return false;
  HDC source = GetDC(window);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (dib) {
    HGDIOBJ old = SelectObject(memory, dib);
    // CAPTUREBLT includes layered windows lying over the source.
    ok = BitBlt(memory, 0, 0, w, h, source, 0, 0, SRCCOPY | CAPTUREBLT);
    // GDI may batch its drawing, so the copy must be finished before the bits are read directly.
    GdiFlush();
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + size_t(w) * h);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(dib);
  }
  DeleteDC(memory);
  ReleaseDC(window, source);
  return ok;
}

namespace {

// Big-endian for PNG and zlib, little-endian for BMP: 0x01020304 becomes 01 02 03 04 or 04 03 02
// 01.
void Put32(std::string& out, uint32_t v, bool bigEndian) {
  for (int i = 0; i < 4; ++i) out += char(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i));
}

// The CRC-32 that PNG uses, over data from the given offset to its end.
uint32_t Crc32(const std::string& data, size_t from) {
  static uint32_t table[256];
  // Entry 0 is zero even in a finished table, so entry 1 shows whether it has been built.
  if (!table[1])
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < data.size(); ++i) c = table[(c ^ uint8_t(data[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, uint32_t(data.size()), true);
  // Taken after the length field, because the checksum covers the type and the data but not the
  // length.
  size_t start = png.size();
  png += type;
  png += data;
  Put32(png, Crc32(png, start), true);
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor needed.
std::string ZlibStored(const std::string& raw) {
  std::string out = "\x78\x01";
  size_t pos = 0;
  // A stored block holds at most 65535 bytes, its length being 16 bits: 70000 bytes become blocks
  // of 65535 and 4465. The test at the end gives empty input its one, final block too.
  do {
    size_t n = std::min<size_t>(raw.size() - pos, 65535);
    bool last = pos + n == raw.size();
    out += char(last ? 1 : 0);
    out += char(n & 0xFF);
    out += char(n >> 8);
    // The length is repeated with all bits inverted, as the format demands.
    out += char(~n & 0xFF);
    out += char((~n >> 8) & 0xFF);
    out.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  // The Adler-32 checksum of the uncompressed bytes, which ends the stream. For the single byte 97
  // both sums are 98, giving 0x00620062.
  uint32_t a = 1, b = 0;
  for (char c : raw) {
    a = (a + uint8_t(c)) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, b << 16 | a, true);
  return out;
}

std::string Png(const Image& image) {
  std::string raw;
  // Each row takes one filter byte and three bytes a pixel, so a picture of 2 by 2 needs 14 bytes.
  // The top byte of a pixel is dropped.
  raw.reserve(size_t(image.height) * (1 + 3 * size_t(image.width)));
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < image.width; ++x) {
      uint32_t p = image.At(x, y);
      raw += char(p >> 16);
      raw += char(p >> 8);
      raw += char(p);
    }
  }
  std::string header;
  Put32(header, uint32_t(image.width), true);
  Put32(header, uint32_t(image.height), true);
  // The explicit length is needed because the literal contains zero bytes, at which a plain
  // conversion would stop.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", ZlibStored(raw));
  Chunk(png, "IEND", "");
  return png;
}

std::string Bmp(const Image& image) {
  uint32_t dataSize = uint32_t(image.width) * uint32_t(image.height) * 4;
  std::string bmp = "BM";
  // The pixels follow 14 bytes of file header and 40 of info header, hence 54. A picture of 2 by 2
  // gives a file of 70 bytes.
  Put32(bmp, 54 + dataSize, false);
  Put32(bmp, 0, false);
  Put32(bmp, 54, false);
  Put32(bmp, 40, false);
  Put32(bmp, uint32_t(image.width), false);
  Put32(bmp, uint32_t(-image.height), false);  // top-down rows
  bmp += std::string("\x01\x00\x20\x00", 4);   // 1 plane, 32 bits
  for (int i = 0; i < 6; ++i) Put32(bmp, 0, false);
  // The top byte carries no colour and is cleared in the file.
  for (uint32_t p : image.pixels) Put32(bmp, p & 0xFFFFFF, false);
  return bmp;
}

}  // namespace

bool SaveImage(const std::wstring& path, const Image& image) {
  // Ignores case; a path with any other ending gets a PNG.
  bool bmp = path.size() >= 4 && _wcsicmp(path.c_str() + path.size() - 4, L".bmp") == 0;
  return WriteBinaryFile(path, bmp ? Bmp(image) : Png(image));
}

// Accepts only 32-bit files whose pixels start right after the headers, at byte 54. On failure
// image is left unchanged.
bool LoadBmp(const std::wstring& path, Image& image) {
  std::string bytes;
  if (!ReadBinaryFile(path, bytes)) return false;
  auto get32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return v;
  };
  // The length is tested first, since get32 does not check its offset.
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || get32(10) != 54 || uint8_t(bytes[28]) != 32) return false;
  // A negative height: rows top-down; a positive one: bottom-up.
  const int w = int(get32(18)), stored = int(get32(22)), h = stored < 0 ? -stored : stored;
  if (w <= 0 || h <= 0 || bytes.size() < 54 + size_t(w) * size_t(h) * 4) return false;
  image.width = w;
  image.height = h;
  image.pixels.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    // Maps a picture row to its place in the file: with three rows stored bottom-up, row 0 is read
    // from file row 2.
    const size_t row = size_t(stored < 0 ? y : h - 1 - y) * size_t(w);
    for (int x = 0; x < w; ++x) image.pixels[size_t(y) * size_t(w) + size_t(x)] = get32(54 + 4 * (row + size_t(x)));
  }
  return true;
}

// The rectangle must lie wholly inside the picture; it is refused, not clipped. part must be a
// different object from image, because it is resized and emptied before the rows are copied.
bool Crop(const Image& image, int x, int y, int w, int h, Image& part) {
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > image.width || y + h > image.height) return false;
  part.width = w;
  part.height = h;
  part.pixels.clear();
  for (int j = y; j < y + h; ++j)
    part.pixels.insert(part.pixels.end(), image.pixels.begin() + size_t(j) * size_t(image.width) + size_t(x),
                       image.pixels.begin() + size_t(j) * size_t(image.width) + size_t(x + w));
  return true;
}

// An empty result means the pictures are equal. Otherwise it names the first difference, going
// along the rows from the top.
std::string Difference(const Image& now, const Image& other) {
  if (other.width != now.width || other.height != now.height)
    return "the pictures differ in size: " + std::to_string(now.width) + "x" + std::to_string(now.height) + " now, " +
           std::to_string(other.width) + "x" + std::to_string(other.height);
  for (int y = 0; y < other.height; ++y)
    for (int x = 0; x < other.width; ++x)
      if (other.At(x, y) != now.At(x, y)) {
        char text[96];
        snprintf(text, sizeof text, "first differing pixel (%d, %d): %06X now, %06X in the other", x, y,
                 unsigned(now.At(x, y)), unsigned(other.At(x, y)));
        return text;
      }
  return {};
}

bool ReadClipboardBitmap32(Image& image, std::string& why) {
  if (!OpenClipboard(nullptr)) {
    why = "cannot be opened";
    return false;
  }
  bool ok = false;
  // The handle belongs to the clipboard: it is not deleted here and is used only until
  // CloseClipboard.
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) {
    why = "no CF_BITMAP";
  } else if (info.bmBitsPixel != 32) {
    why = "a bitmap of " + std::to_string(info.bmBitsPixel) + " bits a pixel";
  } else if (IsClipboardFormatAvailable(CF_PALETTE)) {
    why = "a palette beside the bitmap";
  } else {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    image.width = info.bmWidth;
    image.height = info.bmHeight;
    image.pixels.assign(size_t(info.bmWidth) * size_t(info.bmHeight), 0);
    HDC dc = GetDC(nullptr);
    // GetDIBits returns the number of rows it copied, so anything but the full height is a
    // failure.
    ok = GetDIBits(dc, bitmap, 0, UINT(info.bmHeight), image.pixels.data(), &bi, DIB_RGB_COLORS) == info.bmHeight;
    ReleaseDC(nullptr, dc);
    if (!ok) why = "its pixels cannot be read";
  }
  CloseClipboard();
  return ok;
}
