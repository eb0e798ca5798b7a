/*
 * Plays the home music and the interface sounds, and keeps their on/off switches in step with the
 * encrypted preferences. Music and Sound load their switch in Awake, SetEnabled changes and stores
 * it in one call, and the static IsEnabled falls back to the stored value when no player is live.
 * MusicButton takes its state from these switches or from GameData in Awake, then flips it on a
 * click and writes it back the same way. AudioPlayer and AudioManager work apart from this, with a
 * volume in the plain preferences.
 */
#include "ui/screens/audio/music.hpp"

#include "client/host/stat_event.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/argument_null.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/game_data.hpp"

using VelPlugin::Security::PlayerPrefsAES;

void Music::Awake() {
  Singleton<Music>::Awake();
  isEnable_ = PlayerPrefsAES::GetBool(kEnabledKey, true);
}

// The value is stored whether or not the home music reacts. The GameMusic toggle passes false for
// updateMusic, which changes the switch without starting or stopping this source.
void Music::SetEnabled(bool enable, bool updateMusic) {
  isEnable_ = enable;
  PlayerPrefsAES::SetBool(kEnabledKey, enable);
  if (updateMusic) UpdateSetting();
}

void Music::UpdateSetting() {
  currentMainMusicType_ = MainMusicType::MainMusic;
  engine::AudioSource* source = audioSource_.Get();
  if (!source) return;
  if (isEnable_) {
    Play(MainMusicType::MainMusic);
  } else {
    source->Stop();
  }
}

// The clip is set even while the switch is off; only playback depends on the switch. A type past
// the end of musicClips clears the clip: with one clip loaded, AbyssTrail (1) gives null.
void Music::Play(MainMusicType type) {
  engine::AudioSource* source = audioSource_.Get();
  if (!source) return;
  source->Stop();
  const auto index = static_cast<std::size_t>(type);
  source->SetClip(index < musicClips.size() ? musicClips[index] : nullptr);
  if (isEnable_) source->Play();
  source->SetVolume(1.0f);
}

void Music::Stop() {
  if (engine::AudioSource* source = audioSource_.Get()) source->Stop();
}

bool Music::IsEnabled() {
  if (const Music* music = Ins()) return music->isEnable_;
  return PlayerPrefsAES::GetBool(kEnabledKey, true);
}

void Music::ADStart() {
  if (engine::AudioSource* source = audioSource_.Get()) source->Pause();
}

void Music::ADFinish() {
  if (engine::AudioSource* source = audioSource_.Get()) source->UnPause();
}

void Sound::Awake() {
  Singleton<Sound>::Awake();
  isEnable_ = PlayerPrefsAES::GetBool(kEnabledKey, true);
  // The one-shot methods below do not look at isEnable_ but rely on the sources being muted, so a
  // stored "off" has to reach the sources here.
  UpdateSetting();
}

void Sound::UpdateSetting() {
  if (engine::AudioSource* source = audioSource.Get()) source->SetMute(!isEnable_);
  if (engine::AudioSource* source = loopAudioSource.Get()) source->SetMute(!isEnable_);
}

void Sound::SetEnabled(bool enabled) {
  isEnable_ = enabled;
  PlayerPrefsAES::SetBool(kEnabledKey, enabled);
  UpdateSetting();
}

bool Sound::IsEnabled() {
  if (const Sound* sound = Ins()) return sound->isEnable_;
  return PlayerPrefsAES::GetBool(kEnabledKey, true);
}

// Gives null for a negative index or one past the end, such as 5 in a list of 4. The callers skip
// a null clip, so a cue without a clip is silent.
engine::AudioClipPtr Sound::ClipAt(const std::vector<engine::AudioClipPtr>& clips, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < clips.size() ? clips[static_cast<std::size_t>(index)] : nullptr;
}

void Sound::PlayButton(Button type) {
  if (Sound* sound = Ins()) sound->Play(ClipAt(sound->buttonClips, static_cast<int>(type)));
}

void Sound::Play(const engine::AudioClipPtr& clip) {
  if (engine::AudioSource* source = audioSource.Get(); source && clip) source->PlayOneShot(clip);
}

void Sound::Play(Others type, float volume) {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  // The volume stays on the shared one-shot source. Play(clip) sets none, so a later button click
  // is played with the volume left here.
  source->SetVolume(volume);
  if (auto clip = ClipAt(otherClips, static_cast<int>(type))) source->PlayOneShot(clip);
}

// UpdateSetting mutes only this class's own two sources, so for a caller's source the switch is
// checked at the start of playback.
void Sound::Play(engine::AudioSource* source) {
  if (source && isEnable_) source->Play();
}

void Sound::PlayLooping(Others type, float volume) {
  engine::AudioSource* source = loopAudioSource.Get();
  if (!source) return;
  source->SetVolume(volume);
  if (auto clip = ClipAt(otherClips, static_cast<int>(type))) source->PlayOneShot(clip);
}

void Sound::StopLooping() {
  if (engine::AudioSource* source = loopAudioSource.Get()) source->Stop();
}

namespace UI {

void MyButton::Awake() {
  button_ = GetComponent<engine::ui::Button>();
  if (engine::ui::Button* button = button_.Get()) {
    // The listener holds a Ref and not a bare pointer, and tests it on each click, so a click does
    // nothing once the component no longer resolves.
    engine::Ref<MyButton> self(this);
    button->onClick().AddListener([self] {
      if (MyButton* me = self.Get()) me->OnButtonClick();
    });
  }
}

void MyButton::OnButtonClick() { Sound::PlayButton(Sound::Button::Default); }

void AutoAudioBtn::OnPointerClick(engine::ui::PointerEventData& data) {
  (void)data;
  Sound::PlayButton(Sound::Button::Default);
}

void MusicButton::Awake() {
  // The base Awake adds the click listener. It calls the virtual OnButtonClick, so the override
  // below runs without a listener of its own.
  MyButton::Awake();
  switch (type) {
    case MusicType::Sound: isOn_ = Sound::IsEnabled(); break;
    // The stored flag chooses pressing to steer; "on" here is the plane following the finger.
    case MusicType::FollowFinger: isOn_ = GameData::Ins() ? !GameData::Ins()->MoveFollow() : true; break;
    case MusicType::Music:
    case MusicType::GameMusic: isOn_ = Music::IsEnabled(); break;
  }
  SetStatus(isOn_);
}

void MusicButton::SetStatus(bool on) {
  if (engine::GameObject* active = activeObj.Get()) active->SetActive(on);
  if (engine::GameObject* inactive = unActiveObj.Get()) inactive->SetActive(!on);
}

void MusicButton::OnButtonClick() {
  // The click is played before the flip, so for the Sound type it starts under the old mute state
  // and SetEnabled changes the muting afterwards.
  Sound::PlayButton(Sound::Button::Default);
  isOn_ = !isOn_;
  SetStatus(isOn_);
  const bool on = isOn_;
  switch (type) {
    case MusicType::Music:
      if (Music* music = Music::Ins()) {
        music->SetEnabled(on, true);
      } else {
        // Without a live player the switch goes straight to the preferences under the same key,
        // where IsEnabled and the next Awake read it.
        VelPlugin::Security::PlayerPrefsAES::SetBool(Music::kEnabledKey, on);
      }
      GameClient::StatEvent::设置音乐开关.Trigger({{"开关", on}});
      break;
    case MusicType::Sound:
      if (Sound* sound = Sound::Ins()) {
        sound->SetEnabled(on);
      } else {
        VelPlugin::Security::PlayerPrefsAES::SetBool(Sound::kEnabledKey, on);
      }
      GameClient::StatEvent::设置音效开关.Trigger({{"开关", on}});
      break;
    case MusicType::FollowFinger:
      // Inverted to match Awake: switching to off stores true, and Awake then reads !true, which
      // is off again.
      if (GameData* data = GameData::Ins()) data->SetMoveFollow(!on);
      GameClient::StatEvent::切换模式.Trigger({{"开关", on}});
      break;
    case MusicType::GameMusic:
      if (Music* music = Music::Ins()) {
        music->SetEnabled(on, false);
      } else {
        VelPlugin::Security::PlayerPrefsAES::SetBool(Music::kEnabledKey, on);
      }
      // SetEnabled was told to leave the home source alone, so the battle music is started or
      // stopped here, if a battle controller is live.
      if (Game::GamingSoundController* battle = Game::GamingSoundController::Ins()) {
        if (on) {
          battle->ContinuePlayGameBGM();
        } else {
          battle->StopGameBGM();
        }
      }
      GameClient::StatEvent::设置音乐开关.Trigger({{"开关", on}});
      break;
  }
}

void AudioPlayer::Awake() {
  source_ = GetComponent<engine::AudioSource>();
  vol_ = engine::PlayerPrefs::Default().GetFloat(saveKey, defalutVol);
}

void AudioPlayer::SetVol(float value) {
  vol_ = value;
  if (engine::AudioSource* source = source_.Get()) {
    source->SetVolume(value);
    // Only an exact 0 stops the source. Raising the volume again does not restart it; that takes
    // another Play.
    if (value == 0.0f) source->Stop();
  }
  engine::PlayerPrefs::Default().SetFloat(saveKey, value);
}

void AudioPlayer::Play(const std::string& path) { Play(engine::AudioClips::Load(path)); }

void AudioPlayer::Play(const engine::AudioClipPtr& clip) {
  // Tested before the volume, so a null clip throws even when the player is silent.
  if (!clip) throw TevraUtility::ArgumentNullException("clip");
  // Written as a negation so that a negative or NaN volume is refused along with 0.
  if (!(vol_ > 0.0f)) return;
  engine::AudioSource* source = source_.Get();
  if (!source) return;
  if (!source->loop()) {
    source->PlayOneShot(clip);
    return;
  }
  source->Stop();
  source->SetClip(clip);
  source->Play();
}

void AudioManager::PlayRandomMusic() {
  if (MusicList.empty() || !MusicPlayer.Get()) return;
  // The index is used without a further check, so it relies on Range leaving out its upper bound:
  // three paths give 0 to 2.
  const int index = engine::Random::Cosmetic().Range(0, static_cast<int>(MusicList.size()));
  MusicPlayer->Play(MusicList[static_cast<std::size_t>(index)]);
}

void AudioManager::VideoPlayStart() {
  AudioPlayer* music = MusicPlayer.Get();
  // musicIsOn_ records whether the video paused the music. At a volume of 0.8 the music plays on
  // and VideoPlayCancel has nothing to restart.
  if (!music || music->Vol() < 1.0f) {
    musicIsOn_ = false;
    return;
  }
  musicIsOn_ = true;
  if (engine::AudioSource* source = music->source()) source->Pause();
}

void AudioManager::VideoPlayCancel() {
  if (!musicIsOn_) return;
  if (AudioPlayer* music = MusicPlayer.Get(); music && music->source()) {
    music->source()->Stop();
    music->source()->SetTime(0);
    music->source()->Play();
  }
}

}  // namespace UI
