#pragma once
// GamingSoundController: the battle's music and sound effects. The music plays on BGMSource
// (the clip by mode, loaded on first play), hits and pickups as one-shots on their own
// sources, and explosions, the win, the loss and the boss warning each on a source of a new
// object: "Explosion" objects remove themselves when their sound ends (at once when the clip
// could not load), "Win", "Lose" and "Waring" stay until the scene goes.
//
// The music and sound switches are those of the screens' audio players (Music.IsEnabled and
// Sound.IsEnabled: the stored "music_enabled" and "sound_enabled", on by default).
//
// Also here: BulletHit, the hit spark's component that returns its spark to HitEffectPool half
// a second (scaled time) after it is handed out.

#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "framework/util/singleton.hpp"

namespace Game {

class GamingSoundController : public Singleton<GamingSoundController> {
 public:
  engine::Ref<engine::AudioSource> BGMSource, BulletSource, ItemSource;
  engine::AudioClipPtr gameBGMClip, BulletClip, ItemClip, Explosion, gameWin, gameLose, waring;
  bool hasPlay = false;

  static bool isMusicEnable();
  static bool isAudioEnable();

  void PlayGameBGM();
  void StopGameBGM();
  void ContinuePlayGameBGM();
  void PlayBulletClip();
  void PlayItemClip();
  void PlayExplosionClip(float vol);
  void PlayWinClip();
  void PlayLoseClip();
  void PlayWaringClip();
  // "Explosion" objects made in this battle.
  int explosionsMade() const { return explosionsMade_; }

 protected:
  void Awake() override;

 private:
  void PlayOnNewObject(const char* name, engine::AudioClipPtr& clip, std::string_view path);
  int explosionsMade_ = 0;
};

// Destroys its object once its audio source has gone quiet.
class DestroyWhenSilent : public engine::Behaviour {
 protected:
  void Update() override;
};

class BulletHit : public engine::Behaviour {
 protected:
  void OnEnable() override;
};

}  // namespace Game
