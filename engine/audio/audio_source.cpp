/*
 * Plays one main clip and any number of overlapping one-shots for a game object through the shared
 * mixer. The source holds voice ids, not voices, so it learns that a sound ended by asking the
 * mixer, and drops dead one-shot ids when it next needs the list. Volume, mute and a shot's own
 * scale meet in EffectiveGain, whose result is pushed to the live voices on a change. A start time
 * set while no main voice is alive waits in startTime_ until Play uses it.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

AudioSource::~AudioSource() { StopVoices(); }

void AudioSource::Awake() { Audio::AttachToCurrent(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { StopVoices(); }

// Can be repeated without harm, as from OnDestroy and then the destructor: the ids are cleared,
// and the mixer ignores id 0 and ended voices.
void AudioSource::StopVoices() {
  auto& mixer = Audio::Mixer();
  mixer.Stop(main_);
  main_ = 0;
  for (const auto& shot : oneShots_) mixer.Stop(shot.voice);
  oneShots_.clear();
  paused_ = false;
}

float AudioSource::EffectiveGain(float scale) const {
  // Only the product is clamped, so a scale above 1 can lift a quiet source: volume 0.25 with
  // scale 3 gives 0.75, while 0.5 with scale 3 stops at 1.
  return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f);
}

void AudioSource::ApplyGains() {
  auto& mixer = Audio::Mixer();
  mixer.SetGain(main_, EffectiveGain(1));
  PruneOneShots();
  for (const auto& shot : oneShots_) mixer.SetGain(shot.voice, EffectiveGain(shot.scale));
}

// Const because queries such as isPlaying call it; removing ended ids does not change what the
// source reports.
void AudioSource::PruneOneShots() const {
  const auto& mixer = Audio::Mixer();
  std::erase_if(oneShots_, [&](const OneShot& shot) { return !mixer.IsAlive(shot.voice); });
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string(what) + " on a disabled or inactive audio source " + ToString() + " does nothing");
  return false;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again leaves it playing; a different one stops the main voice but not
  // the one-shots.
  if (clip == clip_) return;
  Audio::Mixer().Stop(main_);
  main_ = 0;
  startTime_ = 0;
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  ApplyGains();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyGains();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Audio::Mixer().SetLoop(main_, loop);
}

bool AudioSource::isPlaying() const {
  const auto& mixer = Audio::Mixer();
  if (mixer.IsPlaying(main_)) return true;
  PruneOneShots();
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return mixer.IsPlaying(s.voice); });
}

bool AudioSource::isPaused() const { return Audio::Mixer().IsPaused(main_); }

double AudioSource::time() const {
  const auto& mixer = Audio::Mixer();
  return mixer.IsAlive(main_) ? mixer.Position(main_) : startTime_;
}

void AudioSource::SetTime(double seconds) {
  auto& mixer = Audio::Mixer();
  if (mixer.IsAlive(main_)) {
    mixer.Seek(main_, seconds);
    return;
  }
  const double length = clip_ ? clip_->length() : 0.0;
  // NaN and negative times fail the comparison and give 0. Without a clip the length is 0, so the
  // start time is 0 as well.
  startTime_ = seconds > 0 ? std::min(seconds, length) : 0.0;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  auto& mixer = Audio::Mixer();
  // Stopped first, so Play restarts the main clip instead of layering it. One-shots carry on.
  mixer.Stop(main_);
  main_ = mixer.Start(clip_, EffectiveGain(1), loop_, startTime_);
  // The start time serves one Play; the next begins at 0 unless SetTime is called again.
  startTime_ = 0;
  if (paused_) {
    // Play ends the hold on the main clip only; held one-shots stay held until UnPause.
    PruneOneShots();
    paused_ = !oneShots_.empty();
  }
}

void AudioSource::Pause() {
  auto& mixer = Audio::Mixer();
  PruneOneShots();
  // With nothing alive paused_ keeps its value, so pausing an idle source leaves no hold behind.
  if (!mixer.IsAlive(main_) && oneShots_.empty()) return;
  mixer.Pause(main_);
  for (const auto& shot : oneShots_) mixer.Pause(shot.voice);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  auto& mixer = Audio::Mixer();
  mixer.Resume(main_);
  PruneOneShots();
  for (const auto& shot : oneShots_) mixer.Resume(shot.voice);
  paused_ = false;
}

void AudioSource::Stop() {
  StopVoices();
  // StopVoices leaves the start time alone, so Stop resets it here.
  startTime_ = 0;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!clip) {
    if (!warnedNoOneShotClip_) Log::Warning("PlayOneShot without a clip on " + ToString() + " plays nothing");
    warnedNoOneShotClip_ = true;
    return;
  }
  // The scale has no upper limit and is stored with the shot, so ApplyGains can work out its gain
  // again when volume or mute changes.
  const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
  PruneOneShots();
  // The voice starts unpaused, so a one-shot sounds at once even while the source's other voices
  // are held.
  const VoiceId voice = Audio::Mixer().Start(std::move(clip), EffectiveGain(scale), false);
  if (voice != 0) oneShots_.push_back(OneShot{voice, scale});
}

int AudioSource::activeVoiceCount() const {
  PruneOneShots();
  // Paused voices count too, because they are still alive.
  return static_cast<int>(oneShots_.size()) + (Audio::Mixer().IsAlive(main_) ? 1 : 0);
}

}  // namespace engine
