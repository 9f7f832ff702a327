#pragma once
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "art/Art.h"

// The board window's own art: the tool bar glyphs, the tool cursors, the menu item's icon
// and the paint-source swatches. Drawn by code like the drawing assets, so both builds
// carry the same pixels, but only when a view asks for them.
namespace art {

// ---- Tool bar glyphs: the image list sAlphaImageList, 24 x 24 with alpha --------------

constexpr int kGlyphSize = 24;
constexpr int kGlyphCount = 23;

// What each glyph shows and the control that shows it. The figure-style buttons show the
// pictures of the figure tool that is down (Tool); the others always show theirs.
struct GlyphRole {
  int Index;
  std::string_view Picture;
  std::u16string_view Control;
  std::u16string_view Tool;
};
inline constexpr GlyphRole kGlyphRoles[] = {
    {0, "the letters aA", u"sSBText", u""},
    {1, "filled disc with border", u"sSBBorderAndFill", u"sSBEllipse"},
    {2, "blue rounded square", u"sSBRect", u""},
    {3, "circle outline", u"sSBBorder", u"sSBEllipse"},
    {4, "green disc", u"sSBEllipse", u""},
    {5, "pencil", u"sSBPen", u""},
    {6, "bold letter b", u"sSBBold", u""},
    {7, "italic letter i", u"sSBItalic", u""},
    {8, "underlined letter u", u"sSBUnderline", u""},
    {9, "crossing straight lines", u"sSBLine", u""},
    {10, "rectangle outline", u"sSBBorder", u"sSBRect"},
    {11, "filled square with border", u"sSBBorderAndFill", u"sSBRect"},
    {12, "filled square without border", u"sSBFill", u"sSBRect"},
    {13, "two pictures", u"sSBCopy", u""},
    {14, "floppy disk", u"sSBSave", u""},
    {15, "filled disc without border", u"sSBFill", u"sSBEllipse"},
    {16, "broom", u"sSBClean", u""},
    {17, "paint bucket", u"sSBBucket", u""},
    {18, "pipette", u"sSBPicker", u""},
    {19, "paint brush", u"sSBBrush", u""},
    {20, "rubber stamp", u"sSBStamp", u""},
    {21, "arrow turning left", u"sSBUndo", u""},
    {22, "arrow turning right", u"sSBRedo", u""},
};
static_assert(std::size(kGlyphRoles) == kGlyphCount);
static_assert([] {
  for (int i = 0; i < kGlyphCount; ++i)
    if (kGlyphRoles[i].Index != i) return false;
  return true;
}());

// Every glyph in index order, drawn once per process on first use.
const std::vector<Image>& ToolGlyphs();
// Glyph index drawn anew; an empty image for an index outside 0..kGlyphCount - 1.
Image DrawToolGlyph(int index);

// ---- Tool cursors: 32 x 32 colour cursors ----------------------------------------------
// The tools without a picture of their own use system cursors, which are not drawn here:
// the text tool the I-beam, the board with no tool down the cross.

constexpr int kCursorSize = 32;

struct ToolCursorArt {
  std::u16string_view Name;  // the resource name the board loads it by
  std::int32_t Id;           // its number in the board's cursor table
  int HotX, HotY;
  std::string_view Picture;
};
inline constexpr ToolCursorArt kToolCursors[] = {
    {u"PICKER", -101, 9, 8, "pipette, tip at the upper left"},
    {u"BUCKET", -102, 5, 25, "tilted paint bucket pouring towards the lower left"},
    {u"RECTANGLE", -103, 5, 5, "small cross hair at the upper left beside a square"},
    {u"ELLIPSE", -104, 5, 5, "small cross hair at the upper left beside a disc"},
    {u"LINE", -105, 5, 5, "small cross hair at the upper left beside two crossing lines"},
    {u"BRUSH", -106, 10, 10, "paint brush, bristles at the upper left"},
    {u"PENCIL", -107, 9, 9, "pencil, tip at the upper left"},
    {u"STAMP", -108, 8, 26, "rubber stamp with a small cross hair at the lower left"},
};
constexpr int kToolCursorCount = static_cast<int>(std::size(kToolCursors));

// The pictures in the order of kToolCursors, drawn once per process on first use.
const std::vector<Image>& ToolCursorImages();
// Cursor index of kToolCursors drawn anew; an empty image for another index.
Image DrawToolCursor(int index);
// The index in kToolCursors of the cursor with that resource name, -1 for none.
int FindToolCursor(std::u16string_view name);

// ---- The menu item's icon "PAINTICON": a palette and a brush, 16 x 16 with alpha -------

constexpr int kPaintIconSize = 16;
Image PaintIcon();

// ---- Paint-source swatches: the glyphs of aiColors --------------------------------------
// A 24 x 24 rounded rectangle with 6 x 6 corner ellipses in one opaque colour. The pixels
// outside it are the key colour, Windows colour 0x101578, with alpha 0: an image list that
// keys on that colour and one that uses the alpha show the same glyph, and a swatch of the
// key colour itself stays visible where the alpha is used.

constexpr int kSwatchSize = 24;
constexpr std::uint32_t kSwatchKeyRgb = 0x781510;  // the Windows colour 0x101578 as RGB
Image Swatch(std::uint32_t rgb);

}  // namespace art
