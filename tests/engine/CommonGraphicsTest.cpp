/*
 * Checks the engine object: the masks and textures it holds, its off-screen image, tiling,
 * painting a colour or texture through a mask, and building tool bitmaps. A mask pixel counts by
 * its intensity, which becomes the alpha of what is painted or built from it. Failures inside the
 * guarded drawing calls do not reach the caller but go to a global error sink, which some tests
 * capture to read the labels. The last tests cover that guard alone and the drawing of an image
 * with a layer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "EngineFixture.h"
#include "engine/CommonGraphics.h"
#include "engine/ErrorReport.h"
#include "engine/Guarded.h"
#include "support/ImageCompare.h"

namespace {

using Engine = EngineTest;

// Collects the labels of reported errors while it lives. The sink holds this object's address, so
// it must stay where it was built, and the destructor has to clear the sink before the address
// goes stale. Keep one alive at a time, since clearing does not bring back an earlier sink.
struct Reports {
  Reports() {
    SetErrorSink([this](const std::u16string& m, const std::u16string& w) { where.push_back(w); });
  }
  ~Reports() { SetErrorSink(nullptr); }
  std::vector<std::u16string> where;
};

bool IsGreyOpaque(TColor32 c) {
  return AlphaComponent(c) == 255 && RedComponent(c) == GreenComponent(c) && GreenComponent(c) == BlueComponent(c);
}

std::uint8_t Brightest(const TBitmap32& b) {
  std::uint8_t m = 0;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    for (TColor32 c : b.Row(y)) m = std::max(m, Intensity(c));
  return m;
}

TEST_F(Engine, ListsHaveTheirCountsAndSizes) {
  struct Case {
    const char* name;
    const TBitmap32List& list;
    std::size_t count;
    int size;  // 0: the texture table
  } cases[] = {{"lBrushes", engine->lBrushes, 12, 16},         {"lPen", engine->lPen, 1, 16},
               {"lStampes", engine->lStampes, 25, 128},        {"lTextures", engine->lTextures, 15, 0},
               {"aiBrushes", engine->aiBrushes.Items, 12, 16}, {"aiTextures", engine->aiTextures.Items, 15, 24},
               {"aiStampes", engine->aiStampes.Items, 25, 24}};
  for (const Case& k : cases) {
    // A wrong count ends the test here, because the loop below indexes the list and, for the
    // textures, the size table too.
    ASSERT_EQ(k.list.size(), k.count) << k.name;
    for (std::size_t i = 0; i < k.count; ++i) {
      const TSize32 want = k.size ? TSize32{k.size, k.size} : TdmCommonGraphics::TextureSizes[i];
      EXPECT_EQ(k.list[i].Width(), want.Width) << k.name << " " << i;
      EXPECT_EQ(k.list[i].Height(), want.Height) << k.name << " " << i;
    }
  }
  EXPECT_EQ(engine->aiBrushes.Width, 16);
  EXPECT_EQ(engine->aiStampes.Height, 24);
}

TEST_F(Engine, MasksAreGreyAndTexturesOpaque) {
  for (const auto* list : {&engine->lBrushes, &engine->lPen, &engine->lStampes})
    for (const TBitmap32& b : *list)
      for (std::int32_t y = 0; y < b.Height(); ++y)
        ASSERT_TRUE(std::all_of(b.Row(y).begin(), b.Row(y).end(), IsGreyOpaque));
  for (const TBitmap32& t : engine->lTextures)
    for (std::int32_t y = 0; y < t.Height(); ++y)
      ASSERT_TRUE(std::all_of(t.Row(y).begin(), t.Row(y).end(), [](TColor32 c) { return AlphaComponent(c) == 255; }));
  // Masks 9 to 11 are faint: their brightest pixel is 15, so a brush built from one has an alpha
  // of at most 15 of 255.
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(Brightest(engine->lBrushes[i]), i >= 9 ? 15 : 255) << i;
  for (const TBitmap32& s : engine->lStampes) {
    EXPECT_EQ(Brightest(s), 255);
    EXPECT_EQ(s.ResamplerClassName, u"TLinearResampler");
  }
}

// Tiled textures show no seam: the step from the last column to the first (and the last
// row to the first) is no larger than the largest step between neighbours inside.
TEST_F(Engine, TexturesTileWithoutSeams) {
  // Sums the differences of the three colour channels along two whole columns or two whole rows;
  // shifts 0, 8 and 16 leave alpha out. With columns set only x0 and x1 are used, otherwise only
  // y0 and y1.
  auto step = [](const TBitmap32& t, int x0, int y0, int x1, int y1, bool columns) {
    long sum = 0;
    const int n = columns ? t.Height() : t.Width();
    for (int i = 0; i < n; ++i) {
      const TColor32 a = columns ? t.Pixel(x0, i) : t.Pixel(i, y0), b = columns ? t.Pixel(x1, i) : t.Pixel(i, y1);
      for (int shift = 0; shift < 24; shift += 8) sum += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
    }
    return sum;  // the same count of pixels on both sides of each comparison
  };
  for (std::size_t i = 0; i < engine->lTextures.size(); ++i) {
    const TBitmap32& t = engine->lTextures[i];
    long insideX = 0, insideY = 0;
    for (int x = 0; x + 1 < t.Width(); ++x) insideX = std::max(insideX, step(t, x, 0, x + 1, 0, true));
    for (int y = 0; y + 1 < t.Height(); ++y) insideY = std::max(insideY, step(t, 0, y, 0, y + 1, false));
    EXPECT_LE(step(t, t.Width() - 1, 0, 0, 0, true), insideX) << "texture " << i;
    EXPECT_LE(step(t, 0, t.Height() - 1, 0, 0, false), insideY) << "texture " << i;
  }
}

TEST_F(Engine, PenTipIsADiscWithAnAntialiasedRim) {
  const TBitmap32& tip = engine->lPen[0];
  EXPECT_EQ(tip.Pixel(8, 8), clWhite32);
  EXPECT_EQ(tip.Pixel(0, 0), clBlack32);
  int rim = 0;
  for (std::int32_t y = 0; y < 16; ++y)
    for (TColor32 c : tip.Row(y)) {
      const int v = Intensity(c);
      if (v != 0 && v != 255) {
        ++rim;
        EXPECT_TRUE(v >= 28 && v <= 226) << v;
      }
    }
  // More than one rim pixel per row on average, so a hard-edged disc fails.
  EXPECT_GT(rim, 16);
}

// The art is drawn by code; both builds must draw exactly the same pixels.
TEST_F(Engine, ArtIsTheSameInEveryBuild) {
  // The hash takes in whole pixels one after another, modulo 2^64, so the order of lists, bitmaps
  // and pixels is part of the result. Any deliberate change to the art or to this order needs a
  // new expected text.
  std::uint64_t h = 1469598103934665603ull;
  auto add = [&](const TBitmap32List& list) {
    for (const TBitmap32& b : list)
      for (std::int32_t y = 0; y < b.Height(); ++y)
        for (TColor32 c : b.Row(y)) h = (h ^ c) * 1099511628211ull;
  };
  for (const auto* list : {&engine->lBrushes, &engine->lPen, &engine->lStampes, &engine->lTextures,
                           &engine->aiBrushes.Items, &engine->aiTextures.Items, &engine->aiStampes.Items})
    add(*list);
  char text[32];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(h));
  EXPECT_STREQ(text, "5A6C1C4CDB3676EC");
}

TEST_F(Engine, OffscreenImageIsWhiteUnderAClearBlendingLayer) {
  TImage32* image = engine->OffscreenImage();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(SameImage(image->Bitmap, TBitmap32(800, 600, clWhite32)));
  ASSERT_EQ(image->Layers.size(), 1u);
  const TBitmapLayer& layer = *image->Layers[0];
  // The engine hands out the layer's own bitmap, not a copy, so drawing on it shows in the image.
  EXPECT_EQ(engine->OffscreenLayerBitmap(), &layer.Bitmap);
  EXPECT_EQ(layer.Location, (TRect{0, 0, 800, 600}));
  EXPECT_EQ(layer.Bitmap.DrawMode, TDrawMode::dmBlend);
  EXPECT_EQ(layer.Bitmap.MasterAlpha, 255);
  EXPECT_TRUE(SameImage(layer.Bitmap, TBitmap32(800, 600, clTransparent32)));
}

TEST(EngineLifetime, CurrentFollowsCreationAndDestruction) {
  // Whatever was current before, an engine or none, must be current again at the end, so the test
  // does not assume null.
  TdmCommonGraphics* const before = TdmCommonGraphics::Current();
  {
    auto first = std::make_unique<TdmCommonGraphics>();
    EXPECT_EQ(TdmCommonGraphics::Current(), first.get());
    {
      TdmCommonGraphics second;
      EXPECT_EQ(TdmCommonGraphics::Current(), &second);
    }
    EXPECT_EQ(TdmCommonGraphics::Current(), first.get());  // the older one is still there
  }
  EXPECT_EQ(TdmCommonGraphics::Current(), before);
}

// Tiles: where the tile corners land and how many there are.
TEST_F(Engine, TileTexureAnchorsTilesAtTheCorner) {
  struct Case {
    // Tiles cut off at the right and bottom count as well: 800 / 140 is 5.7 and makes 6 columns,
    // 600 / 140 is 4.3 and makes 5 rows.
    int textureW, textureH, dstW, dstH, columns, rows;
  } cases[] = {{140, 140, 800, 600, 6, 5}, {60, 41, 800, 600, 14, 15}, {200, 200, 100, 100, 1, 1}};
  for (const Case& k : cases) {
    // A texture whose pixels know their own position shows where every tile landed.
    TBitmap32 texture(k.textureW, k.textureH);
    // Red holds x and green holds y, so each colour is unique as long as no side exceeds 256. That
    // lets the colour of (0, 0) be counted as a tile corner.
    for (int y = 0; y < k.textureH; ++y)
      for (int x = 0; x < k.textureW; ++x) texture.Pixel(x, y) = Color32(std::uint8_t(x), std::uint8_t(y), 0);
    TTexture source;
    source.AssignTexture(texture);
    TBitmap32 dst(k.dstW, k.dstH, clBlack32);
    engine->TileTexure(dst, source);
    int corners = 0;
    for (int y = 0; y < k.dstH; ++y)
      for (int x = 0; x < k.dstW; ++x) {
        ASSERT_EQ(dst.Pixel(x, y), texture.Pixel(x % k.textureW, y % k.textureH)) << x << "," << y;
        corners += dst.Pixel(x, y) == texture.Pixel(0, 0);
      }
    EXPECT_EQ(corners, k.columns * k.rows) << k.textureW << "x" << k.textureH;
  }
}

TEST_F(Engine, TileTexureFillsAColourWholeWithoutBlending) {
  TTexture source;
  // Blending a colour of alpha 0 would leave the white as it was; the fill must store the colour
  // with its alpha instead.
  source.SetColor(Color32(1, 2, 3, 0));
  TBitmap32 dst(5, 4, clWhite32);
  engine->TileTexure(dst, source);
  EXPECT_TRUE(SameImage(dst, TBitmap32(5, 4, Color32(1, 2, 3, 0))));
}

TEST_F(Engine, PaintThroughMaskTakesAlphaFromIntensity) {
  const TColor32 maskPixels[] = {clWhite32, clBlack32, Gray32(128), Color32(255, 0, 0), Gray32(7, 0)};
  // The intensities of the masks above: pure red weighs 60, and the last mask gives 7 although its
  // own alpha is 0.
  const std::uint8_t alphas[] = {255, 0, 128, 60, 7};
  TBitmap32 mask(5, 1);
  for (int i = 0; i < 5; ++i) mask.Pixel(i, 0) = maskPixels[i];
  for (const TColor32 colour : {Color32(10, 20, 30), Color32(10, 20, 30, 0)}) {  // alpha 0 still paints
    TTexture source;
    source.SetColor(colour);
    TBitmap32 dst(5, 1, clBlack32);
    int changes = 0;
    // One call must notify once, however many pixels it writes.
    dst.OnChange = [&](TBitmap32&) { ++changes; };
    EXPECT_EQ(PaintThroughMask(dst, mask, source), dst.BoundsRect());
    // The old pixel is replaced, not blended: Color32(10, 20, 30) under grey 128 becomes the same
    // colour with alpha 128.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dst.Pixel(i, 0), (colour & 0xFFFFFFu) | (TColor32(alphas[i]) << 24)) << i;
    EXPECT_EQ(changes, 1);
  }
}

TEST_F(Engine, PaintThroughMaskOfATextureKeepsItsColours) {
  TTexture source;
  source.SetTextureIndex(12, engine->lTextures);
  TBitmap32 mask(800, 600, Gray32(200)), dst(800, 600), tiled(800, 600);
  // Painting in one pass must equal tiling the texture first and then setting alpha from the mask.
  PaintThroughMask(dst, mask, source);
  FillWithSource(tiled, source);
  SetAlphaFromMask(tiled, mask);
  EXPECT_TRUE(SameImage(dst, tiled));
  EXPECT_EQ(AlphaComponent(dst.Pixel(799, 599)), 200);
}

TEST_F(Engine, PaintThroughMaskLimitedToAnArea) {
  TTexture source;
  source.SetColor(clWhite32);
  TBitmap32 mask(20, 10, Gray32(100)), dst(20, 10, clBlack32);
  // The area is cut to the 20 x 10 bitmap, and the cut rectangle is returned. The pixel at column
  // 14, just left of it, must stay black.
  EXPECT_EQ(PaintThroughMask(dst, mask, source, {15, 5, 40, 40}), (TRect{15, 5, 20, 10}));
  EXPECT_EQ(dst.Pixel(14, 9), clBlack32);
  EXPECT_EQ(dst.Pixel(15, 5), Gray32(255, 100));
}

TEST_F(Engine, MaskOfAnotherSizeIsReportedWithTheRoutinesLabel) {
  Reports reports;
  TTexture source;
  // The 3 x 3 mask does not fit the 4 x 4 output, so each call below fails and reports, yet the
  // test goes on. DrawLine's failure carries the label of DrawPolyLine, which is why that label
  // comes twice.
  TBitmap32 mask(3, 3), dst(4, 4), pen(1, 1, clWhite32);
  const TPoint points[] = {{1, 1}};
  engine->DrawPolyLine(points, dst, pen, mask, 0, source);
  engine->DrawLine(0, 0, 2, 2, dst, pen, mask, source);
  engine->DrawStamp(1, 1, 2, dst, pen, mask, source);
  EXPECT_EQ(reports.where,
            (std::vector<std::u16string>{u"TdmCommonGraphics.DrawPolyLine()", u"TdmCommonGraphics.DrawPolyLine()",
                                         u"TdmCommonGraphics.DrawStamp()"}));
}

TEST_F(Engine, ToolBitmapBuilders) {
  TMyBitmap32 brush, pen, stamp;
  int changes = 0;
  brush.OnChange = [&](TBitmap32&) { ++changes; };
  ASSERT_TRUE(engine->SetBrush(brush, 10));
  EXPECT_EQ(brush.AssetIndex, 10);
  // A brush is white throughout, with its shape held in alpha alone.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(brush.Pixel(x, y), 0x00FFFFFFu | TColor32(Intensity(engine->lBrushes[10].Pixel(x, y))) << 24);
  // Rebuilding the bitmap must not drop the handler its owner attached.
  EXPECT_TRUE(brush.OnChange);
  // Out of range: nothing changes.
  for (int index : {-1, 12}) EXPECT_FALSE(engine->SetBrush(brush, index));
  for (int index : {-1, 25}) EXPECT_FALSE(engine->SetStampImage(stamp, index));
  // Pens are asked for by size, not by index, so 0 is refused and the bitmap stays empty.
  EXPECT_FALSE(engine->SetPen(pen, 0));
  EXPECT_EQ(brush.AssetIndex, 10);
  EXPECT_TRUE(pen.Empty());

  ASSERT_TRUE(engine->SetPen(pen, 1));
  EXPECT_TRUE(SameImage(pen, TBitmap32(1, 1, clWhite32)));
  // Size 16 is that of the stored tip, so its intensities can be compared pixel by pixel.
  // AssetIndex holds the size here.
  ASSERT_TRUE(engine->SetPen(pen, 16));
  EXPECT_EQ(pen.AssetIndex, 16);
  EXPECT_EQ(pen.Pixel(8, 8), clWhite32);
  EXPECT_EQ(pen.Pixel(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(AlphaComponent(pen.Pixel(3, 8)), Intensity(engine->lPen[0].Pixel(3, 8)));

  ASSERT_TRUE(engine->SetStampImage(stamp, 24));
  // Unlike brushes and pens, a stamp keeps the mask's own grey pixels and takes over its
  // resampler.
  EXPECT_TRUE(SameImage(stamp, engine->lStampes[24]));
  EXPECT_EQ(stamp.ResamplerClassName, u"TLinearResampler");
  EXPECT_EQ(stamp.AssetIndex, 24);
  EXPECT_EQ(stamp.UpdateCount(), 0);
}

TEST(Guarded, ReportsWithTheLabelAndGoesOn) {
  Reports reports;
  EXPECT_TRUE(Guarded(u"A.Ok()", [] {}));
  EXPECT_FALSE(Guarded(u"A.Fails()", [] { throw Exception(u"broken"); }));
  // Exception and std::bad_alloc are reported and turned into false. Other types, such as
  // std::runtime_error below, pass through to the caller.
  EXPECT_FALSE(Guarded(u"A.Memory()", [] { throw std::bad_alloc(); }));
  EXPECT_EQ(reports.where, (std::vector<std::u16string>{u"A.Fails()", u"A.Memory()"}));
  EXPECT_THROW(Guarded(u"A.Other()", [] { throw std::runtime_error("not ours"); }), std::runtime_error);
}

TEST(Image32, RenderDrawsTheBaseThenEachLayerByItsMode) {
  TImage32 image(4, 1);
  image.Bitmap.SetSize(4, 1, clWhite32);
  TBitmapLayer& layer = image.AddLayer();
  layer.Bitmap.SetSize(2, 1, Color32(0, 0, 0, 255));
  layer.Bitmap.DrawMode = TDrawMode::dmBlend;
  // Black at 128 of 255 over white leaves 255 - 128 = 127 in columns 1 and 2; columns 0 and 3 lie
  // outside the layer and keep the base.
  layer.Bitmap.MasterAlpha = 128;
  layer.Location = {1, 0, 3, 1};
  TBitmap32 out(4, 1, clTransparent32);
  EXPECT_EQ(image.RenderTo(out), (TRect{0, 0, 4, 1}));
  EXPECT_EQ(out.Pixel(0, 0), clWhite32);
  EXPECT_EQ(out.Pixel(1, 0), Gray32(127));
  EXPECT_EQ(out.Pixel(3, 0), clWhite32);
  // Opaque drawing ignores MasterAlpha, still 128, so the layer's black arrives in full.
  layer.Bitmap.DrawMode = TDrawMode::dmOpaque;
  image.RenderTo(out);
  EXPECT_EQ(out.Pixel(2, 0), clBlack32);
}

}  // namespace
