#pragma once
// AudioSource: a component that plays clips on its object.
//
// The main clip (clip(), Play, Pause, UnPause, Stop, time(), loop) and any number of one-shots
// (PlayOneShot) sound independently: a one-shot never stops, restarts or moves the main clip,
// and Play never cuts a one-shot. Pause, UnPause and Stop act on all of them.
//
//   Play()        the main clip from the start (or from the time set while it was stopped),
//                 also when it was paused or is already playing.
//   Pause()       holds every sound of the source where it is; UnPause() continues each one
//                 from there. Pause and UnPause on a stopped source do nothing.
//   Stop()        ends every sound; time() goes back to 0.
//   PlayOneShot   plays a clip once at volume() * volumeScale, alongside whatever plays.
//
// Volume (0..1) and mute apply at once to every sound of the source; a muted source keeps
// playing and moving on in silence, so unmuting continues where the sound has got to. A source
// without a clip, or given none, is silent and says so in no log line (a missing clip was
// logged when it was loaded), except that a one-shot of none logs one warning per source.
//
// Play and PlayOneShot on a disabled source or an inactive object log a warning and do
// nothing; disabling the source, deactivating or destroying its object stops it.
// isPlaying() is true while the main clip plays (not paused) or any one-shot does.

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/component.hpp"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // A different clip stops the main clip (one-shots go on).
  void SetClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);  // applies to the main clip at once

  bool isPlaying() const;
  // True while the main clip is held by Pause.
  bool isPaused() const;
  // Seconds into the main clip: its position while playing or paused, otherwise the start
  // position the next Play uses (0 unless set).
  double time() const;
  // Moves the playing or paused main clip, or sets where the next Play starts. Clamped into
  // the clip.
  void SetTime(double seconds);

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

  // Sounds of this source that have not ended (main clip and one-shots).
  int activeVoiceCount() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    VoiceId voice = 0;
    float scale = 1;
  };
  bool CanPlay(const char* what) const;
  float EffectiveGain(float scale) const;
  void ApplyGains();
  void PruneOneShots() const;
  void StopVoices();

  AudioClipPtr clip_;
  float volume_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  bool paused_ = false;  // Pause held the source
  bool warnedNoOneShotClip_ = false;
  double startTime_ = 0;
  VoiceId main_ = 0;
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
