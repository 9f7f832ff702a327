/*
 * Draws pictures, checkerboards, frames and small text onto a page bitmap, hands out places for
 * them, and saves the result as PNG. Flow only does arithmetic: it returns a corner and remembers
 * the row's tallest item, and the caller then draws there with the other functions. NewRow has to
 * run after the last item, since only then does y include that row's height and can serve as the
 * height for WritePng.
 */
#include "Page.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "engine/Blend.h"

// Walks the enlarged pixels and divides back to the source: at zoom 4, columns 8 to 11 all read
// source column 2. Pixels off the page are skipped, so left and top may be negative.
void Put(TBitmap32& page, const TBitmap32& src, int left, int top, int zoom) {
  for (int y = 0; y < src.Height() * zoom; ++y)
    for (int x = 0; x < src.Width() * zoom; ++x) {
      if (!page.Contains(left + x, top + y)) continue;
      const TColor32 s = src.Pixel(x / zoom, y / zoom);
      TColor32& d = page.Pixel(left + x, top + y);
      // The page's alpha is forced to 255 whatever the blend leaves there, because WritePng stores
      // the alpha channel and the page must come out opaque.
      d = (BlendPixel(d, s, AlphaComponent(s)) & 0x00FFFFFFu) | 0xFF000000u;
    }
}

void Checkerboard(TBitmap32& page, const TRect& r, int cell) {
  // Squares are counted from r's own corner, so the pattern looks the same wherever the picture
  // lands, with white at the top left.
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (page.Contains(x, y))
        page.Pixel(x, y) = ((x - r.Left) / cell + (y - r.Top) / cell) % 2 ? Gray32(204) : Gray32(255);
}

// The four strips lie just outside r and leave its content untouched; the top and bottom ones
// include the corners.
void Frame(TBitmap32& page, const TRect& r, TColor32 color) {
  page.FillRect({r.Left - 1, r.Top - 1, r.Right + 1, r.Top}, color);
  page.FillRect({r.Left - 1, r.Bottom, r.Right + 1, r.Bottom + 1}, color);
  page.FillRect({r.Left - 1, r.Top, r.Left, r.Bottom}, color);
  page.FillRect({r.Right, r.Top, r.Right + 1, r.Bottom}, color);
}

namespace {

// Rows of three bits, the top row first.
struct Letter {
  char c;
  // Bit 4 is the left column and bit 1 the right: L is 4, 4, 4, 4, 7, a left stem over a full
  // bottom row.
  std::uint8_t rows[5];
};
constexpr Letter kFont[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {',', {0, 0, 0, 2, 4}},
    {'.', {0, 0, 0, 0, 2}}};

}  // namespace

void Label(TBitmap32& page, std::string_view text, int left, int top, TColor32 color, int zoom) {
  for (char ch : text) {
    for (const Letter& l : kFont)
      if (l.c == ch)
        for (int row = 0; row < 5; ++row)
          for (int col = 0; col < 3; ++col)
            if (l.rows[row] & (4 >> col))
              page.FillRect({left + col * zoom, top + row * zoom, left + (col + 1) * zoom, top + (row + 1) * zoom},
                            color);
    // Three columns and a blank one. A character that kFont lacks, such as a space or a small
    // letter, draws nothing but still moves on by this much.
    left += 4 * zoom;
  }
}

// Keeps a margin of 16 at the right. An item too wide for any row still gets a place, at the start
// of a fresh one.
std::pair<int, int> Flow::Next(int w, int h) {
  if (x + w > width - 16) NewRow();
  const std::pair<int, int> at{x, y};
  x += w + 12;
  rowHeight = std::max(rowHeight, h);
  return at;
}

// Called twice in a row, it adds only the second gap, as rowHeight is already 0.
void Flow::NewRow(int gap) {
  x = 16;
  y += rowHeight + gap;
  rowHeight = 0;
}

// Height may be at most the page's own, since libpng reads that many rows from Bits(). BGRA is the
// byte order in memory of a 0xAARRGGBB value on a little-endian machine.
bool WritePng(const TBitmap32& page, int height, const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(page.Width());
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&image, path, 0, page.Bits(), page.Width() * 4, nullptr)) {
    std::fprintf(stderr, "pictavo-assets-page: cannot write %s: %s\n", path, image.message);
    return false;
  }
  std::printf("%s: %d x %d\n", path, page.Width(), height);
  return true;
}
