#include "game/battle/sounds/gaming_sound_controller.hpp"

#include "framework/resources/uresources.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/game_manager.hpp"
#include "ui/screens/audio/music.hpp"

namespace Game {

namespace {

// A missing clip is none, logged once per path by the clip cache; it plays silence.
engine::AudioClipPtr LoadClip(std::string_view path) {
  engine::AudioClipPtr clip = VelPlugin::Update::UResources::Load<engine::AudioClip>(path);
  if (!clip) clip = engine::AudioClips::Load(path);
  return clip;
}

}  // namespace

bool GamingSoundController::isMusicEnable() { return Music::IsEnabled(); }
bool GamingSoundController::isAudioEnable() { return Sound::IsEnabled(); }

void GamingSoundController::Awake() {
  Singleton::Awake();
  BulletClip = LoadClip("Audio/BulletShoot");
  ItemClip = LoadClip("Audio/GetItem");
  Explosion = LoadClip("Audio/Explosion");
}

void GamingSoundController::PlayGameBGM() {
  if (!isMusicEnable()) return;
  engine::AudioSource* source = BGMSource.Get();
  if (!source) return;
  if (!gameBGMClip) {
    const GameManager* game = GameManager::Ins();
    const GameMode mode = game ? game->gameMode() : GameMode::Level;
    const bool endless = mode == GameMode::AbyssTrail || mode == GameMode::EndlessMode;
    gameBGMClip = LoadClip(endless ? "Audio/EndlessAndAbyssBGM" : "Audio/GamePlayingBGM");
    source->SetClip(gameBGMClip);
  }
  source->Play();
  hasPlay = true;
}

void GamingSoundController::StopGameBGM() {
  if (engine::AudioSource* source = BGMSource.Get()) source->Pause();
}

void GamingSoundController::ContinuePlayGameBGM() {
  if (!hasPlay) {
    PlayGameBGM();
    return;
  }
  if (engine::AudioSource* source = BGMSource.Get()) source->UnPause();
}

void GamingSoundController::PlayBulletClip() {
  if (!isAudioEnable() || !BulletClip) return;
  if (engine::AudioSource* source = BulletSource.Get()) source->PlayOneShot(BulletClip);
}

void GamingSoundController::PlayItemClip() {
  if (!isAudioEnable() || !ItemClip) return;
  if (engine::AudioSource* source = ItemSource.Get()) source->PlayOneShot(ItemClip);
}

void GamingSoundController::PlayExplosionClip(float vol) {
  if (!isAudioEnable()) return;
  engine::GameObject* go = engine::GameObject::Create("Explosion");
  ++explosionsMade_;
  auto* source = go->AddComponent<engine::AudioSource>();
  source->SetVolume(vol);
  go->AddComponent<DestroyWhenSilent>();
  if (Explosion) source->PlayOneShot(Explosion);
}

void GamingSoundController::PlayOnNewObject(const char* name, engine::AudioClipPtr& clip, std::string_view path) {
  if (!isAudioEnable()) return;
  if (!clip) clip = LoadClip(path);
  engine::GameObject* go = engine::GameObject::Create(name);
  auto* source = go->AddComponent<engine::AudioSource>();
  source->SetVolume(0.2f);
  if (clip) source->PlayOneShot(clip);
}

void GamingSoundController::PlayWinClip() { PlayOnNewObject("Win", gameWin, "Audio/Win"); }
void GamingSoundController::PlayLoseClip() { PlayOnNewObject("Lose", gameLose, "Audio/Lose"); }
void GamingSoundController::PlayWaringClip() { PlayOnNewObject("Waring", waring, "Audio/Waring"); }

void DestroyWhenSilent::Update() {
  const engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source || !source->isPlaying()) engine::Destroy(gameObject());
}

void BulletHit::OnEnable() {
  engine::Ref<engine::GameObject> self(gameObject());
  Invoke("Despawn", 0.5, [self] {
    engine::GameObject* spark = self.Get();
    if (!spark) return;
    if (TevraUtility::HitEffectPool* pool = TevraUtility::HitEffectPool::Ins()) {
      pool->Despawn(spark);
    } else {
      engine::Destroy(spark);
    }
  });
}

}  // namespace Game
