// pictavo-assets-page: renders our art into two PNG files so a person can look at it: the
// engine's drawing assets, and the board window's glyphs, cursors, menu icon and swatches.
// Usage: pictavo-assets-page [assets.png [board-art.png]]
#include <tuple>

#include "Page.h"

int main(int argc, char** argv) {
  const char* assets = argc > 1 ? argv[1] : "assets.png";
  const char* boardArt = argc > 2 ? argv[2] : "board-art.png";
  bool ok = true;
  for (auto [draw, path, width] : {std::tuple{&AssetsPage, assets, 1420}, std::tuple{&BoardArtPage, boardArt, 1180}}) {
    TBitmap32 page(width, 2400, Gray32(236));
    Flow flow(width);
    draw(page, flow);
    flow.NewRow(0);
    ok = WritePng(page, flow.y + 4, path) && ok;
  }
  return ok ? 0 : 1;
}
