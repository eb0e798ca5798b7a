/*
 * Runs AudioSource against the SDL_mixer output and checks that it keeps the positions the
 * engine's clock gives. Each test picks an SDL audio driver through the environment before it
 * calls Audio::UseSdlMixer, as the driver is chosen when the device is opened. Where the device
 * opens, the engine lives in an inner block, so its sources are gone before Audio::Shutdown closes
 * the output. Mix_Playing and Mix_Paused with -1 count over all channels, which shows what SDL
 * itself is doing.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/sdl_mixer.hpp"
#include "engine/core/engine.hpp"
#include "tests/engine/audio/test_sounds.hpp"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::LogLevel;

// Sets SDL_AUDIODRIVER for one test.
class DriverScope {
 public:
  explicit DriverScope(const char* driver) {
    // The value is copied into a string because the setenv call below may invalidate the pointer
    // from getenv.
    if (const char* old = getenv("SDL_AUDIODRIVER")) previous_ = old, hadPrevious_ = true;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  // A variable that was not set before is removed again, not left as an empty string.
  ~DriverScope() {
    if (hadPrevious_) setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::string previous_;
  bool hadPrevious_ = false;
};

// Failing to open the device is no error for the caller: UseSdlMixer returns false and leaves a
// usable silent mixer. The message is checked in two parts because the reason between the
// parentheses comes from SDL.
TEST(SdlMixerTest, WithoutASoundDeviceTheSilentMixerPlaysAfterAWarning) {
  DriverScope driver("no-such-driver");
  engine::RecordingLogSink log;
  EXPECT_FALSE(Audio::UseSdlMixer());
  EXPECT_EQ(Audio::Mixer().name(), "silent");
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The sound device cannot be opened ("));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "); sound stays silent"));
}

// SDL's "dummy" driver opens a device that consumes sound without a sound card, so the whole
// SDL path runs here.
TEST(SdlMixerTest, PlaysWavAndOggThroughSdlWithTheSamePositionsAsTheSilentMixer) {
  DriverScope driver("dummy");
  engine::RecordingLogSink log;
  if (!Audio::UseSdlMixer()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  EXPECT_EQ(Audio::Mixer().name(), "sdl");
  {
    engine::Engine engine(audiotest::QuarterSecondFrames());
    auto* source = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    source->SetClip(AudioClip::FromBytes(audiotest::MakeOgg(16000, 8000), "music"));
    source->SetLoop(true);
    source->Play();
    // 4000 frames at 44100 Hz last about 0.09 s, less than one engine frame. This sound is over
    // before the pause, so the single paused channel further down is the music.
    source->PlayOneShot(AudioClip::FromBytes(audiotest::MakeWav(4000, {44100, 2, 16, 1, false}), "hit"));
    EXPECT_EQ(Mix_Playing(-1), 2);
    engine.RunFrames(3);
    EXPECT_DOUBLE_EQ(source->time(), 0.75);
    source->Pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    engine.RunFrames(2);
    source->UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
    // From 1.5, three frames lead to 2.25, which wraps to 0.25 in a clip of 2 s.
    source->SetTime(1.5);  // plays the rest of the sound from there, then loops the whole
    engine.RunFrames(3);
    EXPECT_DOUBLE_EQ(source->time(), 0.25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Mix_Paused(-1), 0);
    source->SetMute(true);
    source->SetLoop(false);
    // The bytes give no clip, and the source accepts that; playing it must not add to the warnings
    // and errors counted at the end.
    source->SetClip(AudioClip::FromBytes({'n', 'o', 'p', 'e'}, "bad"));  // none: silence
    source->Play();
    EXPECT_FALSE(source->isPlaying());
  }
  Audio::Shutdown();
  EXPECT_EQ(Audio::Mixer().name(), "silent");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(SdlMixerTest, MoreSoundsThanChannelsKeepTheirPositionsAndPlaySilently) {
  DriverScope driver("dummy");
  engine::RecordingLogSink log;
  if (!Audio::UseSdlMixer()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  {
    engine::Engine engine(audiotest::QuarterSecondFrames());
    auto* source = engine::GameObject::Create("Explosions")->AddComponent<engine::AudioSource>();
    auto boom = AudioClip::FromBytes(audiotest::MakeWav(8000), "boom");  // 1 s
    for (int i = 0; i < 40; ++i) source->PlayOneShot(boom);
    EXPECT_EQ(source->activeVoiceCount(), 40);
    // The mixer has 32 channels, so 8 of the 40 voices get none. They still count as active and
    // run on the engine's clock, and after 4 frames (1 s) all 40 end together.
    EXPECT_EQ(Mix_Playing(-1), 32);
    engine.RunFrames(4);
    EXPECT_EQ(source->activeVoiceCount(), 0);
    source->PlayOneShot(boom);  // the channels may still be finishing: silent, no new warning
    EXPECT_EQ(source->activeVoiceCount(), 1);
    source->Stop();
  }
  Audio::Shutdown();
  // One message stands for all 8 sounds without a channel and for the later one.
  EXPECT_EQ(log.Messages(LogLevel::Warning),
            std::vector<std::string>{"Sound device: all channels are busy; further sounds play silently"});
}

}  // namespace
