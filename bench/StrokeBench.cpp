// Strokes: one segment swept by the brush, whole polylines and the preview's tick, beside
// cairo.
#include <benchmark/benchmark.h>
#if PICTAVO_HAVE_ANCHORS
#include <cairo/cairo.h>
#endif

#include <algorithm>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "engine/CommonGraphics.h"
#include "engine/Stroke.h"

namespace {

using namespace bench;

TMyBitmap32 Brush() {
  TMyBitmap32 b;
  Engine().SetBrush(b, 0);
  return b;
}
TMyBitmap32 Pen(int size) {
  TMyBitmap32 p;
  Engine().SetPen(p, size);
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

#if PICTAVO_HAVE_ANCHORS
void BM_Cairo_Segment_256Lines(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, 1);
  const TMyBitmap32 brush = Brush();
  for (auto _ : state) {
    for (int px = 0; px < 16; ++px)
      for (int py = 0; py < 16; ++py) {
        const int a = AlphaComponent(brush.Pixel(px, py));
        if (a == 0) continue;
        cairo_set_source_rgba(cr, 1, 1, 1, a / 255.0);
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
#endif

std::vector<TPoint> Stroke500() {
  std::vector<TPoint> points;
  std::mt19937 rng(3);
  int x = 400, y = 300;
  for (int i = 0; i < 500; ++i) {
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
  StrokeBench(state, Brush());
}
// The pen tip at the widest sizes of the slider and of a command: the cost of a stroke
// follows its length x the pen's width.
void BM_Stroke500_Pen(benchmark::State& state) {
  StrokeBench(state, Pen(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Stroke500_Brush16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stroke500_Pen)->Arg(1)->Arg(4)->Arg(8)->Arg(12)->Arg(16)->Arg(64)->Arg(255)->Unit(benchmark::kMillisecond);

#if PICTAVO_HAVE_ANCHORS
// cairo strokes the same polyline 16 pixels wide with round joins (one path, not a sweep).
void BM_Cairo_Stroke500_Width16(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(surface);
  const std::vector<TPoint> points = Stroke500();
  cairo_set_line_width(cr, 16);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (auto _ : state) {
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, points[0].X, points[0].Y);
    for (const TPoint& p : points) cairo_line_to(cr, p.X, p.Y);
    cairo_stroke(cr);
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_Cairo_Stroke500_Width16)->Unit(benchmark::kMillisecond);
#endif

// The live preview's tick: the newest segments of a brush stroke onto the kept mask, then
// one paint through the mask.
void BM_PreviewTick_Brush16(benchmark::State& state) {
  TBitmap32 mask(W, H, clBlack32), dst(W, H);
  const std::vector<TPoint> points = Stroke500();
  const TMyBitmap32 brush = Brush();
  TTexture source;
  source.SetColor(clBlack32);
  for (auto _ : state) Engine().DrawPolyLine(points, dst, brush, mask, 3, source);
}
BENCHMARK(BM_PreviewTick_Brush16);

}  // namespace
