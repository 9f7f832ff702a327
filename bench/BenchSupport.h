#pragma once
// What the engine's benchmarks share: the picture's size, one engine, a mask with a
// realistic mix of coverage, and pixman's view of our bitmaps.
#if PICTAVO_HAVE_ANCHORS
#include <pixman.h>
#endif

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Bitmap32.h"
#include "engine/CommonGraphics.h"
#ifdef PICTAVO_WIN32
#include "win32/GdiFontRasterizer.h"
#else
#include "headless/FreeTypeFontRasterizer.h"
#endif

namespace bench {

constexpr int W = 800, H = 600;

inline TdmCommonGraphics& Engine() {
  static TdmCommonGraphics engine;
  return engine;
}

// An engine of its own with the text rasteriser a board of this build has: GDI's under
// Windows, FreeType natively.
inline TdmCommonGraphics& BoardEngine() {
#ifdef PICTAVO_WIN32
  static GdiFontRasterizer fonts;
#else
  static FreeTypeFontRasterizer fonts;
#endif
  static TdmCommonGraphics engine;
  engine.SetFontRasterizer(&fonts);
  return engine;
}

// A mask with a realistic mix: black, a white band, antialiased grey.
inline TBitmap32 SampleMask() {
  TBitmap32 mask(W, H, clBlack32);
  std::mt19937 rng(7);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if ((x / 40 + y / 30) % 3 == 0) mask.Pixel(x, y) = Gray32(static_cast<std::uint8_t>(rng() & 255));
  return mask;
}

#if PICTAVO_HAVE_ANCHORS
inline pixman_image_t* Wrap(TBitmap32& b, pixman_format_code_t format = PIXMAN_a8r8g8b8) {
  return pixman_image_create_bits(format, b.Width(), b.Height(), reinterpret_cast<uint32_t*>(b.Bits()), b.Width() * 4);
}

// Releases a benchmark's pixman images when it ends.
struct PixmanImages {
  std::vector<pixman_image_t*> images;
  ~PixmanImages() {
    for (pixman_image_t* image : images) pixman_image_unref(image);
  }
};
#endif

}  // namespace bench
