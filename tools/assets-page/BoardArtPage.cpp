// The board window's own art: the tool bar glyphs at their size on buttons and enlarged,
// the cursors enlarged with their hot spot framed and at their size on light and dark
// paint, the menu item's icon, and swatches.
#include <cstdio>
#include <string>

#include "Page.h"
#include "art/BoardArt.h"

namespace {

// Image rows lie one after the other without padding, so pixel (3, 2) of a 16 wide image is
// Pixels[35].
TBitmap32 ToBitmap(const art::Image& image) {
  TBitmap32 b(image.Width, image.Height);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) b.Pixel(x, y) = image.Pixels[std::size_t(y) * image.Width + x];
  return b;
}

constexpr TColor32 kText = Color32(40, 40, 48);
constexpr TColor32 kButtonFace = Color32(240, 240, 240);
constexpr TColor32 kHotSpot = Color32(255, 0, 200);

// The label is drawn straight at the flow's position, without Next, so y has to be moved on by
// hand: 10 pixels of text (5 font rows at zoom 2) and 8 of space.
void Heading(TBitmap32& page, Flow& flow, std::string_view text) {
  flow.NewRow(20);
  Label(page, text, flow.x, flow.y, kText);
  flow.y += 18;
}

// Each picture at its size on a row of backgrounds.
void OnBackgrounds(TBitmap32& page, Flow& flow, const std::vector<TBitmap32>& pictures, int cell) {
  for (TColor32 background : {kButtonFace, clWhite32, Color32(60, 64, 72), Color32(200, 40, 40)}) {
    // Two pixels before each cell and two after the last: 5 pictures in cells of 26 give 5 * 28 +
    // 2 = 142. The drawing below steps by the same cell + 2 and centres each picture in its cell.
    const int w = int(pictures.size()) * (cell + 2) + 2;
    auto [x, y] = flow.Next(w, cell + 4);
    page.FillRect({x, y, x + w, y + cell + 4}, background);
    for (std::size_t i = 0; i < pictures.size(); ++i)
      Put(page, pictures[i], x + 2 + int(i) * (cell + 2) + (cell - pictures[i].Width()) / 2,
          y + 2 + (cell - pictures[i].Height()) / 2);
  }
}

// Enlarged on a checkerboard, with a label under it.
std::pair<int, int> Enlarged(TBitmap32& page, Flow& flow, const TBitmap32& picture, int zoom, std::string_view label) {
  const int w = picture.Width() * zoom, h = picture.Height() * zoom;
  // A character takes 8 pixels at the label's zoom of 2 (3 columns and a blank one), so a long
  // label widens the slot instead of running into the next picture. The 16 below hold a gap of 5,
  // the 10 pixel text and one spare row.
  auto [x, y] = flow.Next(std::max(w, int(label.size()) * 8), h + 16);
  Checkerboard(page, {x, y, x + w, y + h}, zoom * 2);
  Put(page, picture, x, y, zoom);
  Frame(page, {x, y, x + w, y + h}, Gray32(150));
  Label(page, label, x, y + h + 5, kText);
  // The corner of the enlarged picture, from which a caller can find any source pixel by
  // multiplying by zoom.
  return {x, y};
}

}  // namespace

void BoardArtPage(TBitmap32& page, Flow& flow) {
  std::vector<TBitmap32> glyphs;
  for (const art::Image& g : art::ToolGlyphs()) glyphs.push_back(ToBitmap(g));
  Heading(page, flow, "TOOL BAR GLYPHS 0-22");
  OnBackgrounds(page, flow, glyphs, 26);
  flow.NewRow(16);
  for (std::size_t i = 0; i < glyphs.size(); ++i) Enlarged(page, flow, glyphs[i], 4, std::to_string(i));

  Heading(page, flow, "CURSORS, HOT SPOT FRAMED");
  std::vector<TBitmap32> cursors;
  for (const art::Image& c : art::ToolCursorImages()) cursors.push_back(ToBitmap(c));
  // Names and hot spots come from kToolCursors and pictures from ToolCursorImages by the same
  // index, so both have to keep the same order.
  for (int i = 0; i < art::kToolCursorCount; ++i) {
    const art::ToolCursorArt& c = art::kToolCursors[i];
    std::string name(c.Name.begin(), c.Name.end());
    char where[32];
    std::snprintf(where, sizeof where, " (%d,%d)", c.HotX, c.HotY);
    constexpr int zoom = 4;
    auto [x, y] = Enlarged(page, flow, cursors[std::size_t(i)], zoom, name + where);
    // The square that the hot pixel covers after enlarging: HotX 5 at zoom 4 spans 20 to 24 from
    // the picture's left. Frame draws outside that square, so the hot pixel itself stays visible.
    Frame(page, {x + c.HotX * zoom, y + c.HotY * zoom, x + (c.HotX + 1) * zoom, y + (c.HotY + 1) * zoom}, kHotSpot);
  }
  flow.NewRow(16);
  OnBackgrounds(page, flow, cursors, 34);

  Heading(page, flow, "PAINTICON");
  const TBitmap32 icon = ToBitmap(art::PaintIcon());
  OnBackgrounds(page, flow, {icon}, 18);
  Enlarged(page, flow, icon, 8, "");

  Heading(page, flow, "SWATCHES");
  std::vector<TBitmap32> swatches;
  for (std::uint32_t rgb : {0xFFFFFFu, 0x000000u, 0xFF0000u, 0x00FF80u, 0x4080FFu, art::kSwatchKeyRgb})
    swatches.push_back(ToBitmap(art::Swatch(rgb)));
  OnBackgrounds(page, flow, swatches, 26);
  flow.NewRow(16);
  for (const TBitmap32& s : swatches) Enlarged(page, flow, s, 4, "");
}
