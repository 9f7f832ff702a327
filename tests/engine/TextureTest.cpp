/*
 * Checks a texture source that is either a plain colour or a picture from a numbered list, and the
 * six-character token that stores it as text. Most tests use a small made-up list, so that indexes
 * and contents are easy to tell apart; the last one uses the engine's own list. Throughout, an
 * index outside the list must leave the source exactly as it was, and a colour must survive a
 * switch to a texture.
 */
#include <gtest/gtest.h>

#include "engine/CommonGraphics.h"
#include "engine/Texture.h"
#include "support/ImageCompare.h"

namespace {

// Fifteen small distinct textures stand in for the engine's list.
TBitmap32List FakeTextures() {
  // Widths run from 2 to 16 and greys from 0 to 140, so comparing images also proves which entry
  // was taken.
  TBitmap32List list;
  for (int i = 0; i < 15; ++i) list.emplace_back(2 + i, 3, Gray32(std::uint8_t(i * 10)));
  return list;
}

TTexture Colour(TColor32 c) {
  TTexture t;
  t.SetColor(c);
  return t;
}

TEST(Texture, StartsAsTransparentColour) {
  TTexture t;
  EXPECT_TRUE(t.IsColor);
  EXPECT_EQ(t.Color, 0u);
  EXPECT_TRUE(t.Bitmap.Empty());
  EXPECT_EQ(t.TextureIndex, -1);
}

TEST(Texture, SwitchingKeepsTheColourAndResetsTheIndex) {
  const TBitmap32List textures = FakeTextures();
  TTexture t = Colour(Color32(1, 2, 3));
  t.SetTextureIndex(4, textures);
  EXPECT_FALSE(t.IsColor);
  EXPECT_EQ(t.TextureIndex, 4);
  EXPECT_EQ(t.Color, Color32(1, 2, 3));
  EXPECT_TRUE(SameImage(t.Bitmap, textures[4]));
  t.SetColor(clWhite32);
  EXPECT_TRUE(t.IsColor);
  EXPECT_EQ(t.TextureIndex, -1);
}

TEST(Texture, IndexOutsideTheListChangesNothing) {
  const TBitmap32List textures = FakeTextures();
  // Valid indexes are 0 to 14; 15 is the first one past the end.
  for (int index : {-1, 15, 1000}) {
    TTexture t = Colour(Color32(9, 8, 7));
    t.SetTextureIndex(index, textures);
    EXPECT_TRUE(t.IsColor) << index;
    EXPECT_EQ(t.Color, Color32(9, 8, 7)) << index;
    EXPECT_EQ(t.TextureIndex, -1) << index;
  }
  TTexture noEngine;  // without an engine the texture list is empty
  noEngine.SetTextureIndex(0, TBitmap32List{});
  EXPECT_TRUE(noEngine.IsColor);
}

TEST(Texture, AssignTextureCopiesInsideABracket) {
  TTexture t;
  int changes = 0;
  t.Bitmap.OnChange = [&](TBitmap32&) { ++changes; };
  TBitmap32 source(3, 2, Color32(10, 20, 30));
  // One odd pixel with its own alpha, so that a copy of only the main colour, or one that loses
  // alpha, would differ.
  source.Pixel(2, 1) = Color32(1, 2, 3, 4);
  t.AssignTexture(source);
  EXPECT_TRUE(SameImage(t.Bitmap, source));
  EXPECT_FALSE(t.IsColor);
  EXPECT_EQ(t.TextureIndex, -1);
  // The bracket is closed again: an update left open would keep the count above 0.
  EXPECT_EQ(t.Bitmap.UpdateCount(), 0);
}

TEST(Texture, ToText) {
  const TBitmap32List textures = FakeTextures();
  struct Case {
    // A colour is written blue, green, red: 12, 34, 56 becomes 563412, and alpha is left out. A
    // texture is T and the index as two hexadecimal digits, so 14 is 0E, followed by three more
    // digits: FFF for white, 000 for red and black.
    TColor32 colour;
    int index;
    const char16_t* token;
  } cases[] = {
      {Color32(255, 0, 0), -1, u"0000FF"},
      {Color32(0, 0, 255), -1, u"FF0000"},
      {Color32(0x12, 0x34, 0x56, 0), -1, u"563412"},
      {clWhite32, 14, u"T0EFFF"},
      {Color32(255, 0, 0), 3, u"T03000"},
      {clBlack32, 0, u"T00000"},
  };
  for (const Case& k : cases) {
    TTexture t = Colour(k.colour);
    if (k.index >= 0) t.SetTextureIndex(k.index, textures);
    EXPECT_EQ(t.ToText(), k.token);
  }
}

TEST(Texture, FromText) {
  const TBitmap32List textures = FakeTextures();
  // Neither white nor a colour in the table, so an untouched source can be told from one that fell
  // back to white.
  const TColor32 before = Color32(5, 6, 7);
  struct Case {
    const char16_t* token;
    bool isColor;
    TColor32 colour;
    // 0E is 14, the last entry, and the digits after it do not affect the colour. 0F is 15 and ZZ
    // is no number, so both leave everything alone. A lower-case t makes the token a colour, and
    // as t is no hexadecimal digit the result is white.
    int index;
  } cases[] = {
      {u"0000FF", true, Color32(255, 0, 0), -1},
      {u"ff0000", true, Color32(0, 0, 255), -1},  // lower-case digits are digits
      {u"XYZXYZ", true, clWhite32, -1},           // unreadable colour: white
      {u"t03000", true, clWhite32, -1},           // only an upper-case T marks a texture
      {u"T03000", false, before, 3},
      {u"T0E123", false, before, 14},
      {u"T0F000", true, before, -1},  // one past the list: unchanged
      {u"TZZ000", true, before, -1},  // no index: unchanged
      {u"0000F", true, before, -1},   // too short: unchanged
      {u"", true, before, -1},
      {u"00FF00garbage", true, Color32(0, 255, 0), -1},  // only six characters count
  };
  for (const Case& k : cases) {
    TTexture t = Colour(before);
    t.FromText(k.token, textures);
    EXPECT_EQ(t.IsColor, k.isColor) << std::u16string(k.token).size();
    EXPECT_EQ(t.Color, k.colour);
    EXPECT_EQ(t.TextureIndex, k.index);
  }
}

TEST(Texture, TokenRoundTripsThroughTheEngine) {
  TdmCommonGraphics engine;
  for (int index = 0; index < TdmCommonGraphics::TextureCount; ++index) {
    TTexture t;
    t.SetTextureIndex(index, engine.lTextures);
    // A fresh target, so its index and picture can come only from the token.
    TTexture back;
    back.FromText(t.ToText(), engine.lTextures);
    EXPECT_EQ(back.TextureIndex, index);
    EXPECT_TRUE(SameImage(back.Bitmap, engine.lTextures[std::size_t(index)]));
  }
}

}  // namespace
