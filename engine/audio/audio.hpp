#pragma once
// The audio module's entry points: which mixer plays, and how it keeps time.
//
// Output: the silent mixer until start-up chooses another. The window build calls
// UseSdlMixer(); when the sound device cannot be opened (no sound card, no driver) it logs a
// warning and stays silent, and everything else works the same.
//
// Clock: sound runs in real time, like a sound card. Once per frame, in the engine's Render
// phase (system "audio"), the mixer advances by Time::unscaledDeltaTime(): a time scale of 0
// (a paused battle) does not stop or slow the music; pausing sound is done on the sources.
// Headless runs advance by the fixed frame step, so positions are exactly repeatable. The
// system is added to the current engine by the first audio source that wakes there (or by
// Attach), once per engine.

#include <memory>

#include "engine/audio/audio_mixer.hpp"

namespace engine {

class Engine;

class Audio {
 public:
  static AudioMixer& Mixer();
  // Replaces the mixer (none: a silent one). The old mixer's voices stop with it; sources that
  // were playing on it read as stopped.
  static void UseMixer(std::unique_ptr<AudioMixer> mixer);
  static void UseSilentMixer();
  // The SDL2_mixer output; false, with a warning in the log, when it cannot be opened, in
  // which case the silent mixer plays.
  static bool UseSdlMixer();
  // Stops every voice and closes the device; the silent mixer plays afterwards.
  static void Shutdown();

  // Adds the per-frame "audio" system to `engine` unless it is there already.
  static void Attach(Engine& engine);
  // Adds it to Engine::Current(), when there is one.
  static void AttachToCurrent();
};

}  // namespace engine
