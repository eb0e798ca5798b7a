// Battle sounds and hit sparks in the scene "Play", with the shipped generated clips. Frames
// are at the headless step of 1/60 s.

#include "battle_fixture.hpp"
#include "framework/util/pool.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "ui/screens/audio/music.hpp"

using battletest::BattleTest;
using Game::GamingSoundController;

namespace {

// Checks which music plays, when it pauses and resumes, how long the one-off sound objects live
// and when a hit spark returns to its pool. Sounds that make their own object are found by
// counting scene roots by name. The music and sound switches go through the live player if there
// is one; otherwise the stored setting is written, which a battle started afterwards then finds.
int Named(const char* name) {
  int n = 0;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (go->name() == name) ++n;
  return n;
}

// The switch as the settings toggle turns it: through the live player, else the store.
void SetMusic(bool on) {
  if (Music* music = Music::Ins()) {
    music->SetEnabled(on, false);
  } else {
    VelPlugin::Security::PlayerPrefsAES::SetBool(Music::kEnabledKey, on);
  }
}
void SetSound(bool on) {
  if (Sound* sound = Sound::Ins()) {
    sound->SetEnabled(on);
  } else {
    VelPlugin::Security::PlayerPrefsAES::SetBool(Sound::kEnabledKey, on);
  }
}

}  // namespace

TEST_F(BattleTest, TheMusicFollowsTheMode) {
  const struct {
    GameMode mode;
    const char* clip;
  } cases[] = {{GameMode::Level, "Audio/GamePlayingBGM"}, {GameMode::DailyCombat, "Audio/GamePlayingBGM"},
               {GameMode::AbyssTrail, "Audio/EndlessAndAbyssBGM"}, {GameMode::EndlessMode, "Audio/EndlessAndAbyssBGM"}};
  for (const auto& c : cases) {
    GamingSoundController* sound = nullptr;
    engine::GameObject* host = engine::GameObject::Create("Host");
    auto* game = host->AddComponent<Game::GameManager>();
    auto* source = host->AddComponent<engine::AudioSource>();
    sound = host->AddComponent<GamingSoundController>();
    // The source has to be in place before InitGame, which picks the clip for the mode and starts
    // it.
    sound->BGMSource = source;
    game->InitGame(c.mode);
    ASSERT_NE(sound->gameBGMClip, nullptr) << c.clip;
    EXPECT_EQ(sound->gameBGMClip->name(), c.clip);
    EXPECT_TRUE(source->isPlaying());
    // Removed at once, so that the next mode does not meet a second GameManager and sound
    // controller.
    engine::DestroyImmediate(host);
  }
}

TEST_F(BattleTest, MusicPausesAndResumesAtItsPositionAndStartsLateWhenItWasOff) {
  // Set before the battle starts, so that no music is begun with it.
  SetMusic(false);
  StartBattle(1);
  GamingSoundController& sound = *GamingSoundController::Ins();
  EXPECT_FALSE(sound.hasPlay);
  EXPECT_FALSE(sound.BGMSource->isPlaying());
  SetMusic(true);
  sound.ContinuePlayGameBGM();  // the switch turned on: loads and starts
  EXPECT_TRUE(sound.hasPlay);
  EXPECT_TRUE(sound.BGMSource->isPlaying());
  Frames(60);
  sound.StopGameBGM();
  const double at = sound.BGMSource->time();
  // 60 frames are 1 s of play, so 0.5 leaves room for a late start.
  EXPECT_GT(at, 0.5);
  Frames(60);
  EXPECT_EQ(sound.BGMSource->time(), at);
  sound.ContinuePlayGameBGM();
  EXPECT_TRUE(sound.BGMSource->isPlaying());
  // Exact, since no frame has passed since the resume; a restart from the beginning would give 0.
  EXPECT_EQ(sound.BGMSource->time(), at);
}

TEST_F(BattleTest, EachExplosionMakesAndRemovesItsOwnObjectAndResultSoundsStay) {
  StartBattle(1);
  GamingSoundController& sound = *GamingSoundController::Ins();
  // Six in one frame must not replace each other, hence an object for each.
  for (int i = 0; i < 6; ++i) sound.PlayExplosionClip(0.05f);
  EXPECT_EQ(Named("Explosion"), 6);
  sound.PlayWinClip();
  sound.PlayWaringClip();
  Frames(10);
  EXPECT_EQ(Named("Explosion"), 6);  // the clip lasts 0.5 s
  // Now 70 frames, about 1.17 s, have passed, so the 0.5 s clips are over while the Win and Waring
  // objects remain.
  Frames(60);
  EXPECT_EQ(Named("Explosion"), 0);
  EXPECT_EQ(Named("Win"), 1);
  EXPECT_EQ(Named("Waring"), 1);

  // A clip that could not load: the object goes at once.
  sound.Explosion = nullptr;
  sound.PlayExplosionClip(0.05f);
  Frame();
  EXPECT_EQ(Named("Explosion"), 0);

  SetSound(false);
  sound.PlayExplosionClip(0.05f);
  sound.PlayLoseClip();
  // Checked with no frame in between: with sound off no object is made at all, rather than made
  // and then removed.
  EXPECT_EQ(Named("Explosion"), 0);
  EXPECT_EQ(Named("Lose"), 0);
  sound.PlayBulletClip();
  EXPECT_FALSE(sound.BulletSource->isPlaying());
}

TEST_F(BattleTest, ASparkGoesBackToItsPoolAfterHalfASecondOfScaledTime) {
  StartBattle(1);
  auto* pool = TevraUtility::HitEffectPool::Ins();
  ASSERT_NE(pool, nullptr);
  Frame();
  engine::GameObject* spark = pool->Spawn(TevraUtility::HitEffectPool::HitEffect, engine::Vector3{0, 1, 0});
  ASSERT_NE(spark, nullptr);
  EXPECT_TRUE(spark->activeSelf());
  // Half a second is 30 frames, so after 29 the spark still shows and the next frame takes it
  // back.
  Frames(29);
  EXPECT_TRUE(spark->activeSelf());
  Frame();
  EXPECT_FALSE(spark->activeSelf());

  engine::GameObject* again = pool->Spawn(TevraUtility::HitEffectPool::HitEffect, engine::Vector3{0, 1, 0});
  engine::Time::SetTimeScale(0.0f);
  // 120 frames at scale 0 add nothing to the spark's age, so it still has its half second to run
  // afterwards.
  Frames(120);
  EXPECT_TRUE(again->activeSelf());
  engine::Time::SetTimeScale(1.0f);
  Frames(30);
  EXPECT_FALSE(again->activeSelf());
}
