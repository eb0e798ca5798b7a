/*
 * Exercises the components that re-bind a label's font and an image's sprite when their object
 * comes to life, plus the helper that cuts a resource path out of an asset path. Objects are built
 * inactive below one canvas, given their fields and then activated, so the re-binding sees the
 * finished values. The language in force at that moment decides which shipped file is found, so a
 * test switches language before it builds the object. The font hook and the sprite cache are
 * shared by the whole process, and the fixture therefore resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/render/font.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_master.hpp"
#include "tests/framework/localization/localization_fixture.hpp"
#include "ui/toolkit/fit/image_sprite_reassign.hpp"
#include "ui/toolkit/fit/path_util.hpp"
#include "ui/toolkit/fonts/text_font_fix.hpp"
#include "ui/toolkit/fonts/text_font_reassign.hpp"

namespace {

namespace fs = std::filesystem;
using localization_test::LanguageEnum;
using localization_test::Localization;
using VelPlugin::UI::ImageSpriteReassign;
using VelPlugin::UI::PathUtil;
using VelPlugin::UI::TextFontReassign;

// A 24-bit BMP of w x h pixels.
std::string Bmp(int w, int h) {
  // BMP rows are padded to a multiple of four bytes. Three pixels take 9 bytes and are stored as
  // 12, seven take 21 and are stored as 24, so a 7 x 5 image has 120 bytes of pixels and 174 in
  // total.
  const int row = (w * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * h);
  std::string out(size, '\0');
  // Writes the low byte first, as BMP headers need whatever the host's byte order: 54 becomes 36
  // 00 00 00 in hex.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, size);
  // Pixels start after the 14-byte file header and the 40-byte info header. They stay zero, hence
  // black, because the tests tell images apart by size alone.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  out[26] = 1;
  out[28] = 24;
  put32(34, static_cast<std::uint32_t>(row * h));
  return out;
}

class RebindingTest : public localization_test::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    engine::Sprites::ClearCache();
    TextFontReassign::onFontReq = nullptr;
    canvas_ = engine::GameObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
  }
  // A hook set by a test may capture that test's locals by reference. It must be dropped here,
  // since those locals are already gone and the next label built would call into them.
  void TearDown() override {
    TextFontReassign::onFontReq = nullptr;
    engine::Sprites::ClearCache();
    LocalizationTest::TearDown();
  }

  // A label re-bound to `fontPath` as a template builds it: fields first, then it comes to life.
  engine::ui::Text* Label(const std::string& fontPath) {
    engine::GameObject* go = engine::GameObject::Create("Label", canvas_->transform());
    go->SetActive(false);
    auto* text = go->AddComponent<engine::ui::Text>();
    go->AddComponent<TextFontReassign>()->fontPath = fontPath;
    go->SetActive(true);
    return text;
  }
  engine::ui::Image* Icon(const std::string& atlasPath, const std::string& spriteName, bool autoResize) {
    engine::GameObject* go = engine::GameObject::Create("Icon", canvas_->transform());
    go->SetActive(false);
    auto* image = go->AddComponent<engine::ui::Image>();
    // The image starts with a 1 x 1 sprite, so a null sprite afterwards proves that the re-binder
    // assigned none, and not merely that it left the image alone.
    image->SetSprite(engine::Sprite::Create(std::make_shared<engine::Texture2D>(1, 1)));
    auto* reassign = go->AddComponent<ImageSpriteReassign>();
    reassign->atlasPath = atlasPath;
    reassign->spriteName = spriteName;
    reassign->autoResize = autoResize;
    go->SetActive(true);
    return image;
  }

  engine::ui::Canvas* canvas_ = nullptr;
};

// Walks one path through three sources in turn: the hook, the loader with no file to find, and the
// loader with a font shipped for the language. Fonts are compared as shared pointers, so equality
// means the very same object and not just an equal one.
TEST_F(RebindingTest, TheFontHookIsAskedWhenSetAndTheLoaderWhenNot) {
  std::vector<std::string> asked;
  const auto hookFont = engine::Font::EmbeddedBitmap();
  TextFontReassign::onFontReq = [&](std::string_view path) -> std::shared_ptr<const engine::Font> {
    // The view is copied into a string, so the record doesn't depend on how long the caller's
    // characters live.
    asked.emplace_back(path);
    return hookFont;
  };
  EXPECT_EQ(Label("Fonts/Title")->font(), hookFont);
  EXPECT_EQ(asked, std::vector<std::string>{"Fonts/Title"});

  TextFontReassign::onFontReq = nullptr;
  // A font that cannot be loaded is none: the label draws with the built-in font.
  EXPECT_EQ(Label("Fonts/Missing")->font(), engine::Font::Builtin());
  // The count stays at the one request from before, which shows that a cleared hook is no longer
  // consulted.
  EXPECT_EQ(asked.size(), 1u);

  const fs::path system = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  // The skip comes after the checks that need no system font, so those still run on a machine
  // without it.
  if (!fs::exists(system)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  fs::create_directories(Shipped("zh/Fonts"));
  fs::create_symlink(system, Shipped("zh/Fonts/Title.ttc"));
  // The language has to change before the label is built, because the font is looked up when the
  // label is activated.
  Localization::SetLanguage(LanguageEnum::zh);
  EXPECT_EQ(Label("Fonts/Title")->font(), engine::Font::Load("zh/Fonts/Title"));
}

TEST_F(RebindingTest, TheTraditionalChineseHookGivesTheBuiltInFontForMontserrat) {
  TextFontReassign::onFontReq = &GameMaster::TraditionalChineseFont;
  EXPECT_EQ(Label("Fonts/MontserratAlternates-Bold")->font(), engine::Font::GetBuiltinResource("Arial.ttf"));
  // Any other path is the language's font, none here.
  EXPECT_EQ(Label("Fonts/Other")->font(), engine::Font::Builtin());
}

// Both labels carry a re-binder, but the second has its font replaced afterwards. The test thus
// separates labels that still use the rebuilt font from those that merely have the component.
TEST_F(RebindingTest, AFontRebuildReachesTheReBindersBelowTheFix) {
  const auto font = engine::Font::EmbeddedBitmap();
  TextFontReassign::onFontReq = [&](std::string_view) -> std::shared_ptr<const engine::Font> { return font; };
  canvas_->gameObject()->AddComponent<VelPlugin::UI::TextFontFix>();
  engine::ui::Text* label = Label("Fonts/Title");
  engine::ui::Text* other = Label("Fonts/Title");
  other->SetFont(engine::Font::Builtin());
  // Building the labels leaves them dirty. Updating the canvases first clears that, so a dirty
  // flag seen later can only come from the rebuild notice.
  engine::ui::Canvas::ForceUpdateCanvases();
  ASSERT_FALSE(label->verticesDirty());
  canvas_->GetComponent<VelPlugin::UI::TextFontFix>()->OnFontTextureRebuilt(*font);
  EXPECT_TRUE(label->verticesDirty());
  // Written as a comparison so that it holds either way: if the embedded and the built-in font are
  // one object, the second label uses the rebuilt font too and must be dirty.
  EXPECT_EQ(other->verticesDirty(), font == engine::Font::Builtin());
}

// The default flag is 3 pixels wide and the Chinese one 7, so the sprite's width alone tells which
// file was loaded.
TEST_F(RebindingTest, ImagesTakeTheLanguagesSpriteAndOptionallyItsSize) {
  testsupport::WriteFile(Shipped("UI/Flag.bmp"), Bmp(3, 3));
  testsupport::WriteFile(Shipped("zh/UI/Flag.bmp"), Bmp(7, 5));
  testsupport::WriteFile(Shipped("Atlas/Flags.json"), R"({"SpriteNames": ["flag"], "Sprites": ["UI/Flag"]})");
  testsupport::WriteFile(Shipped("zh/Atlas/Flags.json"), R"({"SpriteNames": ["flag"], "Sprites": ["zh/UI/Flag"]})");

  // With an empty atlas path the sprite name is itself the resource path. With an atlas path, as
  // further down, it is a name looked up in that atlas.
  engine::ui::Image* plain = Icon("", "UI/Flag", false);
  ASSERT_NE(plain->sprite(), nullptr);
  EXPECT_EQ(plain->sprite()->rect().width, 3);
  EXPECT_EQ(plain->rectTransform()->rect().Size(), engine::Vector2(100, 100));  // not resized

  // A screen built after the switch gets the language's sprite, from a path or an atlas.
  Localization::SetLanguage(LanguageEnum::zh);
  engine::ui::Image* sized = Icon("", "UI/Flag", true);
  ASSERT_NE(sized->sprite(), nullptr);
  EXPECT_EQ(sized->sprite()->rect().width, 7);
  EXPECT_EQ(sized->rectTransform()->rect().Size(), engine::Vector2(7, 5));
  engine::ui::Image* fromAtlas = Icon("Atlas/Flags", "flag", false);
  ASSERT_NE(fromAtlas->sprite(), nullptr);
  EXPECT_EQ(fromAtlas->sprite()->rect().width, 7);

  // What cannot be loaded is assigned as none.
  EXPECT_EQ(Icon("", "UI/Missing", true)->sprite(), nullptr);
  EXPECT_EQ(Icon("Atlas/Missing", "flag", false)->sprite(), nullptr);
  EXPECT_EQ(Icon("Atlas/Flags", "other", false)->sprite(), nullptr);
}

TEST(PathUtilTest, ResourcePathsAreTakenBelowTheResourcesFolder) {
  struct Case {
    std::string path;
    bool withExt;
    std::optional<std::string> expected;
  };
  // The cases pin down the edges: only the last extension is dropped, so "a.b.png" gives "a.b"; a
  // folder whose name merely ends in "Resources" counts as well; and a path without such a folder
  // gives no value rather than an empty string.
  for (const Case& c : {Case{"Assets/Art/Resources/UI/Icon.png", false, "UI/Icon"},
                        Case{"Assets/Art/Resources/UI/Icon.png", true, "UI/Icon.png"},
                        Case{"Assets/Resources/Deep/er/a.b.png", false, "Deep/er/a.b"},
                        Case{"Assets/UpdateResources/x", true, "x"},
                        Case{"Assets/Art/UI/Icon.png", false, std::nullopt},
                        Case{"/Assets/Icon.png", false, std::nullopt}, Case{"Icon.png", true, std::nullopt}}) {
    EXPECT_EQ(PathUtil::GetResourcePath(c.path, c.withExt), c.expected) << c.path << " " << c.withExt;
  }
}

}  // namespace
