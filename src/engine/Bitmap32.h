#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/Color32.h"
#include "engine/Geometry.h"

enum class TDrawMode { dmOpaque, dmBlend };

struct TFont32 {
  std::u16string Name = u"Arial";
  std::int32_t Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TColor32 Color = clBlack32;
};

// A 32-bit bitmap, rows top to bottom, each row right after the previous one.
class TBitmap32 {
 public:
  TBitmap32() = default;
  TBitmap32(std::int32_t width, std::int32_t height, TColor32 fill = clTransparent32) { SetSize(width, height, fill); }
  virtual ~TBitmap32() = default;
  TBitmap32(const TBitmap32&) = default;
  TBitmap32& operator=(const TBitmap32&) = default;
  // Moving hands the pixels over (swapping two layers' contents costs no copy) and leaves
  // the source an empty 0 x 0 bitmap.
  TBitmap32(TBitmap32&& other) noexcept { MoveFrom(other); }
  TBitmap32& operator=(TBitmap32&& other) noexcept {
    if (this != &other) MoveFrom(other);
    return *this;
  }

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  TRect BoundsRect() const { return {0, 0, width_, height_}; }

  // Resizes; the content is undefined unless a fill is given.
  void SetSize(std::int32_t width, std::int32_t height, TColor32 fill = clTransparent32);
  // SetSize with the pixels of another bitmap's, row after row, in one pass.
  void SetPixels(const TBitmap32& from);
  void Clear(TColor32 color);
  void FillRect(const TRect& r, TColor32 color);  // clipped, opaque copy

  TColor32* Bits() { return bits_.data(); }
  const TColor32* Bits() const { return bits_.data(); }
  std::span<TColor32> Row(std::int32_t y) { return {bits_.data() + std::size_t(y) * width_, std::size_t(width_)}; }
  std::span<const TColor32> Row(std::int32_t y) const {
    return {bits_.data() + std::size_t(y) * width_, std::size_t(width_)};
  }
  TColor32 Pixel(std::int32_t x, std::int32_t y) const { return bits_[std::size_t(y) * width_ + x]; }
  TColor32& Pixel(std::int32_t x, std::int32_t y) { return bits_[std::size_t(y) * width_ + x]; }
  bool Contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // How this bitmap is combined when drawn onto another one.
  TDrawMode DrawMode = TDrawMode::dmOpaque;
  std::uint8_t MasterAlpha = 255;
  TFont32 Font;
  std::u16string ResamplerClassName = u"TNearestResampler";

  // Update bracket: Changed() fires OnChange only outside a bracket.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
  }
  void Changed() {
    if (updateCount_ == 0 && OnChange) OnChange(*this);
  }
  std::int32_t UpdateCount() const { return updateCount_; }
  std::function<void(TBitmap32&)> OnChange;

 private:
  // Every field of the class.
  void MoveFrom(TBitmap32& other) noexcept {
    DrawMode = other.DrawMode;
    MasterAlpha = other.MasterAlpha;
    Font = std::move(other.Font);
    ResamplerClassName = std::move(other.ResamplerClassName);
    OnChange = std::move(other.OnChange);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    bits_ = std::move(other.bits_);
    other.bits_.clear();
    updateCount_ = other.updateCount_;
  }

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<TColor32> bits_;
  std::int32_t updateCount_ = 0;
};
