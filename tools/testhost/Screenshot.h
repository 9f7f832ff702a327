#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A captured picture, rows top-down, pixels 0x00RRGGBB.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

// The window's client area with its children, or (window null) the whole screen, which
// also holds pop-up menus and drop-downs: they are top-level windows of their own.
bool Capture(HWND window, Image& image);
// PNG unless the path ends in ".bmp".
bool SaveImage(const std::wstring& path, const Image& image);
// A 32-bit BMP as SaveImage writes it (another stand-in's screenshot) or as the plug-in saves
// the picture (rows bottom-up); false otherwise.
bool LoadBmp(const std::wstring& path, Image& image);
// The part of image in the rectangle; false when it reaches outside.
bool Crop(const Image& image, int x, int y, int w, int h, Image& part);
// Empty when equal, else the first differing pixel and both colours.
std::string Difference(const Image& now, const Image& other);
// The clipboard's CF_BITMAP, which must be 32 bits a pixel with no CF_PALETTE beside it.
bool ReadClipboardBitmap32(Image& image, std::string& why);
