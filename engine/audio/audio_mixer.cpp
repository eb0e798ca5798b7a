#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

VoiceId NextVoiceId() {
  static VoiceId next = 0;
  return ++next;
}

double ClampInto(const AudioClip& clip, double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN
  return std::min(seconds, clip.length());
}

float ClampGain(float gain) { return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f); }

}  // namespace

AudioMixer::~AudioMixer() = default;

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
  auto found = voices_.find(voice);
  return found == voices_.end() ? nullptr : &found->second;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
  auto found = voices_.find(voice);
  return found == voices_.end() ? nullptr : &found->second;
}

VoiceId AudioMixer::Start(AudioClipPtr clip, float gain, bool loop, double startSeconds) {
  if (!clip) return 0;
  const VoiceId id = NextVoiceId();
  Voice voice;
  voice.position = ClampInto(*clip, startSeconds);
  voice.clip = std::move(clip);
  voice.gain = ClampGain(gain);
  voice.loop = loop;
  auto& stored = voices_.emplace(id, std::move(voice)).first->second;
  order_.push_back(id);
  OnStarted(id, stored);
  return id;
}

void AudioMixer::Pause(VoiceId id) {
  Voice* voice = Find(id);
  if (voice == nullptr || voice->paused) return;
  voice->paused = true;
  OnPaused(id, *voice);
}

void AudioMixer::Resume(VoiceId id) {
  Voice* voice = Find(id);
  if (voice == nullptr || !voice->paused) return;
  voice->paused = false;
  OnResumed(id, *voice);
}

void AudioMixer::Stop(VoiceId id) { Forget(id, false); }

void AudioMixer::Forget(VoiceId id, bool reachedEnd) {
  auto found = voices_.find(id);
  if (found == voices_.end()) return;
  OnEnded(id, found->second, reachedEnd);
  voices_.erase(found);
  order_.erase(std::find(order_.begin(), order_.end(), id));
}

void AudioMixer::StopAll() {
  const auto ids = order_;
  for (VoiceId id : ids) Stop(id);
}

void AudioMixer::SetGain(VoiceId id, float gain) {
  Voice* voice = Find(id);
  if (voice == nullptr) return;
  const float clamped = ClampGain(gain);
  if (voice->gain == clamped) return;
  voice->gain = clamped;
  OnGainChanged(id, *voice);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  Voice* voice = Find(id);
  if (voice == nullptr || voice->loop == loop) return;
  voice->loop = loop;
  OnLoopChanged(id, *voice);
}

void AudioMixer::Seek(VoiceId id, double seconds) {
  Voice* voice = Find(id);
  if (voice == nullptr) return;
  voice->position = ClampInto(*voice->clip, seconds);
  OnSeeked(id, *voice);
}

bool AudioMixer::IsAlive(VoiceId id) const { return Find(id) != nullptr; }

bool AudioMixer::IsPlaying(VoiceId id) const {
  const Voice* voice = Find(id);
  return voice != nullptr && !voice->paused;
}

bool AudioMixer::IsPaused(VoiceId id) const {
  const Voice* voice = Find(id);
  return voice != nullptr && voice->paused;
}

double AudioMixer::Position(VoiceId id) const {
  const Voice* voice = Find(id);
  return voice == nullptr ? 0.0 : voice->position;
}

float AudioMixer::Gain(VoiceId id) const {
  const Voice* voice = Find(id);
  return voice == nullptr ? 0.0f : voice->gain;
}

void AudioMixer::Advance(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    OnAdvanced();
    return;
  }
  std::vector<VoiceId> ended;
  for (VoiceId id : order_) {
    Voice& voice = voices_.at(id);
    if (voice.paused) continue;
    const double length = voice.clip->length();
    voice.position += seconds;
    if (voice.position < length) continue;
    if (voice.loop && length > 0) {
      voice.position = std::fmod(voice.position, length);
      OnWrapped(id, voice);
    } else if (voice.loop) {
      voice.position = 0;  // an empty clip loops in place, silently
    } else {
      ended.push_back(id);
    }
  }
  for (VoiceId id : ended) Forget(id, true);
  OnAdvanced();
}

}  // namespace engine
