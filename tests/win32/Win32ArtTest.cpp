// The board's art as Windows objects: what GetIconInfo and the image list report back, and
// what drawing them shows (the right way up, in their colours, blended by their alpha).
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "art/BoardArt.h"
#include "win32/Win32Art.h"

namespace {

// A 32-bit top-down DIB section of one colour, and a device context drawing into it.
class Surface {
 public:
  Surface(int width, int height, TColor32 fill) : width_(width) {
    BITMAPINFO bi{};
    // The negative height makes the DIB top-down, so row 0 is the top row. With 32 bits a pixel
    // the rows have no padding, which lets Pixel index by y * width_ + x.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<TColor32*>(bits);
    std::fill(bits_, bits_ + std::size_t(width) * height, fill);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
  }
  // The bitmap has to leave the device context before it is deleted, so the old object is selected
  // back first. Deleting the bitmap also frees the memory bits_ points to.
  ~Surface() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  // A copy would release the same GDI handles a second time.
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HDC Dc() const { return dc_; }
  TColor32 Pixel(int x, int y) const {
    // GDI may still hold drawing calls in its batch; without the flush the memory read here could
    // be older than what was drawn.
    GdiFlush();
    return bits_[std::size_t(y) * width_ + x];
  }

 private:
  int width_;
  HBITMAP bitmap_ = nullptr;
  TColor32* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// ShowsPicture blends against this colour, so a surface passed to it must have been filled with
// it.
constexpr TColor32 kBackground = Color32(255, 255, 255);

// Each pixel shows the picture's pixel blended over the background, channel by channel
// within a rounding tolerance; on a difference names the first pixel and both colours.
::testing::AssertionResult ShowsPicture(const Surface& s, const art::Image& picture) {
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      const TColor32 p = picture.Pixels[std::size_t(y) * picture.Width + x];
      const int a = AlphaComponent(p);
      const TColor32 shown = s.Pixel(x, y);
      // Only the three colour bytes are compared, at shifts 0, 8 and 16; the surface's own alpha
      // byte is ignored. For a channel of 0 at alpha 128 over white, expected is (0 * 128 + 255 *
      // 127 + 127) / 255 = 127, so 124 to 130 passes.
      for (int shift = 0; shift < 24; shift += 8) {
        const int expected = (int((p >> shift) & 255) * a + int((kBackground >> shift) & 255) * (255 - a) + 127) / 255;
        if (std::abs(int((shown >> shift) & 255) - expected) > 3) {
          char text[96];
          std::snprintf(text, sizeof text, "at (%d, %d): shows %06X for the picture's %08X", x, y,
                        unsigned(shown & 0xFFFFFFu), unsigned(p));
          return ::testing::AssertionFailure() << text;
        }
      }
    }
  return ::testing::AssertionSuccess();
}

struct IconFacts {
  bool ok = false;
  bool isIcon = false;
  POINT hotSpot{};
  int width = 0, height = 0, bitsPerPixel = 0;
};

// A null or already destroyed handle returns the defaults with ok false. GetIconInfo hands out
// bitmaps the caller owns, so both are deleted here; an icon without a colour bitmap also leaves
// ok false.
IconFacts Facts(HICON icon) {
  IconFacts f;
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return f;
  BITMAP color{};
  f.ok = info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof color, &color) != 0;
  f.isIcon = info.fIcon != FALSE;
  f.hotSpot = {LONG(info.xHotspot), LONG(info.yHotspot)};
  f.width = color.bmWidth;
  f.height = color.bmHeight;
  f.bitsPerPixel = color.bmBitsPixel;
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return f;
}

TEST(Win32Art, ToolCursorsCarryTheirHotSpotsAndPictures) {
  for (int i = 0; i < art::kToolCursorCount; ++i) {
    const art::ToolCursorArt& c = art::kToolCursors[i];
    SCOPED_TRACE(std::string(c.Name.begin(), c.Name.end()));
    const UniqueIcon cursor = CreateToolCursor(c.Name);
    const IconFacts f = Facts(cursor.get());
    ASSERT_TRUE(f.ok);
    EXPECT_FALSE(f.isIcon);
    EXPECT_EQ(f.hotSpot.x, c.HotX);
    EXPECT_EQ(f.hotSpot.y, c.HotY);
    EXPECT_EQ(f.width, 32);
    EXPECT_EQ(f.height, 32);
    EXPECT_EQ(f.bitsPerPixel, 32);
    // A new surface for each cursor, since drawing blends over whatever is already there.
    Surface s(32, 32, kBackground);
    ASSERT_TRUE(DrawIconEx(s.Dc(), 0, 0, cursor.get(), 32, 32, 0, nullptr, DI_NORMAL));
    EXPECT_TRUE(ShowsPicture(s, art::ToolCursorImages()[std::size_t(i)]));
  }
  // Names that are no tool cursor's give an empty handle. A failure prints the name's length, so 5
  // means either IBEAM or CROSS.
  for (const char16_t* other : {u"", u"IBEAM", u"CROSS", u"pencil", u"PAINTICON"})
    EXPECT_FALSE(CreateToolCursor(other)) << std::u16string(other).size();
}

TEST(Win32Art, PaintIconIsA16x16IconShowingItsPicture) {
  const UniqueIcon icon = CreatePaintIcon();
  const IconFacts f = Facts(icon.get());
  ASSERT_TRUE(f.ok);
  EXPECT_TRUE(f.isIcon);
  EXPECT_EQ(f.width, 16);
  EXPECT_EQ(f.height, 16);
  Surface s(16, 16, kBackground);
  ASSERT_TRUE(DrawIconEx(s.Dc(), 0, 0, icon.get(), 16, 16, 0, nullptr, DI_NORMAL));
  EXPECT_TRUE(ShowsPicture(s, art::PaintIcon()));
}

TEST(Win32Art, ToolGlyphListHoldsEveryGlyphInIndexOrder) {
  const UniqueImageList list = CreateToolGlyphList();
  ASSERT_TRUE(list);
  EXPECT_EQ(ImageList_GetImageCount(list.get()), art::kGlyphCount);
  int width = 0, height = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list.get(), &width, &height));
  EXPECT_EQ(width, 24);
  EXPECT_EQ(height, 24);
  // Comparing image i with picture i means that two swapped glyphs fail, even though the count is
  // right.
  for (int i = 0; i < art::kGlyphCount; ++i) {
    Surface s(24, 24, kBackground);
    ASSERT_TRUE(ImageList_Draw(list.get(), i, s.Dc(), 0, 0, ILD_NORMAL)) << i;
    EXPECT_TRUE(ShowsPicture(s, art::ToolGlyphs()[std::size_t(i)])) << i << ": " << art::kGlyphRoles[i].Picture;
  }
}

TEST(Win32Art, TheOwnerDestroysTheIcon) {
  HICON held = nullptr;
  {
    const UniqueIcon icon = CreatePaintIcon();
    held = icon.get();
    EXPECT_TRUE(Facts(held).ok);
  }
  // The raw handle outlives its owner only to show that GetIconInfo now refuses it.
  EXPECT_FALSE(Facts(held).ok);
}

TEST(Win32Art, PixelsThatDoNotFitTheirSizeGiveNothing) {
  // One pixel is too few for 2 by 2, which needs four, and for even a single 24 by 24 image; a
  // width of 0 is refused as well.
  const TColor32 one[1] = {clBlack32};
  EXPECT_FALSE(CreateIconFromPixels(2, 2, one));
  EXPECT_FALSE(CreateCursorFromPixels(0, 1, one, {0, 0}));
  EXPECT_FALSE(CreateImageList(24, 24, 2, one));
}

}  // namespace
