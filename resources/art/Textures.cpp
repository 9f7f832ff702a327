// The 15 textures: opaque pictures that tile without seams (every pattern's period
// divides the picture's size; noise is periodic), drawn with integer arithmetic.
#include "art/Raster.h"  // first: sets the floating-point mode

#include <algorithm>
#include <functional>

namespace art {
namespace {

using Painter = std::function<std::uint32_t(int x, int y)>;

// C++'s % keeps the sign of v, so a negative remainder is lifted by n and reduced again: Wrap(-1,
// 4) goes -1, 3, 3. The result is in 0..n-1 for positive n, which Stone needs for its cell index
// -1.
int Wrap(int v, int n) {
  return ((v % n) + n) % n;
}
// Triangle wave 0..255..0 with the given period.
int Tri(int v, int period) {
  const int p = Wrap(v, period);
  // The phase is stretched to 0..510 and its upper half folded back. With period 196, p = 98 gives
  // 255 and p = 147 gives 382, folded to 128.
  return p * 510 / period > 255 ? 510 - p * 510 / period : p * 510 / period;
}

Image Paint(int w, int h, const Painter& painter) {
  Image image{w, h, std::vector<std::uint32_t>(std::size_t(w) * h)};
  // Row order matches the index y * w + x. The OR forces the alpha byte to 255, so painters need
  // only supply the colour.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Pixels[std::size_t(y) * w + x] = 0xFF000000u | painter(x, y);
  return image;
}

Image Wood(int w, int h) {
  return Paint(w, h, [=](int x, int y) {
    const int n = Fractal(w, h, x, y, 4, 2, 3, 11);
    // Tiling needs x * 7 to cross whole periods: at w = 140 the period is 196 and 980 is 5 of
    // them. A width that is no multiple of 5 would round the period and leave a seam. The noise
    // only bends the rings.
    const int grain = Tri(x * 7 + n * 3 / 2, w * 7 / 5);  // 5 rings across the width
    const int fine = PeriodicNoise(w, h, 28, 4, 12).At(x, y);
    return Shade(Mix(Rgb(150, 96, 52), Rgb(96, 56, 28), grain), (fine - 128) / 10);
  });
}

Image Brick(int w, int h) {
  // 4 courses of 2 bricks; every other course shifted by half a brick.
  return Paint(w, h, [=](int x, int y) {
    const int courseH = h / 4, brickW = w / 2;
    const int course = y / courseH, yy = y % courseH;
    // Wrapping at w before taking the brick remainder lets a brick cut by the right edge go on at
    // the left. In an odd course x = 139 becomes 174, then 34, and x = 0 becomes 35, the next
    // column of the same brick.
    const int xx = Wrap(x + (course % 2) * brickW / 2, w) % brickW;
    const int n = Fractal(w, h, x, y, 10, 10, 2, 21);
    // Each brick carries mortar on its top and left only; the neighbours' mortar closes the other
    // two sides.
    if (yy < 3 || xx < 3) return Shade(Rgb(196, 190, 178), (n - 128) / 6);  // mortar
    // The hash takes the wrapped brick number, so both halves of a brick split by the picture's
    // edge get one tone, 0 to 39.
    const int tone =
        int(Hash(std::uint32_t(course), std::uint32_t(Wrap(x + (course % 2) * brickW / 2, w) / brickW), 5) % 40);
    return Shade(Rgb(168 - tone / 2, 70 + tone / 4, 48), (n - 128) / 4);
  });
}

Image Fabric(int w, int h) {
  // A plain weave: threads 5 pixels wide, over and under in a checker.
  return Paint(w, h, [=](int x, int y) {
    const int cx = x / 5, cy = y / 5, px = x % 5, py = y % 5;
    const bool warp = (cx + cy) % 2 == 0;
    // Distance from the thread's nearer side: 0, 1, 2, 1, 0 over its 5 pixels. The shading below
    // turns that into -14, -6, 2, -6, -14, which makes the thread look round.
    const int edge = warp ? std::min(px, 4 - px) : std::min(py, 4 - py);
    const int n = PeriodicNoise(w, h, 20, 20, 31).At(x, y);
    const std::uint32_t base = warp ? Rgb(70, 96, 150) : Rgb(92, 120, 172);
    return Shade(base, edge * 8 - 14 + (n - 128) / 16);
  });
}

Image Stone(int w, int h) {
  // Cobbles: periodic cells around jittered centres, darker towards the joints.
  const int cells = 4;
  return Paint(w, h, [=](int x, int y) {
    // Keeps the squared distances to the nearest and second nearest centre. Both start above any
    // distance that can occur in these small pictures.
    int best = 1 << 30, second = 1 << 30, id = 0;
    for (int j = -1; j <= cells; ++j)
      for (int i = -1; i <= cells; ++i) {
        // Cells past the edges are the wrapped cells moved by a whole picture.
        const int wi = Wrap(i, cells), wj = Wrap(j, cells);
        const std::uint32_t hh = Hash(std::uint32_t(wi), std::uint32_t(wj), 41);
        // The hash uses the wrapped index, so a copy past the edge has the same jitter as its
        // original. The last term moves it: i = -1 gives wi = 3 and (-1 - 3) / 4 = -1, one width
        // to the left; i = 4 gives one width to the right.
        const int cx = wi * w / cells + int(hh % std::uint32_t(w / cells)) + (i - wi) / cells * w;
        const int cy = wj * h / cells + int((hh >> 8) % std::uint32_t(h / cells)) + (j - wj) / cells * h;
        const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d < best) {
          // The old best must be handed down before it is overwritten, or the second distance
          // would be lost.
          second = best;
          best = d;
          id = int(hh % 50);
        } else if (d < second) {
          second = d;
        }
      }
    // Zero where two centres are equally near, which is the middle of a joint, and growing into
    // the stone. Below 40 it fades from the joint colour, from 40 on the stone is pure.
    const int joint = std::min(255, (second - best) / 3);
    const int n = Fractal(w, h, x, y, 7, 7, 3, 42);
    const std::uint32_t stone = Shade(Rgb(128 + id / 2, 124 + id / 3, 118), (n - 128) / 3);
    return Mix(Rgb(60, 58, 56), stone, joint < 40 ? joint * 6 : 255);
  });
}

Image Grass(int w, int h) {
  return Paint(w, h, [=](int x, int y) {
    const int blades = PeriodicNoise(w, h, 49, 4, 51).At(x, y);
    const int patches = Fractal(w, h, x, y, 3, 3, 2, 52);
    const std::uint32_t c = Mix(Rgb(40, 110, 30), Rgb(120, 180, 60), blades);
    return Shade(c, (patches - 128) / 3);
  });
}

Image Water(int w, int h) {
  return Paint(w, h, [=](int x, int y) {
    const int n = Fractal(w, h, x, y, 4, 4, 3, 61);
    // At h = 140 the period is 56 and y * 2 covers 280, exactly 5 periods. The division comes
    // first, so h must stay a multiple of 5.
    const int wave = Tri(y * 2 + n / 2, h / 5 * 2);  // 5 ripples down the picture
    const std::uint32_t c = Mix(Rgb(20, 80, 150), Rgb(70, 150, 210), wave);
    // Only the crests get foam: wave 236 to 255 gives weights 12 to 240.
    return wave > 235 ? Mix(c, Rgb(220, 240, 255), (wave - 235) * 12) : c;
  });
}

Image Sand(int w, int h) {
  return Paint(w, h, [=](int x, int y) {
    const int grain = int(Hash(std::uint32_t(x), std::uint32_t(y), 71) % 41) - 20;
    // At 100 x 100 the period is 50: x crosses 2 periods and y * 2 crosses 4, so both directions
    // close.
    const int dunes = Tri(x + y * 2 + Fractal(w, h, x, y, 2, 2, 2, 72) / 4, w / 2);
    return Shade(Mix(Rgb(214, 186, 132), Rgb(236, 212, 160), dunes), grain);
  });
}

Image Tiles(int w, int h) {
  // Ceramic tiles, 2 x 2 per picture, with grout lines.
  return Paint(w, h, [=](int x, int y) {
    const int tx = x % (w / 2), ty = y % (h / 2);
    if (tx < 2 || ty < 2) return Rgb(210, 210, 200);
    const bool dark = ((x / (w / 2)) + (y / (h / 2))) % 2 == 1;
    // Distance to the nearest tile edge, capped at 6 below: shading climbs from -6 beside the far
    // edges to 4 inside, like a rounded rim.
    const int glaze = std::min({tx, ty, w / 2 - tx, h / 2 - ty});
    return Shade(dark ? Rgb(40, 110, 130) : Rgb(236, 236, 226), std::min(glaze, 6) * 2 - 8);
  });
}

Image Marble(int w, int h) {
  return Paint(w, h, [=](int x, int y) {
    const int n = Fractal(w, h, x, y, 3, 3, 4, 81);
    const int vein = Tri(x + y + n * 2, w / 3);  // w = h, a multiple of 3
    // With period 35 only five phases (33, 34, 0, 1, 2) fall below 40, so veins stay thin. The
    // weight peaks at 191, short of the full vein colour.
    const int v = vein < 40 ? 255 - vein * 6 : 0;
    return Mix(Rgb(236, 234, 228), Rgb(120, 122, 130), v * 3 / 4);
  });
}

Image Camouflage(int w, int h) {
  return Paint(w, h, [=](int x, int y) {
    const int n = Fractal(w, h, x, y, 4, 4, 3, 91);
    const int m = Fractal(w, h, x, y, 5, 5, 2, 92);
    // The first match wins, so dark patches lie over brown ones, and brown over the two remaining
    // shades.
    if (n > 150) return Rgb(60, 70, 40);
    if (m > 140) return Rgb(120, 104, 70);
    return n > 110 ? Rgb(90, 112, 58) : Rgb(150, 150, 100);
  });
}

Image Sky(int w, int h) {
  return Paint(w, h, [=](int x, int y) {
    const int n = Fractal(w, h, x, y, 4, 4, 4, 101);
    // Noise up to 120 is clear sky, 184 and above full cloud, with a soft edge between.
    const int cloud = std::clamp((n - 120) * 4, 0, 255);
    return Mix(Rgb(90, 150, 225), Rgb(250, 250, 252), cloud);
  });
}

Image Lava(int w, int h) {
  return Paint(w, h, [=](int x, int y) {
    const int n = Fractal(w, h, x, y, 5, 5, 4, 111);
    // The phase comes from the noise alone, so cracks follow its contour lines; n = 43 gives 129
    // and a crack of 254, glowing.
    const int crack = Tri(n * 3, 256);
    if (crack > 200) return Mix(Rgb(255, 140, 20), Rgb(255, 230, 120), (crack - 200) * 4);
    return Mix(Rgb(40, 16, 12), Rgb(140, 36, 10), crack);
  });
}

Image Dots(int w, int h) {
  // Polka dots: one full dot per tile and a quarter in each corner.
  return Paint(w, h, [=](int x, int y) {
    auto disc = [&](int cx2, int cy2) {  // centre in half pixels
      // Doubled coordinates keep pixel centres and the middle of an odd height (41) whole numbers.
      // The radius is 9 pixels, doubled and squared to 4 * 81.
      const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
      return dx * dx + dy * dy <= 4 * 81;
    };
    const bool on = disc(w, h) || disc(0, 0) || disc(2 * w, 0) || disc(0, 2 * h) || disc(2 * w, 2 * h);
    return on ? Rgb(230, 60, 80) : Rgb(252, 240, 220);
  });
}

Image DiamondPlate(int w, int h) {
  // Metal with raised ridges in alternating directions on a 25 x 25 grid.
  return Paint(w, h, [=](int x, int y) {
    const int n = PeriodicNoise(w, h, 40, 30, 131).At(x, y);
    const int cx = x % 25 - 12, cy = y % 25 - 12;
    const bool flip = ((x / 25) + (y / 25)) % 2 == 1;
    // u runs across the ridge and v along it; flip swaps the two diagonals. The grid has 8 x 6
    // cells, both even, so the alternation also holds across the edges.
    const int u = flip ? cx + cy : cx - cy, v = flip ? cx - cy : cx + cy;
    const bool ridge = (u < 0 ? -u : u) <= 3 && (v < 0 ? -v : v) <= 12;
    const std::uint32_t base = Shade(Rgb(150, 154, 160), (n - 128) / 6);
    if (!ridge) return base;
    return Shade(base, u < 0 ? 40 : -30);
  });
}

Image Tartan(int w, int h) {
  // Crossing stripes; the band pattern repeats 4 times across and 3 times down.
  auto band = [](int v, int period) {
    // With period 50: 0..7 is colour 2, 8..15 colour 0, 16..24 colour 1, and the rest colour 0.
    const int p = v % period;
    return p < period / 6 ? 2 : (p < period / 3 ? 0 : (p < period / 2 ? 1 : 0));
  };
  return Paint(w, h, [=](int x, int y) {
    const std::uint32_t colours[3] = {Rgb(30, 80, 50), Rgb(170, 30, 40), Rgb(20, 30, 90)};
    const std::uint32_t a = colours[band(x, w / 4)], b = colours[band(y, h / 3)];
    // Diagonals 2 pixels wide that repeat every 4, so both sides must be multiples of 4, as 200
    // and 144 are.
    const bool twill = ((x + y) / 2) % 2 == 0;
    return Mix(twill ? a : b, twill ? b : a, 90);
  });
}

}  // namespace

const std::vector<Image>& Textures() {
  // Painted once, on the first call; later calls return the same vector.
  static const std::vector<Image> textures = [] {
    struct Entry {
      Image (*paint)(int, int);
      int w, h;
    };
    // A texture's index is its place here. The sizes suit the divisions in the painters, so check
    // those before changing one.
    const Entry entries[15] = {{Wood, 140, 140},   {Brick, 140, 140},        {Fabric, 100, 100}, {Stone, 98, 98},
                               {Grass, 98, 97},    {Water, 140, 140},        {Sand, 100, 100},   {Tiles, 70, 70},
                               {Marble, 105, 105}, {Camouflage, 140, 140},   {Sky, 200, 200},    {Lava, 200, 200},
                               {Dots, 60, 41},     {DiamondPlate, 200, 150}, {Tartan, 200, 144}};
    std::vector<Image> out;
    for (const Entry& e : entries) out.push_back(e.paint(e.w, e.h));
    return out;
  }();
  return textures;
}

}  // namespace art
