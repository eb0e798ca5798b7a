#pragma once
// The screens' audio. Music: the home music player; Sound: the interface sound player. Both are
// scene singletons whose switches are stored encrypted ("music_enabled", "sound_enabled", as
// "True" or "False", on by default) and also govern the battle's sounds. Adverts hold the
// music where it is (ADStart) and let it go on afterwards (ADFinish).
//
// The buttons that play the click sound (MyButton, AutoAudioBtn), the settings toggles
// (MusicButton) and a small general pair of players with volumes kept in the plain preferences
// (AudioManager, AudioPlayer) live here too.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_data.hpp"
#include "framework/util/singleton.hpp"

class Music : public Singleton<Music> {
 public:
  static constexpr const char* kEnabledKey = "music_enabled";
  enum class MainMusicType { MainMusic = 0, AbyssTrail = 1 };

  // The source and the clips (by MainMusicType), set in the scene.
  engine::AudioSource* audioSource() const { return audioSource_.Get(); }
  void SetAudioSource(engine::AudioSource* source) { audioSource_ = source; }
  std::vector<engine::AudioClipPtr> musicClips;

  // Stores the switch; with `updateMusic` the home music follows it at once.
  void SetEnabled(bool enable, bool updateMusic);
  // The home music again: plays when on, stops when off.
  void UpdateSetting();
  // Stops, takes the clip of `type` and plays it when on (volume 1).
  void Play(MainMusicType type);
  void Stop();
  // The live player's switch; without one in the scene, the stored switch.
  static bool IsEnabled();
  MainMusicType currentMainMusicType() const { return currentMainMusicType_; }

  // An advert starts: the source pauses.
  void ADStart();
  // The advert ended: the source resumes where it paused.
  void ADFinish();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::AudioSource> audioSource_;
  MainMusicType currentMainMusicType_ = MainMusicType::MainMusic;
  bool isEnable_ = true;
};

class Sound : public Singleton<Sound> {
 public:
  static constexpr const char* kEnabledKey = "sound_enabled";
  enum class Button { Default = 0 };
  enum class Others { Goal = 0, Merge = 1, Unswap = 2, Buy = 3, MergeNew = 4, LevelUp = 5 };

  engine::Ref<engine::AudioSource> audioSource;      // one-shots
  engine::Ref<engine::AudioSource> loopAudioSource;  // the looping cue
  std::vector<engine::AudioClipPtr> buttonClips;     // by Button
  std::vector<engine::AudioClipPtr> otherClips;      // by Others

  // Both sources are muted exactly when the sound is off.
  void UpdateSetting();
  void SetEnabled(bool enabled);
  // The click sound of a button kind on the one-shot source. Without a live player: nothing.
  static void PlayButton(Button type = Button::Default);
  // The live player's switch; without one in the scene, the stored switch.
  static bool IsEnabled();
  static bool IsMuted() { return !IsEnabled(); }

  void Play(const engine::AudioClipPtr& clip);
  void Play(Others type, float volume);
  // Plays `source` when the sound is on.
  void Play(engine::AudioSource* source);
  // The cue once on the loop source, which StopLooping stops early.
  void PlayLooping(Others type, float volume);
  void StopLooping();

 protected:
  void Awake() override;

 private:
  static engine::AudioClipPtr ClipAt(const std::vector<engine::AudioClipPtr>& clips, int index);
  bool isEnable_ = true;
};

namespace UI {

// A component next to a button: its click plays the default button sound.
class MyButton : public engine::Behaviour {
 public:
  engine::ui::Button* button() const { return button_.Get(); }
  virtual void OnButtonClick();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::ui::Button> button_;
};

// Plays the default button sound on a pointer click.
class AutoAudioBtn : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  void OnPointerClick(engine::ui::PointerEventData& data) override;
};

enum class MusicType { Music = 0, Sound = 1, FollowFinger = 2, GameMusic = 3 };

// A settings toggle: shows `activeObj` when on and `unActiveObj` when off; a click flips it
// and switches what `type` names. FollowFinger's "on" is the plane flying to the finger.
class MusicButton : public MyButton {
 public:
  MusicType type = MusicType::Music;
  engine::Ref<engine::GameObject> activeObj;
  engine::Ref<engine::GameObject> unActiveObj;

  bool isOn() const { return isOn_; }
  void OnButtonClick() override;

 protected:
  void Awake() override;

 private:
  void SetStatus(bool on);
  bool isOn_ = false;
};

// A general-purpose player whose volume is kept in the plain preferences under `saveKey`.
class AudioPlayer : public engine::Behaviour {
 public:
  std::string saveKey = "Vol";
  float defalutVol = 1.0f;

  float Vol() const { return vol_; }
  // Sets the source's volume and stores it; 0 stops the source.
  void SetVol(float value);
  // Loads the clip by path and plays it.
  void Play(const std::string& path);
  // Raises TevraUtility::ArgumentNullException naming "clip" without a clip; nothing while the
  // volume is 0; a looping source takes the clip and starts again, another plays it once.
  void Play(const engine::AudioClipPtr& clip);
  engine::AudioSource* source() const { return source_.Get(); }

 protected:
  void Awake() override;

 private:
  float vol_ = 1.0f;
  engine::Ref<engine::AudioSource> source_;
};

class AudioManager : public Singleton<AudioManager> {
 public:
  engine::Ref<AudioPlayer> MusicPlayer;
  engine::Ref<AudioPlayer> SfxPlayer;
  engine::Ref<AudioPlayer> VoicePlayer;
  std::vector<std::string> MusicList;

  // A uniformly chosen path of MusicList on the music player (cosmetic stream).
  void PlayRandomMusic();
  // A video starts: the music pauses when its volume is full.
  void VideoPlayStart();
  // The video was left: the music starts again from the beginning when it was on.
  void VideoPlayCancel();
  bool musicIsOn() const { return musicIsOn_; }

 private:
  bool musicIsOn_ = false;
};

}  // namespace UI
