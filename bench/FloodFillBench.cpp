// Flood fill beside OpenCV's cv::floodFill (8-connected, fixed range, mask only) and the
// plain breadth-first search. OpenCV needs 3-channel pixels: the conversion of our
// bitmap is timed on its own.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/CommonGraphics.h"
#include "engine/FloodFill.h"

#ifdef PICTAVO_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Times region search on three pictures, once as runs, once breadth first and, where built in,
// with OpenCV, plus the engine routine that also paints the result. A case number picks both the
// picture and its seed point, so the contenders start from the same pixel with the same tolerance.
// None of them changes the picture it searches, which lets each iteration repeat the same fill
// without restoring anything but OpenCV's mask.
constexpr std::int32_t W = 800, H = 600, Tolerance = 20;

struct TFillCase {
  TBitmap32 picture;
  TPoint seed;
};

// 0: all white; 1: a 50 x 50 box inside a black frame; 2: noise, so the region is ragged.
TFillCase MakeCase(int kind) {
  TFillCase c{TBitmap32(W, H, clWhite32), {400, 300}};
  if (kind == 1) {
    // Black from 99 to 150 with white from 100 to 149 laid over it leaves a frame one pixel thick.
    // The seed has to move inside, since (400, 300) would fill the surroundings instead.
    c.picture.FillRect({99, 99, 151, 151}, clBlack32);
    c.picture.FillRect({100, 100, 150, 150}, clWhite32);
    c.seed = {120, 120};
  } else if (kind == 2) {
    std::mt19937 rng(7);
    for (std::int32_t y = 0; y < H; ++y)
      for (std::int32_t x = 0; x < W; ++x)
        c.picture.Pixel(x, y) = rng() % 100 < 35 ? clBlack32 : Gray32(std::uint8_t(235 + rng() % 21));
    // The noise may have put black or a darker grey here; a white seed keeps all the light pixels
    // within reach of the tolerance.
    c.picture.Pixel(c.seed.X, c.seed.Y) = clWhite32;
  }
  return c;
}

void Ours(benchmark::State& state) {
  const TFillCase c = MakeCase(int(state.range(0)));
  TFloodFiller filler;
  std::vector<TSpan> spans;
  for (auto _ : state) {
    // Clearing keeps the vector's storage, so later iterations needn't grow it again, and the
    // count reported after the loop is that of one fill.
    spans.clear();
    benchmark::DoNotOptimize(filler.FindRegion(c.picture, c.seed.X, c.seed.Y, Tolerance, spans));
  }
  state.counters["spans"] = double(spans.size());
}

void BreadthFirst(benchmark::State& state) {
  const TFillCase c = MakeCase(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(FloodFillReference(c.picture, c.seed.X, c.seed.Y, Tolerance));
}

// The whole engine routine: region, mask, paint through the mask into the picture.
void EngineFloodFill(benchmark::State& state) {
  const TFillCase c = MakeCase(int(state.range(0)));
  TdmCommonGraphics engine;
  TBitmap32 dst(W, H);
  TTexture source;
  source.SetColor(0xFF336699u);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.FloodFill(c.seed.X, c.seed.Y, Tolerance, c.picture, dst, source));
}

#ifdef PICTAVO_HAVE_OPENCV
cv::Mat ToBgr(const TBitmap32& b) {
  // Only a header over the bitmap's pixels. The const_cast is needed because cv::Mat takes a plain
  // pointer; cvtColor only reads through it and writes to bgr's own storage.
  cv::Mat bgra(b.Height(), b.Width(), CV_8UC4, const_cast<TColor32*>(b.Bits()));
  cv::Mat bgr;
  cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
  return bgr;
}

void OpenCv(benchmark::State& state) {
  const TFillCase c = MakeCase(int(state.range(0)));
  cv::Mat image = ToBgr(c.picture);
  // OpenCV requires a mask one pixel larger on each side, here 802 x 602.
  cv::Mat mask(H + 2, W + 2, CV_8UC1);
  const cv::Scalar range(Tolerance, Tolerance, Tolerance);
  // The 8 is the connectivity and 255 << 8 the value written into the mask. Fixed range compares
  // with the seed, not with the neighbour, and mask only leaves the image unpainted for the next
  // iteration.
  const int flags = 8 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8);
  for (auto _ : state) {
    mask.setTo(0);  // OpenCV only fills where its mask is clear
    benchmark::DoNotOptimize(
        cv::floodFill(image, mask, cv::Point(c.seed.X, c.seed.Y), cv::Scalar(), nullptr, range, range, flags));
  }
}

void OpenCvConversion(benchmark::State& state) {
  const TFillCase c = MakeCase(0);
  for (auto _ : state) benchmark::DoNotOptimize(ToBgr(c.picture));
}
BENCHMARK(OpenCvConversion)->Name("FloodFill/OpenCV conversion BGRA to BGR")->Unit(benchmark::kMicrosecond);
#endif

void Register() {
  // The order must match the case numbers in MakeCase, because the index is passed on as the
  // argument.
  const char* names[] = {"whole picture", "50x50 box", "noise"};
  for (int kind = 0; kind < 3; ++kind) {
    const std::string n = names[kind];
    benchmark::RegisterBenchmark(("FloodFill/" + n + "/ours (runs)").c_str(), Ours)
        ->Arg(kind)
        ->Unit(benchmark::kMicrosecond);
#ifdef PICTAVO_HAVE_OPENCV
    benchmark::RegisterBenchmark(("FloodFill/" + n + "/OpenCV").c_str(), OpenCv)
        ->Arg(kind)
        ->Unit(benchmark::kMicrosecond);
#endif
    benchmark::RegisterBenchmark(("FloodFill/" + n + "/breadth-first").c_str(), BreadthFirst)
        ->Arg(kind)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("FloodFill/" + n + "/engine FloodFill with painting").c_str(), EngineFloodFill)
        ->Arg(kind)
        ->Unit(benchmark::kMicrosecond);
  }
}
// Initialising this constant is what calls Register, before main runs.
const int registered = (Register(), 0);

}  // namespace
