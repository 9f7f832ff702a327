// Figures beside cairo: the antialiased ellipse as coverage, and whole DrawFigure calls
// (mask, paint source, 800 x 600 output) beside cairo clearing an 800 x 600 surface and
// filling the same shape in the same colours.
#include <benchmark/benchmark.h>
#if PICTAVO_HAVE_ANCHORS
#include <cairo.h>
#endif

#include <cmath>

#include "engine/Bezier.h"
#include "engine/CommonGraphics.h"

namespace {

// Registers its timings while the program's static objects are initialised, one per combination of
// box, shape and style, and hands each function its choices as range numbers. Range 0 picks the
// box from a table; for whole figures range 1 is the style, range 2 the shape and, for the engine
// only, range 3 whether the dirty area is kept. The cairo functions rebuild the same geometry and
// colours, so a change to a box, the pen width or a colour has to reach both sides.
constexpr std::int32_t W = 800, H = 600;
constexpr int PenWidth = 5;

struct TBox {
  const char* name;
  TRect box;
};
// Edges are left, top, right, bottom: 550 - 250 = 300 wide, 400 - 200 = 200 high. Register counts
// to 2 by hand, so a new box needs a new bound there.
const TBox kBoxes[] = {{"300x200", {250, 200, 550, 400}}, {"full picture", {0, 0, 800, 600}}};

void EllipseCoverageOurs(benchmark::State& state) {
  const TRect box = kBoxes[state.range(0)].box;
  TBitmap32 mask(W, H, clBlack32);
  for (auto _ : state) benchmark::DoNotOptimize(DrawEllipse(mask, ToFixedRect(box), clWhite32));
}

#if PICTAVO_HAVE_ANCHORS
// Adds a unit circle under a matrix that moves it to the box's centre and stretches it to the
// radii. For the 300 x 200 box and inset 5 that is centre (400, 300) with radii 145 and 95. The
// path keeps its shape after cairo_restore, so the caller fills it under the unscaled matrix.
void CairoEllipsePath(cairo_t* cr, const TRect& b, double inset) {
  cairo_save(cr);
  cairo_translate(cr, (b.Left + b.Right) / 2.0, (b.Top + b.Bottom) / 2.0);
  cairo_scale(cr, b.Width() / 2.0 - inset, b.Height() / 2.0 - inset);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void EllipseCoverageCairo(benchmark::State& state) {
  const TRect box = kBoxes[state.range(0)].box;
  // 32 bits a pixel, white on black, like our mask.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  for (auto _ : state) {
    CairoEllipsePath(cr, box, 0);
    cairo_fill(cr);
    cairo_surface_flush(s);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}
#endif

// Whole figure: style in range(1), ellipse when range(2); when range(3), the caller keeps
// a TDirtyArea between calls (as the preview and received drawings do), else the engine
// makes sure of both whole bitmaps.
void FigureOurs(benchmark::State& state) {
  const TRect box = kBoxes[state.range(0)].box;
  TdmCommonGraphics engine;
  TBitmap32 dst(W, H), mask(W, H);
  // Starts as both whole bitmaps. One object serves all iterations, so what a call leaves in it
  // reaches the next call.
  TDirtyArea dirty{dst.BoundsRect(), mask.BoundsRect()};
  TDirtyArea* kept = state.range(3) != 0 ? &dirty : nullptr;
  TTexture border, fill;
  border.SetColor(0xFFCC2200u);
  fill.SetColor(0xFF0033AAu);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.DrawFigure(box.Left, box.Top, box.Right, box.Bottom, dst, mask, state.range(2) != 0,
                                               PenWidth, std::uint8_t(state.range(1)), border, fill, kept));
}

#if PICTAVO_HAVE_ANCHORS
void FigureCairo(benchmark::State& state) {
  const TRect box = kBoxes[state.range(0)].box;
  const int style = int(state.range(1));
  const bool ellipse = state.range(2) != 0;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(s);
  auto shape = [&](double inset) {
    if (ellipse)
      CairoEllipsePath(cr, box, inset);
    else
      cairo_rectangle(cr, box.Left + inset, box.Top + inset, box.Width() - 2 * inset, box.Height() - 2 * inset);
  };
  for (auto _ : state) {
    // The operator outlives the iteration, so it is set again each time: clear for the surface,
    // then source for the fill.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (style != 1) {  // the fill
      // The engine's 0xFF0033AA as fractions: 0x33 is 51 / 255 = 0.2 and 0xAA is 170 / 255, about
      // 0.67.
      cairo_set_source_rgb(cr, 0, 0.2, 0.67);
      // With a ring to come, the fill shrinks by the pen width: the 300 x 200 box leaves 290 x
      // 190, which meets the ring's inner edge. Style 0 has no ring and fills the box.
      shape(style == 2 ? PenWidth : 0);
      cairo_fill(cr);
    }
    if (style != 0) {  // the ring
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      // Makes the two nested outlines below a ring: between them a point is enclosed once and
      // filled, inside both it is enclosed twice and left out. The rule stays set later, which
      // doesn't alter a fill of one outline.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_set_source_rgb(cr, 0.8, 0.13, 0);
      shape(0);
      shape(PenWidth);
      cairo_fill(cr);
    }
    cairo_surface_flush(s);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}
#endif

void Register() {
  for (int b = 0; b < 2; ++b) {
    const std::string box = kBoxes[b].name;
    benchmark::RegisterBenchmark(("Figure/ellipse coverage " + box + "/ours").c_str(), EllipseCoverageOurs)
        ->Arg(b)
        ->Unit(benchmark::kMicrosecond);
#if PICTAVO_HAVE_ANCHORS
    benchmark::RegisterBenchmark(("Figure/ellipse coverage " + box + "/cairo").c_str(), EllipseCoverageCairo)
        ->Arg(b)
        ->Unit(benchmark::kMicrosecond);
#endif
    for (int ellipse = 1; ellipse >= 0; --ellipse)
      for (int style = 0; style < 3; ++style) {
        // The full-picture box is timed for ellipses only.
        if (!ellipse && b == 1) continue;
        const std::string name =
            "Figure/" + std::string(ellipse ? "ellipse " : "rectangle ") + box + " style " + std::to_string(style);
        benchmark::RegisterBenchmark((name + "/ours DrawFigure").c_str(), FigureOurs)
            ->Args({b, style, ellipse, 0})
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/ours DrawFigure, area kept").c_str(), FigureOurs)
            ->Args({b, style, ellipse, 1})
            ->Unit(benchmark::kMicrosecond);
#if PICTAVO_HAVE_ANCHORS
        benchmark::RegisterBenchmark((name + "/cairo").c_str(), FigureCairo)
            ->Args({b, style, ellipse})
            ->Unit(benchmark::kMicrosecond);
#endif
      }
  }
}
// The comma expression runs Register for its effect and yields 0, so the benchmarks are known
// before main starts.
const int registered = (Register(), 0);

}  // namespace
