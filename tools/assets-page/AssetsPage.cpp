// The engine's drawing assets: brush shapes, pen tip, stamps, textures (two by two, to show
// that they tile) and the choosers' icons.
#include <algorithm>

#include "Page.h"
#include "engine/CommonGraphics.h"

// Each Next reserves a slot and Put draws into it without clipping to it, so the slot has to be as
// large as the drawn picture. For the brushes and tips, 64 pixels at zoom 4 hold 16 x 16.
void AssetsPage(TBitmap32& page, Flow& flow) {
  TdmCommonGraphics engine;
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
    // Two repeats each way up to a cap of 400 x 300: a 250 x 100 texture gets a 400 x 200 tile and
    // is cut off in its second repeat.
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
    // Closes the row so that the next list's icons start on their own.
    section(16);
  }
}
