#pragma once
// The mixer: the voices that are sounding, whatever the output.
//
// A voice is one clip playing from a position, with a gain and a loop flag, playing or
// paused. The mixer keeps every voice's position itself and advances it by Advance(seconds);
// a voice that is not looping ends when its position reaches the clip's length, a looping
// one wraps. The positions are the same whatever the output, so a headless run reports
// exactly what a window run plays.
//
// Outputs:
//   SilentMixer  plays nothing; the headless default and what tests use.
//   the SDL2_mixer output (sdl_mixer.hpp), chosen by the window build.
// Both are driven through this one interface; an output only hears about voice changes
// through the protected hooks.
//
// Voice ids are unique for the whole process (also across mixers); 0 is no voice. Every call
// with an id that ended or never existed does nothing. Main thread only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

using VoiceId = std::uint64_t;

class AudioMixer {
 public:
  virtual ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // "silent" or "sdl".
  virtual std::string_view name() const = 0;

  // Starts `clip` at `startSeconds` (clamped into the clip). None (0) for no clip.
  VoiceId Start(AudioClipPtr clip, float gain, bool loop, double startSeconds = 0);
  void Pause(VoiceId voice);
  void Resume(VoiceId voice);
  void Stop(VoiceId voice);
  void StopAll();
  void SetGain(VoiceId voice, float gain);  // clamped to [0, 1]
  void SetLoop(VoiceId voice, bool loop);
  void Seek(VoiceId voice, double seconds);  // clamped into the clip

  // Not ended (playing or paused).
  bool IsAlive(VoiceId voice) const;
  bool IsPlaying(VoiceId voice) const;
  bool IsPaused(VoiceId voice) const;
  // Seconds into the clip; 0 for a voice that ended.
  double Position(VoiceId voice) const;
  float Gain(VoiceId voice) const;
  std::size_t voiceCount() const { return voices_.size(); }

  // Moves every playing voice on by `seconds` of real time; ends and wraps voices.
  void Advance(double seconds);

 protected:
  AudioMixer() = default;

  struct Voice {
    AudioClipPtr clip;
    double position = 0;
    float gain = 1;
    bool loop = false;
    bool paused = false;
  };

  // Output hooks, called after the voice's state changed. `OnEnded` runs just before the
  // voice is forgotten: `reachedEnd` when it played to the end of its clip, otherwise it was
  // stopped.
  virtual void OnStarted(VoiceId, const Voice&) {}
  virtual void OnPaused(VoiceId, const Voice&) {}
  virtual void OnResumed(VoiceId, const Voice&) {}
  virtual void OnEnded(VoiceId, const Voice&, bool reachedEnd) { (void)reachedEnd; }
  virtual void OnGainChanged(VoiceId, const Voice&) {}
  virtual void OnLoopChanged(VoiceId, const Voice&) {}
  virtual void OnSeeked(VoiceId, const Voice&) {}
  virtual void OnWrapped(VoiceId, const Voice&) {}
  // After every Advance, for output housekeeping.
  virtual void OnAdvanced() {}

 private:
  void Forget(VoiceId voice, bool reachedEnd);
  const Voice* Find(VoiceId voice) const;
  Voice* Find(VoiceId voice);

  struct Entry {
    VoiceId id;
    Voice voice;
  };
  // In start order, which is id order (ids only grow), so hooks run in a repeatable order
  // and a voice is found by bisection. The list keeps its room, so starting and ending
  // voices allocates nothing once it has grown.
  std::vector<Entry> voices_;
  std::vector<VoiceId> ended_;  // Advance's scratch list
};

class SilentMixer final : public AudioMixer {
 public:
  SilentMixer() = default;
  std::string_view name() const override { return "silent"; }
};

}  // namespace engine
