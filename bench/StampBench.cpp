// Stamps and the pen tip: stretching a stamp, whole DrawStamp calls and ScalePen beside
// pixman's filters.
#include <benchmark/benchmark.h>
#if PICTAVO_HAVE_ANCHORS
#include <pixman.h>
#endif

#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "engine/CommonGraphics.h"
#include "engine/Resample.h"

namespace {

using namespace bench;

// The argument is the side of the square drawn: 40 shrinks the stamp, 128 keeps its size and 256
// doubles it, so reduction, plain copying and enlargement are timed apart.
void BM_Stretch128To(benchmark::State& state) {
  const int size = int(state.range(0));
  TBitmap32 out(size, size);
  const TBitmap32& stamp = Engine().lStampes[1];
  for (auto _ : state) {
    StretchLinear(out, {0, 0, size, size}, stamp);
    benchmark::DoNotOptimize(out.Bits());
  }
}
BENCHMARK(BM_Stretch128To)->Arg(40)->Arg(128)->Arg(256);

#if PICTAVO_HAVE_ANCHORS
void BM_Pixman_Bilinear128To(benchmark::State& state) {
  const int size = int(state.range(0));
  TBitmap32 out(size, size), stamp = Engine().lStampes[1];
  pixman_image_t* s = Wrap(stamp);
  pixman_image_t* d = Wrap(out);
  pixman_transform_t t;
  // A pixman transform maps destination pixels back to source pixels, so the factor is 128 / size
  // and not its inverse: 3.2 source pixels a step for size 40, 0.5 for size 256.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(128.0 / size), pixman_double_to_fixed(128.0 / size));
  pixman_image_set_transform(s, &t);
  // Bilinear reads the same 2 x 2 neighbours whatever the scale, so at size 40 it passes over
  // source pixels; its time there is for less work than a filter widened to the reduction.
  pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  const PixmanImages owned{{s, d}};
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, size, size);
    benchmark::DoNotOptimize(out.Bits());
  }
}
BENCHMARK(BM_Pixman_Bilinear128To)->Arg(40)->Arg(128)->Arg(256);

// The like-for-like anchor: pixman's separable convolution with a linear (tent) kernel
// scaled to the reduction, as our triangle filter.
void BM_Pixman_Triangle128To(benchmark::State& state) {
  const int size = int(state.range(0));
  TBitmap32 out(size, size), stamp = Engine().lStampes[1];
  pixman_image_t* s = Wrap(stamp);
  pixman_image_t* d = Wrap(out);
  const pixman_fixed_t scale = pixman_double_to_fixed(128.0 / size);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, scale, scale);
  pixman_image_set_transform(s, &t);
  int n = 0;
  // Sets n to the number of values in the returned array, which the filter call needs beside it.
  // The last two arguments are bits of subpixel position, so 4 gives 16 phases on each axis.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &n, scale, scale, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR, 4, 4);
  pixman_image_set_filter(s, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  // The image keeps its own copy of the parameters, so the array can go before the first
  // composite.
  free(params);
  const PixmanImages owned{{s, d}};
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, size, size);
    benchmark::DoNotOptimize(out.Bits());
  }
}
BENCHMARK(BM_Pixman_Triangle128To)->Arg(40);

// A whole stamp done with pixman: clear the mask, the bilinear stamp into its square, the
// mask converted to a8 and the colour painted through it.
void BM_Pixman_WholeStamp(benchmark::State& state) {
  const int size = int(state.range(0));
  TBitmap32 mask(W, H), dst(W, H), stamp = Engine().lStampes[1];
  std::vector<std::uint8_t> a8(std::size_t(W) * H);
  pixman_image_t* s = Wrap(stamp);
  pixman_image_t* m = Wrap(mask);
  pixman_image_t* d = Wrap(dst);
  // This image lies directly over a8, so values written there in the loop reach the next composite
  // without a new image. The stride is in bytes and pixman needs a multiple of four, so W must be
  // divisible by 4.
  pixman_image_t* m8 = pixman_image_create_bits(PIXMAN_a8, W, H, reinterpret_cast<uint32_t*>(a8.data()), W);
  pixman_color_t c{0, 0, 0, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(128.0 / size), pixman_double_to_fixed(128.0 / size));
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Centres the square on (400, 300), the point BM_DrawStamp passes: size 40 starts at (380, 280),
  // size 128 at (336, 236).
  const int left = 400 - size / 2, top = 300 - size / 2;
  const PixmanImages owned{{s, m, d, m8, solid}};
  for (auto _ : state) {
    pixman_fill(reinterpret_cast<uint32_t*>(mask.Bits()), W, 32, 0, 0, W, H, 0xFF000000u);
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, m, 0, 0, 0, 0, left, top, size, size);
    for (std::size_t i = 0; i < a8.size(); ++i) a8[i] = Intensity(mask.Bits()[i]);
    // The SRC operator replaces the destination even where coverage is zero, so nothing from the
    // previous iteration shows through.
    pixman_image_composite32(PIXMAN_OP_SRC, solid, m8, d, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_Pixman_WholeStamp)->Arg(40)->Arg(128);
#endif

void BM_DrawStamp(benchmark::State& state) {
  const int size = int(state.range(0));
  TBitmap32 mask(W, H), dst(W, H);
  TTexture source;
  source.SetColor(clBlack32);
  for (auto _ : state) Engine().DrawStamp(400, 300, size, dst, Engine().lStampes[1], mask, source);
}
BENCHMARK(BM_DrawStamp)->Arg(40)->Arg(128);

void BM_ScalePen(benchmark::State& state) {
  const int size = int(state.range(0));
  TMyBitmap32 tip;
  Engine().SetPen(tip, 16);
  for (auto _ : state) {
    // ScalePen changes the bitmap it is given, so each iteration scales a fresh copy of the tip;
    // the copy is part of the measured time.
    TBitmap32 pen = tip;
    TdmCommonGraphics::ScalePen(pen, size);
    benchmark::DoNotOptimize(pen.Bits());
  }
}
BENCHMARK(BM_ScalePen)->Arg(5)->Arg(16);

}  // namespace
