/*
 * Plays clips on an AudioSource inside a running engine and checks its state after a set number of
 * frames. The fixture makes each frame a quarter second, so positions follow from counting frames
 * and are compared exactly. Most checks go through the source itself; the volume test swaps in
 * ProbeMixer to see the gains that reach the output, and the disabling test counts the voices left
 * in the mixer. The mixer belongs to the process, so the fixture puts a silent one in place before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "tests/engine/audio/test_sounds.hpp"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::LogLevel;
using engine::Time;

// 8000 frames a second, so lengths are exact.
AudioClipPtr Clip(double seconds, std::string name = "clip") {
  // The cast drops any fraction of a frame; the lengths used here give whole numbers, as 0.5 s
  // gives 4000 frames.
  return AudioClip::FromBytes(audiotest::MakeWav(static_cast<std::uint32_t>(seconds * 8000)), std::move(name));
}

// An output that remembers the gain each voice was last given.
class ProbeMixer final : public engine::AudioMixer {
 public:
  std::string_view name() const override { return "probe"; }
  // The map is sorted by voice id and ids grow with each start, so the gains come out in the order
  // the voices were started.
  std::vector<float> LiveGains() const {
    std::vector<float> out;
    for (const auto& [id, gain] : gains) out.push_back(gain);
    return out;
  }
  std::map<engine::VoiceId, float> gains;

 protected:
  // The three callbacks keep the map in step with the mixer: a voice enters when it starts,
  // follows each gain change and leaves when it ends.
  void OnStarted(engine::VoiceId id, const Voice& v) override { gains[id] = v.gain; }
  void OnGainChanged(engine::VoiceId id, const Voice& v) override { gains[id] = v.gain; }
  void OnEnded(engine::VoiceId id, const Voice&, bool) override { gains.erase(id); }
};

// Every frame moves the clocks on by a quarter second.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The silent mixer goes in before the source exists, so no voice of an earlier test can be
  // counted.
  AudioSourceTest() : engine_(audiotest::QuarterSecondFrames()) {
    Audio::UseSilentMixer();
    source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  // This body runs before the members are destroyed, so a ProbeMixer is replaced while the engine
  // and the source still exist.
  ~AudioSourceTest() override { Audio::UseSilentMixer(); }

  void Frames(int n) { engine_.RunFrames(static_cast<std::uint64_t>(n)); }

  // Declared before engine_, so it is constructed first and destroyed last, and also hears what
  // the engine logs while starting and shutting down.
  engine::RecordingLogSink log;
  engine::Engine engine_;
  // Owned by its game object, not by the fixture; it must not be used once that object is
  // destroyed.
  AudioSource* source = nullptr;
};

// Position moves only while playing: 3 frames give 0.75, 4 paused frames add nothing, 2 more give
// 1.25 and the last 3 reach 2.0. At the end the position returns to 0 and the voice is gone.
TEST_F(AudioSourceTest, PauseThenUnPauseContinuesFromThePausedPosition) {
  source->SetClip(Clip(2.0));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Frames(3);
  EXPECT_DOUBLE_EQ(source->time(), 0.75);

  source->Pause();
  Frames(4);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  EXPECT_DOUBLE_EQ(source->time(), 0.75);

  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Frames(2);
  EXPECT_DOUBLE_EQ(source->time(), 1.25);

  Frames(3);  // reaches the end of the clip at 2 s
  EXPECT_FALSE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  EXPECT_EQ(source->activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayAlwaysStartsOverAndStopRewinds) {
  source->SetClip(Clip(2.0));
  source->Play();
  Frames(2);
  source->Pause();
  source->Play();  // from the start, not from where it was paused
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  Frames(1);
  source->Play();
  EXPECT_DOUBLE_EQ(source->time(), 0.0);

  Frames(1);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  source->UnPause();  // nothing was paused
  EXPECT_FALSE(source->isPlaying());

  // On a stopped source the time is kept for the next Play: 1.5 plus one frame is 1.75.
  source->SetTime(1.5);  // where the next Play starts
  source->Play();
  Frames(1);
  EXPECT_DOUBLE_EQ(source->time(), 1.75);
  source->SetTime(0.5);  // moves the playing clip
  EXPECT_DOUBLE_EQ(source->time(), 0.5);
}

// Five frames are 1.25 s, which wraps to 0.25 in a clip of 1 s; four more are one whole round and
// end at the same place. With looping off, 0.25 + 0.5 = 0.75, and one more frame reaches the end.
TEST_F(AudioSourceTest, ALoopingClipWrapsAndStopsLoopingWhenAsked) {
  source->SetClip(Clip(1.0));
  source->SetLoop(true);
  source->Play();
  Frames(5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.25);
  Frames(4);
  EXPECT_DOUBLE_EQ(source->time(), 0.25);

  source->SetLoop(false);  // plays to the end of this round
  Frames(2);
  EXPECT_DOUBLE_EQ(source->time(), 0.75);
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsSoundAlongsideTheMainClipWithoutDisturbingIt) {
  auto music = Clip(2.0, "music");
  auto hit = Clip(0.5, "hit");
  source->SetClip(music);
  source->SetLoop(true);
  source->Play();
  Frames(2);
  source->PlayOneShot(hit);
  source->PlayOneShot(hit, 0.5f);
  // The main clip and two one-shots; the same clip may sound twice at once.
  EXPECT_EQ(source->activeVoiceCount(), 3);
  EXPECT_DOUBLE_EQ(source->time(), 0.5);
  EXPECT_EQ(source->clip(), music);

  Frames(1);
  source->Play();  // restarting the main clip keeps the one-shots
  EXPECT_EQ(source->activeVoiceCount(), 3);
  // The one-shots have now played 0.25 + 0.25 = 0.5 s, their full length. The main clip was
  // restarted one frame ago, so it stands at 0.25.
  Frames(1);  // the one-shots reach their end
  EXPECT_EQ(source->activeVoiceCount(), 1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.25);
}

// Pausing holds one-shots too: a quarter second before the pause and another after it make up the
// 0.5 s, and the four paused frames do not count.
TEST_F(AudioSourceTest, OneShotsAloneMakeTheSourcePlayAndPauseWithIt) {
  source->PlayOneShot(Clip(0.5));
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Frames(4);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());  // ended after 0.5 s of playing
}

TEST_F(AudioSourceTest, SoundRunsInRealTimeThroughATimeScaleOfZero) {
  source->SetClip(Clip(2.0));
  source->Play();
  Time::SetTimeScale(0);
  Frames(2);
  EXPECT_DOUBLE_EQ(source->time(), 0.5);
  // The time scale is static, so it is put back for the tests that follow.
  Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToEverySoundAtOnce) {
  auto probe = std::make_unique<ProbeMixer>();
  // The raw pointer is taken before the move hands the mixer over to Audio; it stays usable until
  // the fixture's destructor installs another mixer.
  ProbeMixer* mixer = probe.get();
  Audio::UseMixer(std::move(probe));
  source->SetClip(Clip(2.0));
  source->SetVolume(0.5f);
  source->Play();
  source->PlayOneShot(Clip(1.0), 0.5f);
  // A voice's gain is the source volume times the scale of its one-shot: 0.5 for the main clip and
  // 0.5 * 0.5 = 0.25 for the other.
  EXPECT_EQ(mixer->LiveGains(), (std::vector<float>{0.5f, 0.25f}));

  // Muting sets the gains to 0 but leaves the voices running, which is why the position has
  // reached 0.5 when the sound returns two frames later.
  source->SetMute(true);
  EXPECT_EQ(mixer->LiveGains(), (std::vector<float>{0.0f, 0.0f}));
  source->PlayOneShot(Clip(1.0));  // a muted source still starts its clips
  EXPECT_EQ(source->activeVoiceCount(), 3);
  Frames(2);
  source->SetMute(false);  // continues where the sound has got to
  EXPECT_DOUBLE_EQ(source->time(), 0.5);
  EXPECT_EQ(mixer->LiveGains(), (std::vector<float>{0.5f, 0.25f, 0.5f}));

  // Volumes outside 0 to 1 are clamped to the nearer end.
  source->SetVolume(4.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  source->SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
}

TEST_F(AudioSourceTest, AMissingClipIsSilenceAndNeverAFault) {
  source->SetClip(AudioClip::Load("Audio/NoSuchSound"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio clip \"Audio/NoSuchSound\" not found; it plays as silence"));
  // Drops the warning about the missing file, so the list at the end shows what playing without a
  // clip logs: nothing for Play, and one message for three PlayOneShot calls.
  log.Clear();
  source->Play();
  source->Pause();
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.0);
  for (int i = 0; i < 3; ++i) source->PlayOneShot(nullptr);
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(log.Messages(LogLevel::Warning),
            std::vector<std::string>{"PlayOneShot without a clip on Speaker (AudioSource) plays nothing"});
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsAndADisabledSourceDoesNotPlay) {
  source->SetClip(Clip(2.0));
  source->Play();
  source->PlayOneShot(Clip(1.0));
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Audio::Mixer().voiceCount(), 0u);

  source->Play();
  source->PlayOneShot(Clip(1.0));
  EXPECT_FALSE(source->isPlaying());
  // One warning for the refused Play and one for the refused PlayOneShot; stopping the voices by
  // disabling logged none.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

  source->SetEnabled(true);
  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_EQ(Audio::Mixer().voiceCount(), 0u);

  source->gameObject()->SetActive(true);
  source->PlayOneShot(Clip(1.0));
  // The voices are counted after one more frame, and through the mixer, because source may no
  // longer be used.
  engine::Destroy(source->gameObject());
  Frames(1);
  EXPECT_EQ(Audio::Mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheMainClipOnly) {
  source->SetClip(Clip(2.0));
  source->Play();
  source->PlayOneShot(Clip(1.0));
  // A different clip object of the same length still counts as a change. The one voice left is the
  // one-shot, and it alone keeps isPlaying true.
  source->SetClip(Clip(2.0));
  EXPECT_EQ(source->activeVoiceCount(), 1);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
