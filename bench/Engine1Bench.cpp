// Paint through the mask, strokes, stamps and ScalePen beside their anchors: memcpy of the
// same bytes, pixman and cairo.
#include <benchmark/benchmark.h>
#include <cairo/cairo.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/Blend.h"
#include "engine/CommonGraphics.h"
#include "engine/Resample.h"
#include "engine/Stroke.h"

namespace {

// Prepares bitmaps, paint sources and library images before each timed loop, so the figures cover
// the drawing plus whatever copy or conversion stands inside the loop. One shared engine supplies
// the pens, brush, texture and stamp, and fixed random seeds give the engine and the library cases
// the same mask and the same 500-point stroke. The pixman images are views onto the bitmaps' own
// pixels, so drawing through a view changes the bitmap, and the bitmap has to outlive the view.
// Sizes and positions are matched by hand between neighbouring cases: changing one side alone
// makes the pair incomparable.
constexpr int W = 800, H = 600;

// Built on the first call and kept until the program ends, so the cases here share one set of
// pens, brushes, textures and stamps.
TdmCommonGraphics& Engine() {
  static TdmCommonGraphics engine;
  return engine;
}

// A mask with a realistic mix: black, a white band, antialiased grey.
TBitmap32 SampleMask() {
  TBitmap32 mask(W, H, clBlack32);
  // The fixed seed gives each case that calls this the same mask, run after run.
  std::mt19937 rng(7);
  // The picture is cut into 20 x 20 cells of 40 x 30 pixels, and each third diagonal of cells gets
  // random grey. In the top row of cells x = 0..39 and 120..159 are grey with black between; one
  // row down the grey starts at x = 80. That makes 133 of the 400 cells, about a third of the
  // picture.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if ((x / 40 + y / 30) % 3 == 0) mask.Pixel(x, y) = Gray32(static_cast<std::uint8_t>(rng() & 255));
  return mask;
}

// A view, not a copy: pixman reads and writes b's pixels directly, with rows of Width * 4 bytes
// and no padding. The caller owns the returned reference and must release it before b goes away.
pixman_image_t* Wrap(TBitmap32& b, pixman_format_code_t format = PIXMAN_a8r8g8b8) {
  return pixman_image_create_bits(format, b.Width(), b.Height(), reinterpret_cast<uint32_t*>(b.Bits()), b.Width() * 4);
}

// Releases a benchmark's pixman images when it ends.
struct PixmanImages {
  std::vector<pixman_image_t*> images;
  ~PixmanImages() {
    // Gives up the single reference that the create call returned, so an image may be listed only
    // once.
    for (pixman_image_t* image : images) pixman_image_unref(image);
  }
};

// --- paint through the mask --------------------------------------------------------

void BM_Memcpy_800x600(benchmark::State& state) {
  TBitmap32 a(W, H, clWhite32), b(W, H);
  for (auto _ : state) {
    // 800 * 600 * 4 = 1,920,000 bytes, the amount written by one pass over the whole picture.
    std::memcpy(b.Bits(), a.Bits(), std::size_t(W) * H * 4);
    // Nothing reads the copy afterwards; handing out the pointer keeps the compiler from dropping
    // the work.
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_Memcpy_800x600);

void BM_PaintMask_Colour(benchmark::State& state) {
  TBitmap32 mask = SampleMask(), dst(W, H);
  TTexture source;
  // The same colour as in the pixman cases below, where each channel is written in 16 bits.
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

void BM_Pixman_PaintColour(benchmark::State& state) {
  TBitmap32 mask = SampleMask(), dst(W, H);
  // pixman's channels have 16 bits, so a byte v becomes v * 257: 200 is 0xC8 and gives 0xC8C8, 30
  // gives 0x1E1E, 40 gives 0x2828.
  pixman_color_t c{0xC8C8, 0x1E1E, 0x2828, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  pixman_image_t* m = Wrap(mask);
  pixman_image_t* d = Wrap(dst);
  // Declared after the bitmaps and therefore destroyed before them, so the views are released
  // while their pixels still exist.
  const PixmanImages owned{{solid, m, d}};
  for (auto _ : state) {
    // The mask goes in as it is, so pixman weights the colour by the mask's alpha byte and not by
    // its grey level.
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
  // pixman needs rows that are a multiple of 4 bytes long. 800 bytes are 200 words, so a8 needs no
  // padding; a width not divisible by 4 would need a longer stride and a larger buffer.
  pixman_image_t* m = pixman_image_create_bits(PIXMAN_a8, W, H, reinterpret_cast<uint32_t*>(a8.data()), W);
  pixman_image_t* d = Wrap(dst);
  const PixmanImages owned{{solid, m, d}};
  for (auto _ : state) {
    // Converted inside the loop on purpose of the comparison: the engine reads intensities
    // straight from the 32-bit mask, and its time includes that.
    for (std::size_t i = 0; i < a8.size(); ++i) a8[i] = Intensity(mask.Bits()[i]);
    pixman_image_composite32(PIXMAN_OP_SRC, solid, m, d, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_Pixman_PaintColourWithA8Conversion);

void BM_Pixman_PaintTexture140(benchmark::State& state) {
  // The texture is copied into a local bitmap, so the pixman view refers to that copy and not to
  // the engine's own texture.
  TBitmap32 mask = SampleMask(), dst(W, H), texture = Engine().lTextures[0];
  pixman_image_t* t = Wrap(texture);
  // Tiles the texture. Without a repeat mode pixman reads transparent pixels wherever the picture
  // reaches past the texture's edge.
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

// --- strokes ---------------------------------------------------------------------------

TMyBitmap32 Brush() {
  TMyBitmap32 b;
  Engine().SetBrush(b, 0);
  return b;
}
TMyBitmap32 Pen16() {
  TMyBitmap32 p;
  Engine().SetPen(p, 16);
  return p;
}

void BM_Segment_Brush16(benchmark::State& state) {
  TBitmap32 mask(W, H, clBlack32);
  const TMyBitmap32 brush = Brush();
  for (auto _ : state) {
    benchmark::DoNotOptimize(SweepSegment(mask, brush, {400, 300}, {408, 306}));
  }
}
BENCHMARK(BM_Segment_Brush16);

void BM_Cairo_Segment_256Lines(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, 1);
  const TMyBitmap32 brush = Brush();
  for (auto _ : state) {
    // Up to 256 lines stand in for one sweep: each brush pixel that isn't clear draws its own
    // line, with its alpha as the line's opacity, so alpha 51 is drawn at 0.2.
    for (int px = 0; px < 16; ++px)
      for (int py = 0; py < 16; ++py) {
        const int a = AlphaComponent(brush.Pixel(px, py));
        // A clear brush pixel would leave no mark, so its line isn't drawn or timed.
        if (a == 0) continue;
        cairo_set_source_rgba(cr, 1, 1, 1, a / 255.0);
        // The halves put the line ends on pixel centres. Brush pixel (8, 8) runs from (400.5,
        // 300.5) to (408.5, 306.5), the same move of 8 across and 6 down as the engine's segment
        // above.
        cairo_move_to(cr, 392.5 + px, 292.5 + py);
        cairo_line_to(cr, 400.5 + px, 298.5 + py);
        cairo_stroke(cr);
      }
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_Cairo_Segment_256Lines);

// A random walk with a fixed seed, so the brush, pen, cairo and preview cases all follow the same
// points.
std::vector<TPoint> Stroke500() {
  std::vector<TPoint> points;
  std::mt19937 rng(3);
  int x = 400, y = 300;
  for (int i = 0; i < 500; ++i) {
    // Each step is -10..10. The cast to int comes before the subtraction, because an unsigned 3 -
    // 10 would wrap to a huge value. Clamping x to 20..780 and y to 20..580 leaves room for a
    // 16-pixel tip on all sides.
    x = std::clamp(x + int(rng() % 21) - 10, 20, W - 20);
    y = std::clamp(y + int(rng() % 21) - 10, 20, H - 20);
    points.push_back({x, y});
  }
  return points;
}

void StrokeBench(benchmark::State& state, const TBitmap32& pen) {
  TBitmap32 mask(W, H, clBlack32), dst(W, H);
  const std::vector<TPoint> points = Stroke500();
  TTexture source;
  source.SetColor(clBlack32);
  for (auto _ : state) Engine().DrawPolyLine(points, dst, pen, mask, 0, source);
}
void BM_Stroke500_Brush16(benchmark::State& state) {
  // The temporary brush lives until StrokeBench returns, so the reference it takes stays valid
  // through the whole loop.
  StrokeBench(state, Brush());
}
void BM_Stroke500_Pen16(benchmark::State& state) {
  StrokeBench(state, Pen16());
}
BENCHMARK(BM_Stroke500_Brush16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stroke500_Pen16)->Unit(benchmark::kMillisecond);

// cairo strokes the same polyline 16 pixels wide with round joins (one path, not a sweep).
void BM_Cairo_Stroke500_Width16(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surface);
  const std::vector<TPoint> points = Stroke500();
  cairo_set_line_width(cr, 16);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (auto _ : state) {
    // Painting opaque black first clears the previous iteration's stroke; otherwise white would be
    // drawn onto white.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // Starts the path at the first point, so the list must not be empty. The loop then names that
    // point once more, which only adds a piece of no length.
    cairo_move_to(cr, points[0].X, points[0].Y);
    for (const TPoint& p : points) cairo_line_to(cr, p.X, p.Y);
    // Stroking also empties the current path, so the next iteration starts afresh instead of
    // adding 500 more points.
    cairo_stroke(cr);
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_Cairo_Stroke500_Width16)->Unit(benchmark::kMillisecond);

// The live preview's tick: the newest segments of a brush stroke onto the kept mask, then
// one paint through the mask.
void BM_PreviewTick_Brush16(benchmark::State& state) {
  TBitmap32 mask(W, H, clBlack32), dst(W, H);
  const std::vector<TPoint> points = Stroke500();
  const TMyBitmap32 brush = Brush();
  TTexture source;
  source.SetColor(clBlack32);
  // The 3 in place of StrokeBench's 0 is what sets this case apart: points, sizes and black source
  // are the same. The mask is created once and carried from tick to tick.
  for (auto _ : state) Engine().DrawPolyLine(points, dst, brush, mask, 3, source);
}
BENCHMARK(BM_PreviewTick_Brush16);

// --- stamps and ScalePen -----------------------------------------------------------------

void BM_Stretch128To(benchmark::State& state) {
  const int size = int(state.range(0));
  TBitmap32 out(size, size);
  const TBitmap32& stamp = Engine().lStampes[1];
  for (auto _ : state) {
    StretchLinear(out, {0, 0, size, size}, stamp);
    benchmark::DoNotOptimize(out.Bits());
  }
}
// Against a stamp of 128 pixels these sizes shrink it, keep it and double it.
BENCHMARK(BM_Stretch128To)->Arg(40)->Arg(128)->Arg(256);

void BM_Pixman_Bilinear128To(benchmark::State& state) {
  const int size = int(state.range(0));
  TBitmap32 out(size, size), stamp = Engine().lStampes[1];
  pixman_image_t* s = Wrap(stamp);
  pixman_image_t* d = Wrap(out);
  pixman_transform_t t;
  // The transform leads from output to stamp, so the factor is stamp size over output size: 128 /
  // 40 = 3.2 shrinks and 128 / 256 = 0.5 enlarges.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(128.0 / size), pixman_double_to_fixed(128.0 / size));
  pixman_image_set_transform(s, &t);
  // Bilinear blends only the four nearest stamp pixels. With steps of 3.2 at size 40 it passes
  // over some of them, so it does less work there than a filter that widens with the reduction.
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
  // Impulse reconstruction with linear sampling leaves one tent per axis, widened by the scale.
  // The two 4s are subsample bits, giving 16 precomputed positions per axis, and n receives the
  // number of values that the filter call must be told.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &n, scale, scale, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR, 4, 4);
  pixman_image_set_filter(s, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  // pixman_image_set_filter keeps its own copy, so the table can be freed at once.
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
  pixman_image_t* m8 = pixman_image_create_bits(PIXMAN_a8, W, H, reinterpret_cast<uint32_t*>(a8.data()), W);
  pixman_color_t c{0, 0, 0, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(128.0 / size), pixman_double_to_fixed(128.0 / size));
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // Centres the square on (400, 300): size 40 gives left 380 and top 280, so it ends at 420 and
  // 320.
  const int left = 400 - size / 2, top = 300 - size / 2;
  const PixmanImages owned{{s, m, d, m8, solid}};
  for (auto _ : state) {
    // Here the stride counts 32-bit words and is W, while pixman_image_create_bits above takes
    // bytes. The clearing must come first, or the old stamp would remain around the new one.
    pixman_fill(reinterpret_cast<uint32_t*>(mask.Bits()), W, 32, 0, 0, W, H, 0xFF000000u);
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, m, 0, 0, 0, 0, left, top, size, size);
    // Covers the whole mask although the stamp fills only its square, and so does the paint that
    // follows.
    for (std::size_t i = 0; i < a8.size(); ++i) a8[i] = Intensity(mask.Bits()[i]);
    pixman_image_composite32(PIXMAN_OP_SRC, solid, m8, d, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::DoNotOptimize(dst.Bits());
  }
}
BENCHMARK(BM_Pixman_WholeStamp)->Arg(40)->Arg(128);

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
    // ScalePen changes the pen it is given, so each iteration needs a fresh copy of the 16-pixel
    // tip; otherwise the second pass would scale an already scaled pen. The copy is part of the
    // time.
    TBitmap32 pen = tip;
    TdmCommonGraphics::ScalePen(pen, size);
    benchmark::DoNotOptimize(pen.Bits());
  }
}
BENCHMARK(BM_ScalePen)->Arg(5)->Arg(16);

// --- drawing a layer onto the picture (the board's composition and commits) ----------

// A preview-like layer: the colour with coverage alpha in bands, clear elsewhere.
TBitmap32 SampleLayer() {
  TBitmap32 mask = SampleMask(), layer(W, H);
  TTexture source;
  source.SetColor(Color32(20, 90, 200));
  PaintThroughMask(layer, mask, source);
  layer.DrawMode = TDrawMode::dmBlend;
  // The pixman case below repeats this 200 in its solid mask; change both together.
  layer.MasterAlpha = 200;
  return layer;
}

void BM_DrawBitmap_Blend(benchmark::State& state) {
  const TBitmap32 layer = SampleLayer();
  TBitmap32 picture(W, H, clWhite32);
  for (auto _ : state) {
    // The picture isn't reset, so the layer lands on its own earlier result. The number of pixels
    // visited stays the same.
    DrawBitmap(picture, picture.BoundsRect(), layer);
    benchmark::DoNotOptimize(picture.Bits());
  }
}
BENCHMARK(BM_DrawBitmap_Blend);

void BM_Pixman_OverWithMasterAlpha(benchmark::State& state) {
  TBitmap32 layer = SampleLayer(), picture(W, H, clWhite32);
  // pixman wants premultiplied colour; the layer's straight colour is close enough for speed.
  pixman_image_t* s = Wrap(layer);
  pixman_image_t* d = Wrap(picture);
  // 200 * 257 is the 16-bit form of 200. As a solid mask it scales each layer alpha by 200 / 255,
  // so 255 becomes 200 and 128 about 100.
  pixman_color_t c{0, 0, 0, 200 * 257};
  pixman_image_t* master = pixman_image_create_solid_fill(&c);
  const PixmanImages owned{{s, d, master}};
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, master, d, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::DoNotOptimize(picture.Bits());
  }
}
BENCHMARK(BM_Pixman_OverWithMasterAlpha);

}  // namespace
