// The board window's own art: the glyphs the tool bar's buttons show, the cursors the board
// loads, the menu item's icon and the paint-source swatches.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "art/BoardArt.h"
#include "support/BoardFakes.h"
#include "support/GoldenImage.h"
#include "support/ImageCompare.h"

namespace {

std::uint32_t At(const art::Image& image, int x, int y) {
  return image.Pixels[std::size_t(y) * image.Width + x];
}

int Alpha(std::uint32_t pixel) {
  return int(pixel >> 24);
}

// Pixels at least half opaque, and wholly transparent ones.
int Solid(const art::Image& image) {
  int n = 0;
  for (std::uint32_t p : image.Pixels) n += Alpha(p) >= 128;
  return n;
}
int Clear(const art::Image& image) {
  int n = 0;
  for (std::uint32_t p : image.Pixels) n += Alpha(p) == 0;
  return n;
}

// A picture that shows something and lets the button or the paint show round it.
void ExpectPictureWithAlpha(const art::Image& image, int size, const std::string& what) {
  ASSERT_EQ(image.Width, size) << what;
  ASSERT_EQ(image.Height, size) << what;
  ASSERT_EQ(image.Pixels.size(), std::size_t(size) * size) << what;
  EXPECT_GE(Solid(image), size * size / 16) << what;
  EXPECT_GE(Clear(image), size * size / 16) << what;
}

// ---- Tool bar glyphs ------------------------------------------------------------------

using GlyphRoles = BoardTest;

std::string Ascii(std::u16string_view text) {
  return std::string(text.begin(), text.end());
}

// "sSBSave 14": a button and the glyph it shows.
std::string Shows(std::u16string_view control, int glyph) {
  return Ascii(control) + " " + std::to_string(glyph);
}

// Every button that shows a glyph of the tool bar's list shows the one the table names for
// it, and the table names no glyph for a button that shows another.
TEST_F(GlyphRoles, NameTheGlyphEachButtonShows) {
  auto board = NewBoard();
  for (std::u16string_view tool : {u"sSBRect", u"sSBEllipse"}) {
    SCOPED_TRACE(Ascii(tool) + " down");
    for (TComponent* c : board->Components())
      if (c->Name == tool) static_cast<TSpeedButton*>(c)->SetDown(true);
    board->DrawToolMouseClick(nullptr);

    std::set<std::string> shown, named;
    for (TComponent* c : board->Components())
      if (auto* b = dynamic_cast<TSpeedButton*>(c); b != nullptr && b->Images == &board->sAlphaImageList.List)
        shown.insert(Shows(b->Name, b->ImageIndex));
    for (const art::GlyphRole& role : art::kGlyphRoles)
      if (role.Tool.empty() || role.Tool == tool) named.insert(Shows(role.Control, role.Index));
    EXPECT_EQ(shown, named);
  }
  EXPECT_EQ(TfmPictavo::ToolGlyphCount, art::kGlyphCount);
}

TEST(ToolGlyphs, EachIsADistinctPictureWithAlpha) {
  const std::vector<art::Image>& glyphs = art::ToolGlyphs();
  ASSERT_EQ(glyphs.size(), std::size_t(art::kGlyphCount));
  std::set<std::vector<std::uint32_t>> seen;
  for (int i = 0; i < art::kGlyphCount; ++i) {
    const std::string what = std::to_string(i) + ": " + std::string(art::kGlyphRoles[i].Picture);
    ExpectPictureWithAlpha(glyphs[std::size_t(i)], art::kGlyphSize, what);
    EXPECT_TRUE(seen.insert(glyphs[std::size_t(i)].Pixels).second) << what << " is drawn twice";
  }
  EXPECT_TRUE(art::DrawToolGlyph(-1).Pixels.empty());
  EXPECT_TRUE(art::DrawToolGlyph(art::kGlyphCount).Pixels.empty());
}

// Both builds draw the strip alike: the golden image is compared natively and under Wine.
TEST(ToolGlyphs, StripMatchesTheGoldenImage) {
  constexpr int n = art::kGlyphSize;
  TBitmap32 strip(n * art::kGlyphCount, n);
  for (int i = 0; i < art::kGlyphCount; ++i)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) strip.Pixel(i * n + x, y) = At(art::ToolGlyphs()[std::size_t(i)], x, y);
  EXPECT_TRUE(MatchesGolden(strip, "tool-glyphs"));
}

// Each list is drawn once and kept: drawing anew must give what was kept.
TEST(BoardArt, IsDrawnTheSameEveryTime) {
  for (int i = 0; i < art::kGlyphCount; ++i)
    EXPECT_EQ(art::DrawToolGlyph(i).Pixels, art::ToolGlyphs()[std::size_t(i)].Pixels) << i;
  for (int i = 0; i < art::kToolCursorCount; ++i)
    EXPECT_EQ(art::DrawToolCursor(i).Pixels, art::ToolCursorImages()[std::size_t(i)].Pixels) << i;
  EXPECT_EQ(art::PaintIcon().Pixels, art::PaintIcon().Pixels);
}

// ---- Tool cursors ---------------------------------------------------------------------

using ToolCursors = BoardTest;

TEST_F(ToolCursors, AreTheOnesTheBoardLoads) {
  auto board = NewBoard();
  ASSERT_EQ(view.cursors.size(), std::size_t(art::kToolCursorCount));
  for (const auto& [id, name] : view.cursors) {
    const int i = art::FindToolCursor(name);
    ASSERT_GE(i, 0) << Ascii(name);
    EXPECT_EQ(art::kToolCursors[i].Id, id);
  }
  // The text tool's I-beam and the cross are the system's.
  EXPECT_EQ(art::FindToolCursor(u"IBEAM"), -1);
  EXPECT_EQ(art::FindToolCursor(u"picker"), -1);  // resource names are compared exactly
}

// The tool's working point (a tip, the poured paint, a cross hair's centre) lies on the hot
// spot: the picture itself covers that pixel, not just the light rim round it.
TEST(ToolCursorArt, PutTheToolsWorkingPointOnTheHotSpot) {
  const std::vector<art::Image>& cursors = art::ToolCursorImages();
  ASSERT_EQ(cursors.size(), std::size_t(art::kToolCursorCount));
  for (int i = 0; i < art::kToolCursorCount; ++i) {
    const art::ToolCursorArt& c = art::kToolCursors[i];
    const std::string what = Ascii(c.Name);
    ExpectPictureWithAlpha(cursors[std::size_t(i)], art::kCursorSize, what);
    ASSERT_TRUE(c.HotX >= 0 && c.HotX < art::kCursorSize && c.HotY >= 0 && c.HotY < art::kCursorSize) << what;
    const std::uint32_t hot = At(cursors[std::size_t(i)], c.HotX, c.HotY);
    EXPECT_GE(Alpha(hot), 128) << what;
    EXPECT_NE(hot & 0xFFFFFFu, 0xFFFFFFu) << what << ": only the rim at the hot spot";
  }
}

// ---- The menu item's icon ---------------------------------------------------------------

TEST(PaintIconArt, IsA16x16PictureWithAlpha) {
  ExpectPictureWithAlpha(art::PaintIcon(), art::kPaintIconSize, "PAINTICON");
}

// ---- Swatches -------------------------------------------------------------------------

TBitmap32 ToBitmap(const art::Image& image) {
  TBitmap32 b(image.Width, image.Height);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) b.Pixel(x, y) = At(image, x, y);
  return b;
}

// The colour all over but for the outermost pixel of each corner, which is the key colour
// with alpha 0.
TBitmap32 ExpectedSwatch(std::uint32_t rgb) {
  TBitmap32 b(24, 24, 0xFF000000u | rgb);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{23, 0}, std::pair{0, 23}, std::pair{23, 23}})
    b.Pixel(x, y) = art::kSwatchKeyRgb;
  return b;
}

TEST(Swatch, IsARoundedRectangleOfOneColourOnTheKeyColour) {
  for (std::uint32_t rgb : {0xFFFFFFu, 0x000000u, 0x12AB34u, art::kSwatchKeyRgb})
    EXPECT_TRUE(SameImage(ToBitmap(art::Swatch(rgb)), ExpectedSwatch(rgb))) << std::hex << rgb;
}

using Swatches = BoardTest;

// The board draws its first two swatches, white and black (before its preferences replace
// them), alike but for the colour of what is transparent.
TEST_F(Swatches, AreWhatTheBoardShowsFirst) {
  TfmPictavo board(*engine, Services());
  ASSERT_EQ(board.aiColors.List.Items.size(), 2u);
  for (auto [entry, rgb] : {std::pair{0, 0xFFFFFFu}, std::pair{1, 0x000000u}}) {
    TBitmap32 shown = board.aiColors.List.Items[std::size_t(entry)];
    for (int y = 0; y < shown.Height(); ++y)
      for (TColor32& p : shown.Row(y))
        if (AlphaComponent(p) == 0) p = art::kSwatchKeyRgb;
    EXPECT_TRUE(SameImage(shown, ToBitmap(art::Swatch(rgb)))) << entry;
  }
}

}  // namespace
