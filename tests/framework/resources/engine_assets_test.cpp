// The engine's asset types loaded by path: from the shipped resources and from downloaded
// bundles, which win.
#include <SDL.h>
#include <SDL_image.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/font.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "framework/resources/uresources.hpp"
#include "tests/engine/audio/test_sounds.hpp"
#include "tests/framework/resources/resources_test_support.hpp"

namespace resources_test {
namespace {

using VelPlugin::Update::ResManager;
using VelPlugin::Update::ResTypes;
using VelPlugin::Update::UResources;

// A PNG file of `width` x `height` pixels of one colour.
std::string Png(int width, int height, std::uint8_t red) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  // Green, blue and alpha are fixed; the tests tell one picture from another by its size and its
  // red value.
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, red, 20, 30, 255));
  testsupport::TempFolder dir;
  // The picture is saved to a file, so its bytes take a detour through a temporary folder. They
  // are read back before dir leaves scope.
  const fs::path file = dir.path / "image.png";
  IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
  // Binary mode keeps the PNG bytes unchanged; the empty {} below is the end-of-stream iterator.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The frame count sets the length: 8000 frames last 1.0 second, 4000 last 0.5.
std::string Wav(std::uint32_t frames) {
  const auto bytes = audiotest::MakeWav(frames);  // 8000 frames a second
  return std::string(bytes.begin(), bytes.end());
}

class EngineAssetsTest : public ResourcesTest {
 protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    // Both caches outlive a test. A sprite kept from one test could be handed to the next under
    // the same path, where a picture of another size is expected, so they are cleared before and
    // after.
    engine::Sprites::ClearCache();
    engine::AudioClips::Clear();
    testsupport::WriteFile(Shipped("Sprites/Ship.png"), Png(4, 2, 200));
    testsupport::WriteFile(Shipped("Audio/Boom.wav"), Wav(8000));
    testsupport::WriteFile(Shipped("Atlas/Common/btn_ok.png"), Png(3, 3, 10));
  }
  void TearDown() override {
    engine::Sprites::ClearCache();
    engine::AudioClips::Clear();
    ResourcesTest::TearDown();
  }
};

TEST_F(EngineAssetsTest, ShippedSpritesTexturesAtlasesAndClipsLoadByPath) {
  ASSERT_NE(ResManager::Ins(), nullptr);
  // Paths leave out the extension: Sprites/Ship finds Ship.png, and the type asked for decides
  // what is made from it.
  auto sprite = UResources::Load<engine::Sprite>("Sprites/Ship");
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->isPlaceholder());
  EXPECT_EQ(sprite->rect().Size(), engine::Vector2(4, 2));
  EXPECT_EQ(sprite->texture()->GetPixel(0, 0).r, 200);
  EXPECT_EQ(UResources::Load<engine::Sprite>("Sprites/Ship"), sprite);  // one path, one sprite

  auto texture = UResources::Load<engine::Texture2D>("Sprites/Ship");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4);
  // Live engine objects come changeable, ready for the renderers.
  static_assert(std::is_same_v<decltype(sprite), std::shared_ptr<engine::Sprite>>);
  static_assert(std::is_same_v<decltype(texture), std::shared_ptr<engine::Texture2D>>);
  // Settled at compile time: a Load inside decltype is not evaluated, so no font or clip is loaded
  // by these lines.
  static_assert(std::is_same_v<decltype(UResources::Load<engine::Font>("")), std::shared_ptr<engine::Font>>);
  static_assert(std::is_same_v<decltype(UResources::Load<engine::AudioClip>("")), engine::AudioClipPtr>);
  auto* renderer = engine::GameObject::Create("Ship")->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(sprite);
  EXPECT_EQ(renderer->sprite(), sprite);

  auto clip = UResources::Load<engine::AudioClip>("Audio/Boom");
  ASSERT_NE(clip, nullptr);
  EXPECT_DOUBLE_EQ(clip->length(), 1.0);
  EXPECT_EQ(UResources::Load<engine::AudioClip>("Audio/Boom"), clip);

  // Atlas/Common is a folder; a picture in it becomes a sprite named after its file, btn_ok.png
  // giving "btn_ok".
  auto atlas = UResources::Load<engine::SpriteAtlas>("Atlas/Common");
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(atlas->GetSprite("btn_ok"), nullptr);
  EXPECT_FALSE(atlas->GetSprite("btn_ok")->isPlaceholder());

  // What is not there is none, quietly: the caller decides about placeholders and silence.
  EXPECT_EQ(UResources::Load<engine::Sprite>("Sprites/Missing"), nullptr);
  EXPECT_EQ(UResources::Load<engine::AudioClip>("Audio/Missing"), nullptr);
  EXPECT_EQ(UResources::Load<engine::SpriteAtlas>("Atlas/Missing"), nullptr);
  EXPECT_EQ(UResources::Load<engine::Font>("Fonts/Missing"), nullptr);
  // These counts cover all the loads above, the missing ones included. The path below climbs out
  // of the resource folder and must give none; whether it logs is left open, as it comes after the
  // counts.
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0u);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(UResources::Load<engine::SpriteAtlas>("../outside"), nullptr);
}

TEST_F(EngineAssetsTest, AShippedFontComesFromTheFontCache) {
  const fs::path system = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  if (!fs::exists(system)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  // create_symlink does not make missing parent folders, so Fonts has to exist first.
  fs::create_directories(Shipped("Fonts"));
  fs::create_symlink(system, Shipped("Fonts/Cjk.ttc"));
  ASSERT_NE(ResManager::Ins(), nullptr);
  auto font = UResources::Load<engine::Font>("Fonts/Cjk");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->isDynamic());
  // The same pointer, not merely an equal font: both ways of loading share one cached object.
  EXPECT_EQ(font.get(), engine::Font::Load("Fonts/Cjk").get());
}

// In a bundle's file name "_!_" stands for the "/" of the path, so Sprites_!_Ship serves
// Sprites/Ship. The bundled assets differ from their shipped namesakes in size or length, which
// shows where a loaded one came from.
TEST_F(EngineAssetsTest, DownloadedBundlesServeSpritesClipsAndAtlasesBeforeTheShippedFiles) {
  WriteBundle(Downloaded("Sprites_!_Ship"), {{"art/Ship.png", Png(2, 2, 90)}});
  WriteBundle(Downloaded("Audio_!_Boom"), {{"sounds/Boom.wav", Wav(4000)}});
  WriteBundle(Downloaded("Audio_!_Broken"), {{"Broken.wav", "RIFF but not a sound"}});
  // Of these four entries two become sprites: notes.txt is no picture, and btn_other.png lies in
  // Other instead of Common.
  WriteBundle(Downloaded("Atlas_!_Common"),
              {{"Common/btn_ok.png", Png(5, 5, 1)}, {"Common/btn_no.png", Png(6, 6, 2)}, {"Common/notes.txt", "x"},
               {"Other/btn_other.png", Png(1, 1, 3)}});
  ResManager& manager = *ResManager::Ins();

  auto sprite = UResources::Load<engine::Sprite>("Sprites/Ship");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect().Size(), engine::Vector2(2, 2));
  EXPECT_EQ(sprite->texture()->GetPixel(1, 1).r, 90);
  EXPECT_EQ(sprite->name(), "Ship");
  EXPECT_TRUE(manager.IsCached("Sprites/Ship"));
  EXPECT_EQ(UResources::Load<engine::Sprite>("Sprites/Ship"), sprite);

  auto clip = UResources::Load<engine::AudioClip>("Audio/Boom");
  ASSERT_NE(clip, nullptr);
  // 4000 frames at 8000 a second; the shipped clip would give 1.0.
  EXPECT_DOUBLE_EQ(clip->length(), 0.5);
  // A damaged clip gives null and a warning instead of an exception, and the atlas below still
  // loads.
  EXPECT_EQ(UResources::Load<engine::AudioClip>("Audio/Broken"), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Audio clip \"Broken\" in a bundle cannot be read"));

  auto atlas = UResources::Load<engine::SpriteAtlas>("Atlas/Common");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->spriteCount(), 2u);
  ASSERT_NE(atlas->GetSprite("btn_no"), nullptr);
  EXPECT_EQ(atlas->GetSprite("btn_no")->rect().Size(), engine::Vector2(6, 6));
  EXPECT_EQ(atlas->GetSprite("btn_other"), nullptr);

  // Asked for asynchronously, the cached sprite is handed over at once.
  std::shared_ptr<const engine::Sprite> async;
  UResources::LoadAsync<engine::Sprite>("Sprites/Ship", [&](VelPlugin::Update::ResObject o) {
    async = o.As<engine::Sprite>();
  });
  // No frame runs between the request and this check, so the callback must have run inside
  // LoadAsync.
  EXPECT_EQ(async, sprite);
}

// A plain TEST, as the type list needs no engine fixture or files. IsSupersetOf ignores order and
// lets further types be registered without touching this list.
TEST(EngineAssetTypes, AreRegisteredAfterTheBuiltInTypes) {
  std::vector<std::string> names;
  for (const auto* type : ResTypes::All()) names.push_back(type->name());
  EXPECT_THAT(names, ::testing::IsSupersetOf({"ObjectTemplate", "TextAsset", "Image", "Sprite", "Texture2D",
                                              "SpriteAtlas", "Font", "AudioClip"}));
  EXPECT_EQ(ResTypes::Of<engine::AudioClip>()->name(), "AudioClip");
}

}  // namespace
}  // namespace resources_test
