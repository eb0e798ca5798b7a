/*
 * Keeps the list of sounding voices, moves their positions on with time and tells the derived
 * output about changes through hooks. Calls by id look the voice up, change its state and then run
 * the matching hook, so a hook sees the new values. Advance is the clock: it wraps looping voices
 * in place and gathers the finished ones, which leave through Forget just as stopped ones do.
 */
#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

VoiceId NextVoiceId() {
  // Incremented before use, so the first id is 1 and 0 stays free to mean no voice.
  static VoiceId next = 0;
  return ++next;
}

double ClampInto(const AudioClip& clip, double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN
  return std::min(seconds, clip.length());
}

// std::clamp would hand NaN back unchanged, and a NaN gain never compares equal, which would
// defeat the no-change test in SetGain.
float ClampGain(float gain) { return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f); }

}  // namespace

AudioMixer::~AudioMixer() = default;

namespace {

// Needs the entries sorted by id. lower_bound gives the first id not below the wanted one, so the
// match must be confirmed: looking for 5 among 3 and 7 lands on 7 and gives end.
template <typename Entries>
auto FindEntry(Entries& voices, VoiceId id) {
  auto found = std::lower_bound(voices.begin(), voices.end(), id,
                                [](const auto& entry, VoiceId wanted) { return entry.id < wanted; });
  return found != voices.end() && found->id == id ? found : voices.end();
}

}  // namespace

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
  auto found = FindEntry(voices_, voice);
  return found == voices_.end() ? nullptr : &found->voice;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
  auto found = FindEntry(voices_, voice);
  return found == voices_.end() ? nullptr : &found->voice;
}

VoiceId AudioMixer::Start(AudioClipPtr clip, float gain, bool loop, double startSeconds) {
  if (!clip) return 0;
  const VoiceId id = NextVoiceId();
  Voice voice;
  voice.position = ClampInto(*clip, startSeconds);
  voice.clip = std::move(clip);
  voice.gain = ClampGain(gain);
  voice.loop = loop;
  // The newest id is the largest: it goes last.
  voices_.push_back(Entry{id, std::move(voice)});
  OnStarted(id, voices_.back().voice);
  return id;
}

void AudioMixer::Pause(VoiceId id) {
  Voice* voice = Find(id);
  // Pausing twice runs the hook once; Resume mirrors this.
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
  auto found = FindEntry(voices_, id);
  if (found == voices_.end()) return;
  // The hook runs while the entry still exists. It must not start or stop voices, because that
  // would invalidate the iterator erased next.
  OnEnded(id, found->voice, reachedEnd);
  voices_.erase(found);
}

void AudioMixer::StopAll() {
  // Stop erases from voices_, so the ids are copied before any voice is stopped.
  std::vector<VoiceId> ids;
  ids.reserve(voices_.size());
  for (const Entry& entry : voices_) ids.push_back(entry.id);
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
  // Zero, negative, NaN or infinite time moves no voice, but the output still gets its
  // housekeeping call.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    OnAdvanced();
    return;
  }
  // Taken out while in use, so an output hook that advances again cannot pull it away.
  std::vector<VoiceId> ended = std::move(ended_);
  ended.clear();
  for (Entry& entry : voices_) {
    const VoiceId id = entry.id;
    Voice& voice = entry.voice;
    if (voice.paused) continue;
    const double length = voice.clip->length();
    voice.position += seconds;
    if (voice.position < length) continue;
    if (voice.loop && length > 0) {
      // Keeps the overshoot so loops stay in time: at 1.9 in a 2 second clip, a step of 4.3
      // reaches 6.2 and wraps to about 0.2. The hook runs once even when several rounds were
      // passed.
      voice.position = std::fmod(voice.position, length);
      OnWrapped(id, voice);
    } else if (voice.loop) {
      voice.position = 0;  // an empty clip loops in place, silently
    } else {
      // Only noted here, since Forget erases from the list this loop is walking.
      ended.push_back(id);
    }
  }
  for (VoiceId id : ended) Forget(id, true);
  // Hands the list back so its capacity serves the next call.
  ended_ = std::move(ended);
  OnAdvanced();
}

}  // namespace engine
