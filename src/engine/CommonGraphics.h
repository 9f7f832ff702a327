#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Bitmap32.h"
#include "engine/Geometry.h"
#include "engine/Image32.h"
#include "engine/MyBitmap32.h"
#include "engine/PaintMask.h"
#include "engine/RowSpans.h"
#include "engine/Texture.h"

// A list of icons of one size, with alpha, drawn transparently (the choosers' glyphs).
struct TAlphaImageList {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<TBitmap32> Items;
  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
};

// What a caller knows of an output and its mask between drawing calls: outside Dst every
// output pixel has alpha 0, outside Mask the mask is clBlack32. Empty rectangles (the
// default) say both are clean everywhere. A routine given one rewrites only what it must
// (the old rectangles and the new shape's reach) instead of both whole bitmaps, and leaves
// it describing the bitmaps as they are after the call; the visible pixels and the mask
// come out as without it. After a failure it holds the whole bitmaps.
struct TDirtyArea {
  TRect Dst;
  TRect Mask;
};

struct TSize32 {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// The drawing engine shared by all boards (one instance, dmCommonGraphics): the drawing
// assets, the off-screen composition image and the drawing routines. Every routine draws
// its shape as coverage into a mask and paints the paint source through it (PaintMask.h),
// or gives the pixels of doing so without the mask (figures: FigureRows.h);
// each returns the rectangle of the mask it drew coverage into (a clear of the mask before
// drawing is not counted: after one, the mask is black outside that rectangle), so later
// work can be limited to it.
// Labelled routines report failures with ReportError and return normally.
class TdmCommonGraphics {
 public:
  static constexpr std::int32_t PictureWidth = 800;
  static constexpr std::int32_t PictureHeight = 600;
  static constexpr std::int32_t BrushCount = 12;
  static constexpr std::int32_t TextureCount = 15;
  static constexpr std::int32_t StampCount = 25;
  static constexpr std::int32_t BrushSize = 16;  // brush shapes and the pen tip
  static constexpr std::int32_t StampSize = 128;
  static constexpr std::int32_t BrushIconSize = 16;
  static constexpr std::int32_t ChooserIconSize = 24;  // texture and stamp icons
  static constexpr TSize32 TextureSizes[TextureCount] = {{140, 140}, {140, 140}, {100, 100}, {98, 98},   {98, 97},
                                                         {140, 140}, {100, 100}, {70, 70},   {105, 105}, {140, 140},
                                                         {200, 200}, {200, 200}, {60, 41},   {200, 150}, {200, 144}};

  // DataModuleCreate: builds the assets and the off-screen image; a failure is reported
  // ("TdmCommonGraphics.DataModuleCreate()") and the engine exists all the same.
  TdmCommonGraphics();
  // DataModuleDestroy: frees the off-screen image.
  ~TdmCommonGraphics();
  TdmCommonGraphics(const TdmCommonGraphics&) = delete;
  TdmCommonGraphics& operator=(const TdmCommonGraphics&) = delete;

  // The engine that exists now (the newest of those alive), or nullptr.
  static TdmCommonGraphics* Current();

  // Drawing assets, read-only after creation. Each icon list holds one icon per item
  // of its bitmap list, in the same order.
  TBitmap32List lBrushes;      // 12 grey 16 x 16 shapes; 9..11 faint (brightest 15)
  TBitmap32List lTextures;     // 15 opaque pictures, TextureSizes
  TAlphaImageList aiBrushes;   // 12 x 16 x 16
  TAlphaImageList aiTextures;  // 15 x 24 x 24
  TBitmap32List lPen;          // 1 grey 16 x 16 antialiased disc
  TBitmap32List lStampes;      // 25 grey 128 x 128 shapes, linear resampling
  TAlphaImageList aiStampes;   // 25 x 24 x 24

  // Scratch of border-and-fill figures: an 800 x 600 image, opaque white base, with one
  // blending layer over all of it, cleared to 0. nullptr after a failed creation.
  TImage32* OffscreenImage() { return offscreenImage_.get(); }
  TBitmap32* OffscreenLayerBitmap() { return offscreenLayerBitmap_; }

  // Paints all of dst with the source (colour fill or tiling from (0, 0)).
  // Label "TdmCommonGraphics.TileTexure()".
  void TileTexure(TBitmap32& dst, const TTexture& source);

  // Strokes: every pen pixel traces its own antialiased line along each segment. One
  // point is a click (a segment of length zero); newSegments 0 clears the mask and draws
  // all segments, n > 0 adds the last n onto the mask as it is. An empty list changes
  // nothing. Then dst := source through the mask. Label "TdmCommonGraphics.DrawPolyLine()".
  // Given what is known of dst and the mask (TDirtyArea), dst is painted only where the mask
  // can be non-black, and cleared to transparent where it was dirty before. With painted
  // (empty, of dst's height) as well, painted gets per row the columns outside which dst
  // is then transparent; where dst was clean, only those columns are painted.
  TRect DrawPolyLine(std::span<const TPoint> points, TBitmap32& dst, const TBitmap32& pen, TBitmap32& mask,
                     std::int32_t newSegments, const TTexture& source, TDirtyArea* dirty = nullptr,
                     TRowSpans* painted = nullptr);
  // DrawPolyLine over two points with newSegments 0.
  TRect DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TBitmap32& dst,
                 const TBitmap32& pen, TBitmap32& mask, const TTexture& source, TDirtyArea* dirty = nullptr);
  // Clears the mask, stretches the stamp into the square of side size centred at (x, y)
  // (left = x - size / 2), then dst := source through the mask.
  // Label "TdmCommonGraphics.DrawStamp()".
  TRect DrawStamp(std::int32_t x, std::int32_t y, std::int32_t size, TBitmap32& dst, const TBitmap32& stamp,
                  TBitmap32& mask, const TTexture& source, TDirtyArea* dirty = nullptr);
  // Resamples pen to size x size (linear, all four channels, no blending). Throws.
  static void ScalePen(TBitmap32& pen, std::int32_t size);

  // Tool bitmaps of a board. Return whether the target was rebuilt; an index or size
  // out of range changes nothing; failures are reported with "TfmPictavo.SetBrush()",
  // "TfmPictavo.SetPen()", "TfmPictavo.SetStampImage()".
  // Brush: 16 x 16 white, alpha = intensity of lBrushes[index]; AssetIndex = index.
  bool SetBrush(TMyBitmap32& target, std::int32_t index) const;
  // Pen: size 1 is one opaque white pixel; else the lPen disc as a brush, ScalePen'd to
  // size x size; AssetIndex = size. Size <= 0 changes nothing.
  bool SetPen(TMyBitmap32& target, std::int32_t size) const;
  // Stamp: an exact copy of lStampes[index] (grey, linear resampling mark).
  bool SetStampImage(TMyBitmap32& target, std::int32_t index) const;

  // ---- Figures, flood fill and text ---------------------------------------------------
  // Each returns the rectangle outside which dst is fully transparent.
  // Rectangle or inscribed ellipse in the box of two opposite corners. Style 0 fills with
  // secondary, 1 draws a penWidth ring with primary, 2 both; other styles draw like 1.
  // A border too thick for the box (styles 1 and 2) fills it with primary. Dst is
  // overwritten, painted from the shapes: the mask is left as it was, but for a
  // border-and-fill figure whose fill is an empty texture (drawn through the mask, which
  // then holds the outer shape). Without a TDirtyArea dst is made sure of whole; with one,
  // the cost follows the old dirty rectangles and the figure. Label
  // "TdmCommonGraphics.DrawFigure()".
  TRect DrawFigure(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TBitmap32& dst, TBitmap32& mask,
                   bool isEllipse, std::int32_t penWidth, std::uint8_t style, const TTexture& primary,
                   const TTexture& secondary, TDirtyArea* dirty = nullptr);
  // Dst := source where the 8-connected region of the seed's colour (each of red, green
  // and blue within tolerance) lies in the image as displayed, transparent elsewhere.
  // Label "TdmCommonGraphics.FloodFill()".
  TRect FloodFill(std::int32_t x, std::int32_t y, std::int32_t tolerance, const TImage32& image, TBitmap32& dst,
                  const TTexture& source);
  // The same with the displayed picture already composed. With dstTransparentOutside,
  // dst is known to be transparent outside that rectangle, so only it and the region are
  // written: the fill costs what it touches.
  TRect FloodFill(std::int32_t x, std::int32_t y, std::int32_t tolerance, const TBitmap32& composite, TBitmap32& dst,
                  const TTexture& source, const TRect* dstTransparentOutside = nullptr);
  // One line of text in dst's font at (x, y), smoothed, plus the caret when asked for.
  // The mask holds the line's coverage. Label "TdmCommonGraphics.DrawText()"; TDirtyArea as
  // for DrawFigure.
  TRect DrawText(std::int32_t x, std::int32_t y, TBitmap32& dst, TBitmap32& mask, const std::u16string& text,
                 const TTexture& source, bool showCaret, TDirtyArea* dirty = nullptr);
  // The platform's text rasteriser (borrowed; the engine owns nothing of the platform).
  void SetFontRasterizer(class FontRasterizer* rasterizer) { fontRasterizer_ = rasterizer; }
  // The height of "_|" in the font, the height of a line of text; 0 without a rasteriser.
  std::int32_t TextLineHeight(const TFont32& font);

 private:
  class FontRasterizer* fontRasterizer_ = nullptr;

 public:
  // ---- end of figures, flood fill and text ---------------------------------------------

 private:
  // Makes bitmap value outside area: given a known dirty rectangle only that is written,
  // without one (nullptr) all of bitmap is made sure of.
  static void ClearOutside(TBitmap32& bitmap, const TRect& area, TColor32 value, const TRect* known);
  // What the caller's TDirtyArea says, or nullptr; from here until the routine sets the
  // outcome, the caller's copy holds the whole bitmaps (what a failure leaves).
  static const TDirtyArea* TakeDirty(TDirtyArea* dirty, TDirtyArea& known, const TBitmap32& dst, const TBitmap32& mask);

  void DataModuleCreate();
  void DataModuleDestroy();

  std::unique_ptr<TImage32> offscreenImage_;
  TBitmap32* offscreenLayerBitmap_ = nullptr;
};
