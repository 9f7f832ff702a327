// pictavo-assets-page: renders every drawing asset of the engine into one PNG so a
// person can look at them. Usage: pictavo-assets-page [out.png]
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/Blend.h"
#include "engine/CommonGraphics.h"

namespace {

// Draws src scaled by an integer factor at (left, top), blended by its alpha.
void Put(TBitmap32& page, const TBitmap32& src, int left, int top, int zoom = 1) {
  for (int y = 0; y < src.Height() * zoom; ++y)
    for (int x = 0; x < src.Width() * zoom; ++x) {
      if (!page.Contains(left + x, top + y)) continue;
      const TColor32 s = src.Pixel(x / zoom, y / zoom);
      TColor32& d = page.Pixel(left + x, top + y);
      d = (BlendPixel(d, s, AlphaComponent(s)) & 0x00FFFFFFu) | 0xFF000000u;
    }
}

// Lays out items left to right, wrapping at the page width.
struct Flow {
  int x = 16, y = 16, rowHeight = 0, width;
  explicit Flow(int w) : width(w) {}
  std::pair<int, int> Next(int w, int h) {
    if (x + w > width - 16) NewRow();
    const std::pair<int, int> at{x, y};
    x += w + 12;
    rowHeight = std::max(rowHeight, h);
    return at;
  }
  void NewRow(int gap = 12) {
    x = 16;
    y += rowHeight + gap;
    rowHeight = 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "assets.png";
  TdmCommonGraphics engine;
  const int width = 1420;
  TBitmap32 page(width, 2400, Gray32(236));
  Flow flow(width);
  auto section = [&](int gap) { flow.NewRow(gap); };
  TBitmap32 tile;

  for (const TBitmap32& brush : engine.lBrushes) {
    auto [x, y] = flow.Next(64, 64);
    Put(page, brush, x, y, 4);
  }
  for (const TBitmap32& tip : engine.lPen) {
    auto [x, y] = flow.Next(64, 64);
    Put(page, tip, x, y, 4);
  }
  section(28);
  for (const TBitmap32& stamp : engine.lStampes) {
    auto [x, y] = flow.Next(128, 128);
    Put(page, stamp, x, y);
  }
  section(28);
  for (const TBitmap32& texture : engine.lTextures) {
    // Two by two copies show that the texture tiles without seams.
    const int w = std::min(2 * texture.Width(), 400), h = std::min(2 * texture.Height(), 300);
    tile.SetSize(w, h);
    TTexture source;
    source.AssignTexture(texture);
    FillWithSource(tile, source);
    auto [x, y] = flow.Next(w, h);
    Put(page, tile, x, y);
  }
  section(28);
  for (const auto* list : {&engine.aiBrushes, &engine.aiTextures, &engine.aiStampes}) {
    for (const TBitmap32& icon : list->Items) {
      auto [x, y] = flow.Next(icon.Width() * 3, icon.Height() * 3);
      Put(page, icon, x, y, 3);
    }
    section(16);
  }
  const int height = flow.y + 16;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&image, out, 0, page.Bits(), width * 4, nullptr)) {
    std::fprintf(stderr, "pictavo-assets-page: cannot write %s: %s\n", out, image.message);
    return 1;
  }
  std::printf("%s: %d x %d\n", out, width, height);
  return 0;
}
