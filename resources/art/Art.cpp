#include "art/Art.h"

namespace art {
namespace {
std::vector<Image> Blank(int count, int w, int h, std::uint32_t fill) {
  return std::vector<Image>(count, Image{w, h, std::vector<std::uint32_t>(std::size_t(w) * h, fill)});
}
}  // namespace

const std::vector<Image>& Brushes() { static const auto v = Blank(12, 16, 16, 0xFFFFFFFFu); return v; }
const std::vector<Image>& PenTips() { static const auto v = Blank(1, 16, 16, 0xFFFFFFFFu); return v; }
const std::vector<Image>& Stamps() { static const auto v = Blank(25, 128, 128, 0xFFFFFFFFu); return v; }
const std::vector<Image>& Textures() {
  static const std::vector<Image> v = [] {
    const int sizes[15][2] = {{140, 140}, {140, 140}, {100, 100}, {98, 98}, {98, 97}, {140, 140}, {100, 100}, {70, 70},
                              {105, 105}, {140, 140}, {200, 200}, {200, 200}, {60, 41}, {200, 150}, {200, 144}};
    std::vector<Image> out;
    for (auto& s : sizes) out.push_back(Blank(1, s[0], s[1], 0xFF808080u)[0]);
    return out;
  }();
  return v;
}
const std::vector<Image>& BrushIcons() { static const auto v = Blank(12, 16, 16, 0xFF000000u); return v; }
const std::vector<Image>& TextureIcons() { static const auto v = Blank(15, 24, 24, 0xFF000000u); return v; }
const std::vector<Image>& StampIcons() { static const auto v = Blank(25, 24, 24, 0xFF000000u); return v; }

}  // namespace art
