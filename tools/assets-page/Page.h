#pragma once
// What the asset pages share: a page to draw on, items laid out in rows, PNG output.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Bitmap32.h"

// Draws src scaled by an integer factor at (left, top), blended by its alpha.
void Put(TBitmap32& page, const TBitmap32& src, int left, int top, int zoom = 1);
// A checkerboard, so that transparent and half-transparent pixels show as such.
void Checkerboard(TBitmap32& page, const TRect& r, int cell);
// A one-pixel frame round r.
void Frame(TBitmap32& page, const TRect& r, TColor32 color);
// Capitals, digits and a few signs in a 3 x 5 pixel font, each pixel zoom x zoom.
void Label(TBitmap32& page, std::string_view text, int left, int top, TColor32 color, int zoom = 2);

// Lays out items left to right, wrapping at the page width.
struct Flow {
  int x = 16, y = 16, rowHeight = 0, width;
  explicit Flow(int w) : width(w) {}
  std::pair<int, int> Next(int w, int h);
  void NewRow(int gap = 12);
};

// Writes the page's top rows, up to height, as PNG; false (and a message) on failure.
bool WritePng(const TBitmap32& page, int height, const char* path);

// The pages: the engine's drawing assets, and the board window's own art.
void AssetsPage(TBitmap32& page, Flow& flow);
void BoardArtPage(TBitmap32& page, Flow& flow);
