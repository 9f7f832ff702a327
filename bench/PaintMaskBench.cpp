// Painting the paint source through a coverage mask, and drawing a layer onto the
// picture (the board's composition and commits), beside memcpy of the same bytes and
// pixman.
#include <benchmark/benchmark.h>
#if PICTAVO_HAVE_ANCHORS
#include <pixman.h>
#endif

#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "engine/Blend.h"
#include "engine/CommonGraphics.h"

namespace {

using namespace bench;

void BM_Memcpy_800x600(benchmark::State& state) {
  TBitmap32 a(W, H, clWhite32), b(W, H);
  for (auto _ : state) {
    std::memcpy(b.Bits(), a.Bits(), std::size_t(W) * H * 4);
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_Memcpy_800x600);

void BM_PaintMask_Colour(benchmark::State& state) {
  TBitmap32 mask = SampleMask(), dst(W, H);
  TTexture source;
  source.SetColor(Color32(200, 30, 40));
  for (auto _ : state) {
    PaintThroughMask(dst, mask, source);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_PaintMask_Colour);

void BM_PaintMask_Texture140(benchmark::State& state) {
  TBitmap32 mask = SampleMask(), dst(W, H);
  TTexture source;
  source.AssignTexture(Engine().lTextures[0]);
  for (auto _ : state) {
    PaintThroughMask(dst, mask, source);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_PaintMask_Texture140);

#if PICTAVO_HAVE_ANCHORS
void BM_Pixman_PaintColour(benchmark::State& state) {
  TBitmap32 mask = SampleMask(), dst(W, H);
  pixman_color_t c{0xC8C8, 0x1E1E, 0x2828, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  pixman_image_t* m = Wrap(mask);
  pixman_image_t* d = Wrap(dst);
  const PixmanImages owned{{solid, m, d}};
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, solid, m, d, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_Pixman_PaintColour);

// The fair comparison: pixman takes coverage from alpha, so the intensity mask is first
// converted to a8.
void BM_Pixman_PaintColourWithA8Conversion(benchmark::State& state) {
  TBitmap32 mask = SampleMask(), dst(W, H);
  std::vector<std::uint8_t> a8(std::size_t(W) * H);
  pixman_color_t c{0xC8C8, 0x1E1E, 0x2828, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  pixman_image_t* m = pixman_image_create_bits(PIXMAN_a8, W, H, reinterpret_cast<uint32_t*>(a8.data()), W);
  pixman_image_t* d = Wrap(dst);
  const PixmanImages owned{{solid, m, d}};
  for (auto _ : state) {
    for (std::size_t i = 0; i < a8.size(); ++i) a8[i] = Intensity(mask.Bits()[i]);
    pixman_image_composite32(PIXMAN_OP_SRC, solid, m, d, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_Pixman_PaintColourWithA8Conversion);

void BM_Pixman_PaintTexture140(benchmark::State& state) {
  TBitmap32 mask = SampleMask(), dst(W, H), texture = Engine().lTextures[0];
  pixman_image_t* t = Wrap(texture);
  pixman_image_set_repeat(t, PIXMAN_REPEAT_NORMAL);
  pixman_image_t* m = Wrap(mask);
  pixman_image_t* d = Wrap(dst);
  const PixmanImages owned{{t, m, d}};
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, t, m, d, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_Pixman_PaintTexture140);
#endif

// --- drawing a layer onto the picture (the board's composition and commits) ----------

// A preview-like layer: the colour with coverage alpha in bands, clear elsewhere.
TBitmap32 SampleLayer() {
  TBitmap32 mask = SampleMask(), layer(W, H);
  TTexture source;
  source.SetColor(Color32(20, 90, 200));
  PaintThroughMask(layer, mask, source);
  layer.DrawMode = TDrawMode::dmBlend;
  layer.MasterAlpha = 200;
  return layer;
}

void BM_DrawBitmap_Blend(benchmark::State& state) {
  const TBitmap32 layer = SampleLayer();
  TBitmap32 picture(W, H, clWhite32);
  for (auto _ : state) {
    DrawBitmap(picture, picture.BoundsRect(), layer);
    benchmark::DoNotOptimize(picture.Bits());
  }
}
BENCHMARK(BM_DrawBitmap_Blend);

#if PICTAVO_HAVE_ANCHORS
void BM_Pixman_OverWithMasterAlpha(benchmark::State& state) {
  TBitmap32 layer = SampleLayer(), picture(W, H, clWhite32);
  // pixman wants premultiplied colour; the layer's straight colour is close enough for speed.
  pixman_image_t* s = Wrap(layer);
  pixman_image_t* d = Wrap(picture);
  pixman_color_t c{0, 0, 0, 200 * 257};
  pixman_image_t* master = pixman_image_create_solid_fill(&c);
  const PixmanImages owned{{s, d, master}};
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, master, d, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::DoNotOptimize(picture.Bits());
  }
}
BENCHMARK(BM_Pixman_OverWithMasterAlpha);
#endif

}  // namespace
