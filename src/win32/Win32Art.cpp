#include "win32/Win32Art.h"

#include <cstring>
#include <vector>

#include "art/BoardArt.h"

namespace {

struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// A 32-bit top-down DIB section holding the pixels as they are: TColor32 is the DIB's
// byte order (blue, green, red, alpha), and icons and image lists take straight alpha.
HBITMAP ColorBitmap(int width, int height, std::span<const TColor32> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * height) return nullptr;
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) std::memcpy(bits, pixels.data(), pixels.size_bytes());
  return bitmap;
}

// The AND mask: set where the picture is wholly transparent. Rows of a monochrome bitmap
// are padded to 16 bits.
HBITMAP MaskBitmap(int width, int height, std::span<const TColor32> pixels) {
  const int stride = (width + 15) / 16 * 2;
  std::vector<BYTE> bits(std::size_t(stride) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (AlphaComponent(pixels[std::size_t(y) * width + x]) == 0)
        bits[std::size_t(y) * stride + x / 8] |= BYTE(0x80 >> (x % 8));
  return CreateBitmap(width, height, 1, 1, bits.data());
}

UniqueIcon IconFromPixels(int width, int height, std::span<const TColor32> pixels, bool icon, POINT hotSpot) {
  const UniqueBitmap color(ColorBitmap(width, height, pixels));
  if (!color) return {};
  const UniqueBitmap mask(MaskBitmap(width, height, pixels));
  ICONINFO info{};
  info.fIcon = icon ? TRUE : FALSE;
  info.xHotspot = DWORD(hotSpot.x);
  info.yHotspot = DWORD(hotSpot.y);
  info.hbmMask = mask.get();
  info.hbmColor = color.get();
  // The icon holds copies of both bitmaps.
  return UniqueIcon(CreateIconIndirect(&info));
}

std::span<const TColor32> PixelsOf(const art::Image& image) {
  return {image.Pixels.data(), image.Pixels.size()};
}

}  // namespace

UniqueIcon CreateIconFromPixels(int width, int height, std::span<const TColor32> pixels) {
  return IconFromPixels(width, height, pixels, true, {0, 0});
}

UniqueIcon CreateCursorFromPixels(int width, int height, std::span<const TColor32> pixels, POINT hotSpot) {
  return IconFromPixels(width, height, pixels, false, hotSpot);
}

UniqueImageList CreateImageList(int width, int height, int count, std::span<const TColor32> pixels) {
  const UniqueBitmap strip(ColorBitmap(width * count, height, pixels));
  if (!strip) return {};
  UniqueImageList list(ImageList_Create(width, height, ILC_COLOR32, count, 0));
  // A bitmap wider than one image adds as many images as it holds.
  if (!list || ImageList_Add(list.get(), strip.get(), nullptr) < 0) return {};
  return list;
}

UniqueIcon CreatePaintIcon() {
  const art::Image icon = art::PaintIcon();
  return CreateIconFromPixels(icon.Width, icon.Height, PixelsOf(icon));
}

UniqueIcon CreateToolCursor(std::u16string_view resourceName) {
  const int index = art::FindToolCursor(resourceName);
  if (index < 0) return {};
  const art::Image& picture = art::ToolCursorImages()[std::size_t(index)];
  const art::ToolCursorArt& cursor = art::kToolCursors[index];
  return CreateCursorFromPixels(picture.Width, picture.Height, PixelsOf(picture), {cursor.HotX, cursor.HotY});
}

UniqueImageList CreateToolGlyphList() {
  constexpr int n = art::kGlyphSize, count = art::kGlyphCount;
  // Side by side: row y of the strip holds row y of every glyph in turn.
  std::vector<TColor32> strip(std::size_t(n) * n * count);
  for (int i = 0; i < count; ++i) {
    const art::Image& glyph = art::ToolGlyphs()[std::size_t(i)];
    for (int y = 0; y < n; ++y)
      std::memcpy(&strip[(std::size_t(y) * count + i) * n], &glyph.Pixels[std::size_t(y) * n], n * sizeof(TColor32));
  }
  return CreateImageList(n, n, count, strip);
}
