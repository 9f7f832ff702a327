#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

// One glyph at one size: its monochrome bitmap and advance, in pixels.
struct TGlyph {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0, Advance = 0;
  std::vector<std::uint8_t> Bits;  // one byte a pixel, 1 = ink
};

struct TGlyphKey {
  std::uint32_t Face = 0;
  std::int32_t PixelSize = 0;
  char32_t CodePoint = 0;
  bool operator==(const TGlyphKey&) const = default;
};

struct TGlyphKeyHash {
  std::size_t operator()(const TGlyphKey& k) const {
    std::uint64_t h = (std::uint64_t(k.Face) << 32 | std::uint32_t(k.PixelSize)) * 0x9E3779B97F4A7C15ull;
    return std::size_t((h ^ (h >> 29)) + k.CodePoint * 0xBF58476D1CE4E5B9ull);
  }
};

// Rasterised glyphs by key, within a budget of bytes: the least recently used glyphs go
// first when a new one would exceed it. A long-running process (the relay bot, the replay
// tool) meets every glyph its transcripts ever had; the budget keeps it from holding them
// all. A glyph found or added stays valid until the next Add.
class TGlyphCache {
 public:
  static constexpr std::size_t kDefaultBudget = 32u << 20;

  explicit TGlyphCache(std::size_t budget = kDefaultBudget) : budget_(budget) {}

  // The glyph of key, now the most recently used; nullptr when it is not held.
  const TGlyph* Find(const TGlyphKey& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->second;
  }
  // Holds glyph as the most recently used, then drops the least recently used others
  // while the budget is exceeded; the new glyph itself is always kept.
  const TGlyph& Add(const TGlyphKey& key, TGlyph glyph) {
    if (const auto it = index_.find(key); it != index_.end()) Drop(it->second);
    bytes_ += Cost(glyph);
    entries_.emplace_front(key, std::move(glyph));
    index_.emplace(key, entries_.begin());
    while (bytes_ > budget_ && entries_.size() > 1) Drop(std::prev(entries_.end()));
    return entries_.front().second;
  }

  std::size_t Bytes() const { return bytes_; }
  std::size_t Size() const { return entries_.size(); }

 private:
  using TEntries = std::list<std::pair<TGlyphKey, TGlyph>>;
  // The glyph's pixels and a share for its bookkeeping.
  static std::size_t Cost(const TGlyph& glyph) { return glyph.Bits.size() + 96; }
  void Drop(TEntries::iterator it) {
    bytes_ -= Cost(it->second);
    index_.erase(it->first);
    entries_.erase(it);
  }

  std::size_t budget_;
  std::size_t bytes_ = 0;
  TEntries entries_;  // most recently used first
  std::unordered_map<TGlyphKey, TEntries::iterator, TGlyphKeyHash> index_;
};
