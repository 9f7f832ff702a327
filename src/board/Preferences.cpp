// The board's preferences: one section of the settings store per board, named by its key.
#include "board/Pictavo.h"

namespace {

namespace Key {
constexpr std::u16string_view ChatWindowHeight = u"ChatWindowHeight";
constexpr std::u16string_view CurrentFont = u"CurrentFont";
constexpr std::u16string_view FontSize = u"FontSize";
constexpr std::u16string_view PenSize = u"PenSize";
constexpr std::u16string_view Transparent = u"Transparent";
constexpr std::u16string_view PenTextureColor = u"PenTextureColor";
constexpr std::u16string_view PenTextureIndex = u"PenTextureIndex";
constexpr std::u16string_view BrushTextureColor = u"BrushTextureColor";
constexpr std::u16string_view BrushTextureIndex = u"BrushTextureIndex";
constexpr std::u16string_view FontBold = u"FontBold";
constexpr std::u16string_view FontItalic = u"FontItalic";
constexpr std::u16string_view FontUnderline = u"FontUnderline";
constexpr std::u16string_view BrushStyleIndex = u"BrushStyleIndex";
constexpr std::u16string_view StampImageIndex = u"StampImageIndex";
constexpr std::u16string_view CurrentShape = u"CurrentShape";
constexpr std::u16string_view ShapeStyle = u"ShapeStyle";
}  // namespace Key

}  // namespace

void TfmPictavo::LoadPreferences(const std::u16string& key) {
  BoardKey = key;
  BoardSettings* settings = services_.Settings;
  if (settings == nullptr) return;
  const std::u16string_view section = BoardKey;
  auto integer = [&](std::u16string_view name, std::int32_t def) { return settings->ReadInteger(section, name, def); };

  ChatWindowHeight = integer(Key::ChatWindowHeight, 50);
  // Negative, or past the end of the list: the first font. The text command needs an
  // index into the list, so the list always has a selection.
  const std::int32_t font = integer(Key::CurrentFont, 0);
  sCBFontName.SetItemIndex(font < 0 || font >= static_cast<std::int32_t>(sCBFontName.Items.size()) ? 0 : font);

  // The sliders bring the values into their ranges; a change runs their handlers.
  sTBFontSize.SetPosition(integer(Key::FontSize, 5));
  sTBPenSize.SetPosition(integer(Key::PenSize, 10));
  sTBAlphaChanel.SetPosition(integer(Key::Transparent, 0));

  const std::int32_t penColor = integer(Key::PenTextureColor, 16744448);
  const std::int32_t penIndex = integer(Key::PenTextureIndex, 0);
  SetPaintSource(true, penIndex, penColor);
  const std::int32_t brushColor = integer(Key::BrushTextureColor, 41215);
  const std::int32_t brushIndex = integer(Key::BrushTextureIndex, -1);
  SetPaintSource(false, brushIndex, brushColor);

  sSBBold.SetDown(settings->ReadBool(section, Key::FontBold, false));
  sSBItalic.SetDown(settings->ReadBool(section, Key::FontItalic, false));
  sSBUnderline.SetDown(settings->ReadBool(section, Key::FontUnderline, false));

  SetBrush(*BrushBitmap, integer(Key::BrushStyleIndex, 0), true);
  SetStampImage(*StampBitmap, integer(Key::StampImageIndex, 0), true);

  // Setting a button down releases the others of its group; the tool's effects follow
  // when the board is shown (OnShowForm).
  if (TSpeedButton* tool = ToolButton(integer(Key::CurrentShape, 1))) tool->SetDown(true);
  switch (integer(Key::ShapeStyle, 1)) {
    case 1:
      sSBBorder.SetDown(true);
      break;
    case 2:
      sSBFill.SetDown(true);
      break;
    case 3:
      sSBBorderAndFill.SetDown(true);
      break;
    default:
      break;
  }
}

void TfmPictavo::SavePreferences() {
  BoardSettings* settings = services_.Settings;
  // A board that never had a key has no section of its own.
  if (settings == nullptr || BoardKey.empty()) return;
  const std::u16string_view section = BoardKey;
  auto integer = [&](std::u16string_view name, std::int32_t value) { settings->WriteInteger(section, name, value); };
  auto boolean = [&](std::u16string_view name, bool value) { settings->WriteBool(section, name, value); };

  integer(Key::ChatWindowHeight, ChatWindowHeight);
  integer(Key::CurrentFont, sCBFontName.ItemIndex());
  integer(Key::FontSize, sTBFontSize.Position());
  integer(Key::PenSize, sTBPenSize.Position());
  integer(Key::Transparent, sTBAlphaChanel.Position());
  boolean(Key::FontBold, sSBBold.Down());
  boolean(Key::FontItalic, sSBItalic.Down());
  boolean(Key::FontUnderline, sSBUnderline.Down());
  integer(Key::PenTextureColor, WindowsColor(PenTexture->Color));
  integer(Key::PenTextureIndex, PenTexture->TextureIndex);
  integer(Key::BrushTextureColor, WindowsColor(BrushTexture->Color));
  integer(Key::BrushTextureIndex, BrushTexture->TextureIndex);
  integer(Key::BrushStyleIndex, BrushBitmap->AssetIndex);
  integer(Key::StampImageIndex, StampBitmap->AssetIndex);
  integer(Key::CurrentShape, CurrentShape());
  integer(Key::ShapeStyle, 1 * sSBBorder.Down() + 2 * sSBFill.Down() + 3 * sSBBorderAndFill.Down());
  settings->UpdateFile();
}
