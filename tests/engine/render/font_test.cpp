/*
 * Exercises fonts from loading to atlas pixels: characters are requested at a size, looked up as
 * CharacterInfo, and their boxes checked against the texels that were applied to the atlas. A
 * lookup succeeds only for a character and size requested before, so each test requests first.
 * Growing the atlas can move glyphs, which is why rebuild listeners and fresh lookups are tested
 * too. The remaining tests cover fallbacks for bad fonts and UTF-8 decoding.
 */
#include "engine/render/font.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// Counts covered texels inside a glyph's box in the applied atlas.
int CoveredTexels(const Font& font, const CharacterInfo& info) {
  const Texture2D& atlas = *font.texture();
  // Adding 0.5 rounds to the nearest texel: a corner meant to be texel 64 may come out as 63.9999,
  // which plain truncation would turn into 63.
  const int x0 = static_cast<int>(info.uvBottomLeft.x * static_cast<float>(atlas.width()) + 0.5f);
  const int y0 = static_cast<int>(info.uvBottomLeft.y * static_cast<float>(atlas.height()) + 0.5f);
  int covered = 0;
  for (int y = 0; y < info.glyphHeight(); ++y) {
    for (int x = 0; x < info.glyphWidth(); ++x) covered += atlas.AppliedPixel(x0 + x, y0 + y).a > 0 ? 1 : 0;
  }
  return covered;
}

TEST(Font, ChineseTextGetsRealGlyphs) {
  auto font = Font::Builtin();
  ASSERT_TRUE(font);
  ASSERT_TRUE(font->isDynamic()) << "fonts-wqy-microhei is installed by the README's commands";
  const std::string text = "战机出击";
  font->RequestCharacters(text, 24);
  for (char32_t ch : Font::DecodeUtf8(text)) {
    CharacterInfo info;
    ASSERT_TRUE(font->GetCharacterInfo(ch, info, 24));
    EXPECT_GT(info.glyphWidth(), 10);
    EXPECT_GT(info.glyphHeight(), 10);
    EXPECT_GT(info.advance, 18);
    EXPECT_GT(CoveredTexels(*font, info), 40) << "glyph pixels are in the applied atlas";
  }
  EXPECT_GT(font->LineHeight(24), 20);
  EXPECT_GT(font->Ascent(24), font->Descent(24));
}

TEST(Font, GlyphBoxesSitOnTheBaseline) {
  auto font = Font::Builtin();
  font->RequestCharacters("Agx ", 32);
  CharacterInfo a, g, x, space;
  ASSERT_TRUE(font->GetCharacterInfo(U'A', a, 32));
  ASSERT_TRUE(font->GetCharacterInfo(U'g', g, 32));
  ASSERT_TRUE(font->GetCharacterInfo(U'x', x, 32));
  ASSERT_TRUE(font->GetCharacterInfo(U' ', space, 32));
  EXPECT_NEAR(a.minY, 0, 1) << "capitals stand on the baseline";
  EXPECT_LT(g.minY, -3) << "descenders go below it";
  EXPECT_GT(a.maxY, x.maxY) << "capitals are taller than x";
  EXPECT_EQ(space.glyphWidth(), 0);
  EXPECT_GT(space.advance, 0);
  CharacterInfo missing;
  // Size is part of the lookup: 'A' was requested at 32, so asking at 33 fails instead of scaling
  // the glyph.
  EXPECT_FALSE(font->GetCharacterInfo(U'A', missing, 33)) << "not requested at that size";
}

TEST(Font, FullAtlasIsRebuiltAndListenersHearIt) {
  auto bytes = ReadWholeFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", false);
  ASSERT_TRUE(bytes);
  // A font of its own starts with a fresh atlas and a rebuild count of 0, which the shared builtin
  // font could not promise after other tests.
  auto font = Font::FromBytes(std::move(*bytes), "copy");
  ASSERT_TRUE(font);
  int heard = 0;
  // Listeners are registered for all fonts at once, so the address check counts this font's
  // rebuilds only.
  const int id = Font::AddTextureRebuiltListener([&](const Font& f) {
    if (&f == font.get()) ++heard;
  });
  font->RequestCharacters("A", 20);
  CharacterInfo before;
  ASSERT_TRUE(font->GetCharacterInfo(U'A', before, 20));
  EXPECT_EQ(font->textureRebuildCount(), 0u);
  // 200 large CJK glyphs do not fit the first atlas.
  std::u32string many;
  // At about 48 by 48 texels each, 200 glyphs need some 460,000 texels, while a 256 by 256 atlas
  // has 65,536.
  for (char32_t ch = 0x4E00; ch < 0x4E00 + 200; ++ch) many.push_back(ch);
  font->RequestCharacters(many, 48);
  EXPECT_GE(font->textureRebuildCount(), 1u);
  EXPECT_EQ(heard, static_cast<int>(font->textureRebuildCount()));
  EXPECT_GT(font->texture()->width(), 256);
  CharacterInfo after;
  // Looked up again because the texture coordinates in "before" describe the atlas as it was
  // before the rebuild.
  ASSERT_TRUE(font->GetCharacterInfo(U'A', after, 20)) << "earlier glyphs survive a growing rebuild";
  EXPECT_GT(CoveredTexels(*font, after), 20);
  for (char32_t ch : many) {
    CharacterInfo info;
    ASSERT_TRUE(font->GetCharacterInfo(ch, info, 48));
  }
  Font::RemoveTextureRebuiltListener(id);
}

TEST(Font, MissingFontLogsAndFallsBackToBuiltin) {
  RecordingLogSink log;
  auto font = Font::Load("Fonts/NoSuchFont");
  // Load falls back to the shared builtin font with a warning, whereas FromBytes below returns
  // null and logs an error.
  EXPECT_EQ(font, Font::Builtin());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Font missing or unreadable: Fonts/NoSuchFont"));
  EXPECT_EQ(Font::GetBuiltinResource("Arial.ttf"), Font::Builtin());
  EXPECT_EQ(Font::GetBuiltinResource("Other.ttf"), nullptr);
  std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5};
  EXPECT_EQ(Font::FromBytes(junk, "junk"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Font junk: not a font"));
}

TEST(Font, EmbeddedBitmapFontDrawsAsciiAndBoxes) {
  auto font = Font::EmbeddedBitmap();
  EXPECT_FALSE(font->isDynamic());
  font->RequestCharacters(U"H\u4E2D", 16);
  CharacterInfo h, box;
  ASSERT_TRUE(font->GetCharacterInfo(U'H', h, 16));
  ASSERT_TRUE(font->GetCharacterInfo(U'\u4E2D', box, 16));
  EXPECT_EQ(h.glyphWidth(), 10);
  EXPECT_EQ(h.glyphHeight(), 14);
  EXPECT_EQ(h.advance, 12);
  EXPECT_EQ(h.minY, 0);
  EXPECT_GT(CoveredTexels(*font, h), 20);
  EXPECT_GT(CoveredTexels(*font, box), 20) << "characters it lacks draw as a box";
}

TEST(Font, Utf8Decoding) {
  // The literal is split before "b" because b is a hex digit and would otherwise be read as part
  // of the \xAD escape.
  EXPECT_EQ(Font::DecodeUtf8("a\xE4\xB8\xAD" "b"), (std::u32string{U'a', 0x4E2D, U'b'}));
  EXPECT_EQ(Font::DecodeUtf8("\xF0\x9F\x98\x80"), std::u32string{0x1F600});
  // C0 can never start a valid sequence and AF is a lone continuation byte, so each gives its own
  // U+FFFD.
  EXPECT_EQ(Font::DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD})) << "overlong";
  // E4 B8 is a valid start of a three-byte character, so the cut-off pair gives one U+FFFD, not
  // two.
  EXPECT_EQ(Font::DecodeUtf8("\xE4\xB8"), std::u32string{0xFFFD}) << "cut short";
  // These bytes would encode U+D800. A0 may not follow ED, so the sequence breaks at once and each
  // of the three bytes is replaced separately.
  EXPECT_EQ(Font::DecodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD})) << "surrogate";
}

}  // namespace
}  // namespace engine
