// The text tool's preview: one 40-character line at 14 points, as a key press redraws
// it, beside cairo drawing the same line (Liberation Sans, antialiased) on an
// 800 x 600 surface it clears first.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>

#include "engine/CommonGraphics.h"
#include "engine/Text.h"
#include "headless/FreeTypeFontRasterizer.h"

namespace {

const std::u16string kLine = u"The quick brown fox jumps over a lazy do";  // 40 characters
constexpr const char* kLineUtf8 = "The quick brown fox jumps over a lazy do";

TFont32 Arial14() {
  TFont32 f;
  f.Name = u"Arial";
  f.Size = 14;
  return f;
}

// When range(0), the caller keeps a TDirtyArea between key presses, as the preview does.
void DrawTextOurs(benchmark::State& state) {
  FreeTypeFontRasterizer text;
  TdmCommonGraphics engine;
  engine.SetFontRasterizer(&text);
  TBitmap32 dst(800, 600), mask(800, 600);
  TDirtyArea dirty{dst.BoundsRect(), mask.BoundsRect()};
  TDirtyArea* kept = state.range(0) != 0 ? &dirty : nullptr;
  dst.Font = Arial14();
  TTexture source;
  source.SetColor(0xFF202020u);
  for (auto _ : state) benchmark::DoNotOptimize(engine.DrawText(20, 30, dst, mask, kLine, source, true, kept));
}

// The text part alone: rasterising at double size and averaging into the mask.
void SupersampledLineOurs(benchmark::State& state) {
  FreeTypeFontRasterizer text;
  TBitmap32 mask(800, 600, clBlack32);
  for (auto _ : state) benchmark::DoNotOptimize(RenderTextSupersampled(text, Arial14(), kLine, mask, 20, 30));
}

// Four texts at 255 points of 625 distinct CJK characters each, 2,500 in all, as a long
// replay meets them: what the glyph cache holds afterwards, with the default budget
// (range(0) 1) and without a bound (0). The fonts here have no CJK glyphs, so each
// character is the face's missing-glyph box: as large, and kept under its own key alike.
void GlyphCacheCjk255(benchmark::State& state) {
  const bool bounded = state.range(0) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    FreeTypeFontRasterizer text(bounded ? TGlyphCache::kDefaultBudget : SIZE_MAX);
    TBitmap32 mask(800, 600, clBlack32);
    TFont32 font = Arial14();
    font.Size = 255;
    for (int t = 0; t < 4; ++t) {
      std::u16string line;
      for (int i = 0; i < 625; ++i) line += char16_t(0x4E00 + t * 625 + i);
      benchmark::DoNotOptimize(RenderTextSupersampled(text, font, line, mask, 20, 30));
    }
    bytes = text.GlyphCacheBytes();
  }
  state.counters["glyph cache MB"] = double(bytes) / (1 << 20);
}

void TextCairo(benchmark::State& state) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600);
  cairo_t* cr = cairo_create(s);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 14 * 96.0 / 72);
  for (auto _ : state) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr, 0.125, 0.125, 0.125);
    cairo_move_to(cr, 20, 48);
    cairo_show_text(cr, kLineUtf8);
    cairo_surface_flush(s);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

BENCHMARK(DrawTextOurs)
    ->Name("Text/40 characters 14 pt/ours DrawText with caret")
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawTextOurs)
    ->Name("Text/40 characters 14 pt/ours DrawText with caret, area kept")
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SupersampledLineOurs)
    ->Name("Text/40 characters 14 pt/ours line into the mask")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(GlyphCacheCjk255)
    ->Name("Text/2,500 CJK characters 255 pt/glyph cache")
    ->ArgName("bounded")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TextCairo)->Name("Text/40 characters 14 pt/cairo")->Unit(benchmark::kMicrosecond);

}  // namespace
