/*
 * Turns a bitmap into BMP bytes in memory: PutLE appends each number low byte first whatever the
 * host's byte order, the 54 header bytes first, then the pixels.
 */
#include "board/BmpFile.h"

namespace {

void PutLE(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string BmpFile(const TBitmap32& picture) {
  const std::uint32_t w = std::uint32_t(picture.Width()), h = std::uint32_t(picture.Height());
  // A 2 by 3 picture gives 24 pixel bytes and a 78-byte file.
  const std::uint32_t imageSize = w * h * 4, offset = 14 + 40;
  std::string out;
  out.reserve(offset + imageSize);
  out += "BM";
  PutLE(out, offset + imageSize, 4);
  PutLE(out, 0, 4);  // reserved
  PutLE(out, offset, 4);
  PutLE(out, 40, 4);  // BITMAPINFOHEADER
  PutLE(out, w, 4);
  PutLE(out, h, 4);  // positive: bottom-up
  PutLE(out, 1, 2);  // planes
  PutLE(out, 32, 2);
  PutLE(out, 0, 4);  // BI_RGB
  PutLE(out, imageSize, 4);
  PutLE(out, 0, 4), PutLE(out, 0, 4);  // resolution
  PutLE(out, 0, 4), PutLE(out, 0, 4);  // colours used, important
  // Four-byte pixels keep each row a multiple of four bytes, so no padding is written.
  for (std::int32_t y = picture.Height() - 1; y >= 0; --y)
    for (const TColor32 c : picture.Row(y)) PutLE(out, c, 4);  // B, G, R, A in memory order
  return out;
}
