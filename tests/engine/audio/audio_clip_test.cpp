/*
 * Checks how sound files become AudioClip objects, first from bytes and then by path. The
 * AudioClipTest cases build WAV and Ogg data in memory, damage some of it, and compare the clip's
 * properties or the reason for refusing it. The AudioClipsTest cases write files into a temporary
 * resources folder and load them through the cache. That cache and the resources folder are shared
 * by the whole process, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/paths.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"
#include "tests/engine/audio/test_sounds.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using audiotest::Bytes;
using audiotest::MakeOgg;
using audiotest::MakeWav;
using audiotest::WavLayout;
using engine::AudioClip;
using engine::AudioClips;
using engine::AudioEncoding;
using engine::LogLevel;

// One layout with the result expected of it; length is frames divided by the layout's frequency,
// as in 11025 / 44100 = 0.25 s.
struct WavCase {
  const char* what;
  WavLayout layout;
  std::uint32_t frames;
  double length;
};

// The lengths are exact binary fractions, so they can be compared as doubles. A file with no
// frames is a valid clip of length 0, not an error.
TEST(AudioClipTest, ReadsTheLengthOfEveryWavLayout) {
  const WavCase cases[] = {
      {"8-bit mono", {8000, 1, 8, 1, false}, 4000, 0.5},
      {"16-bit stereo", {22050, 2, 16, 1, false}, 22050, 1.0},
      {"24-bit mono", {48000, 1, 24, 1, false}, 12000, 0.25},
      {"32-bit float stereo", {44100, 2, 32, 3, false}, 11025, 0.25},
      {"extensible 16-bit", {16000, 2, 16, 1, true}, 4000, 0.25},
      {"empty", {8000, 1, 16, 1, false}, 0, 0.0},
  };
  for (const auto& c : cases) {
    std::string error;
    auto clip = AudioClip::FromBytes(MakeWav(c.frames, c.layout), "beep", &error);
    // Stops at the first layout that fails to load, since the checks below dereference the clip.
    ASSERT_TRUE(clip) << c.what << ": " << error;
    EXPECT_EQ(clip->encoding(), AudioEncoding::Wav) << c.what;
    EXPECT_DOUBLE_EQ(clip->length(), c.length) << c.what;
    EXPECT_EQ(clip->samples(), c.frames) << c.what;
    EXPECT_EQ(clip->channels(), c.layout.channels) << c.what;
    EXPECT_EQ(clip->frequency(), c.layout.frequency) << c.what;
    EXPECT_EQ(clip->name(), "beep");
  }
}

TEST(AudioClipTest, ADataChunkLongerThanTheFileIsCutToWhatIsThere) {
  Bytes wav = MakeWav(800);  // 16-bit mono at 8000 Hz: 0.1 s
  // The data chunk still declares 1600 bytes but 1200 remain. At 2 bytes a frame that is 600
  // frames, and 600 / 8000 = 0.075 s.
  wav.resize(wav.size() - 400);  // 200 frames fewer
  auto clip = AudioClip::FromBytes(wav, "cut");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 600u);
  EXPECT_DOUBLE_EQ(clip->length(), 0.075);
}

TEST(AudioClipTest, RefusesBrokenOrUnknownFilesWithAReason) {
  const Bytes good = MakeWav(100);
  // Returns a changed copy, so each case differs from the good file in one byte. One byte is
  // enough because the numbers are stored low byte first and are small.
  auto patched = [&](std::size_t at, std::uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  // The format chunk starts at 12; its body at 20: tag 20, channels 22, rate 24, align 32, bits 34.
  const struct {
    // The prefixes end at chunk borders or inside a chunk: 12 bytes stop before the format chunk,
    // 30 leave 10 of its 16 body bytes, and 36 stop before the data chunk. Zero channels and 12
    // bits also contradict the block alignment of 2, yet they must be reported by their own
    // reasons, which fixes the order of the checks.
    const char* what;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"nothing", {}, "unknown audio format"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, "unknown audio format"},
      {"RIFF without WAVE", Bytes(good.begin(), good.begin() + 8), "not a RIFF WAVE file"},
      {"header only", Bytes(good.begin(), good.begin() + 12), "no format chunk"},
      {"cut format chunk", Bytes(good.begin(), good.begin() + 30), "truncated format chunk"},
      {"no data chunk", Bytes(good.begin(), good.begin() + 36), "no data chunk"},
      {"ADPCM", patched(20, 2), "unsupported WAV encoding 2"},
      {"12-bit", patched(34, 12), "unsupported WAV encoding 1 with 12 bits"},
      {"no channels", patched(22, 0), "unsupported channel count 0"},
      {"rate 0", [&] { Bytes b = good; b[24] = b[25] = b[26] = b[27] = 0; return b; }(), "unsupported sample rate"},
      {"bad alignment", patched(32, 3), "inconsistent block alignment"},
      {"Ogg page without Vorbis", Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0}, "not a readable Ogg Vorbis stream"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromBytes(c.bytes, "bad", &error)) << c.what;
    // Looks for the reason inside the message, so the message may say more around it.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// Vorbis encodes in blocks, but the sample count must be the exact number of frames put in,
// without padding from the last block.
TEST(AudioClipTest, ReadsOggVorbisStreams) {
  auto clip = AudioClip::FromBytes(MakeOgg(4000, 8000, 1), "tone");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->encoding(), AudioEncoding::OggVorbis);
  EXPECT_EQ(clip->samples(), 4000u);
  EXPECT_DOUBLE_EQ(clip->length(), 0.5);
  EXPECT_EQ(clip->channels(), 1);

  auto stereo = AudioClip::FromBytes(MakeOgg(11025, 22050, 2), "stereo");
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_DOUBLE_EQ(stereo->length(), 0.5);

  Bytes cut = MakeOgg(4000);
  // The first Ogg page, with the identification header, takes 58 bytes. The cut leaves that page
  // whole but loses the comment and setup headers, so the stream starts well and still cannot be
  // opened.
  cut.resize(60);
  std::string error;
  EXPECT_FALSE(AudioClip::FromBytes(cut, "cut", &error));
  EXPECT_FALSE(error.empty());
}

// Gives each test an empty cache and a resources folder of its own. TearDown drops the cached
// clips and the folder setting while the temporary folder still exists.
class AudioClipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Paths::SetResourcesDir(folder.path);
    AudioClips::Clear();
  }
  void TearDown() override {
    AudioClips::Clear();
    engine::Paths::SetResourcesDir({});
  }
  // Takes the path with its extension, while the loading calls leave it out. The string is built
  // from a range, so zero bytes in the sound are kept.
  void Write(const std::string& relative, const Bytes& bytes) {
    testsupport::WriteFile(folder.path / relative, std::string(bytes.begin(), bytes.end()));
  }
  testsupport::TempFolder folder{"skyraid-audio"};
  engine::RecordingLogSink log;
};

TEST_F(AudioClipsTest, LoadsWavAndOggByPathWithoutExtensionAndCachesThem) {
  Write("Audio/Explosion.wav", MakeWav(8000));
  Write("Audio/GamePlayingBGM.ogg", MakeOgg(16000));
  auto explosion = AudioClips::Load("Audio/Explosion");
  // Loaded through AudioClip::Load instead of AudioClips::Load; both must fill the same cache for
  // the count of 2 below.
  auto music = AudioClip::Load("Audio/GamePlayingBGM");
  ASSERT_TRUE(explosion);
  ASSERT_TRUE(music);
  EXPECT_DOUBLE_EQ(explosion->length(), 1.0);
  EXPECT_DOUBLE_EQ(music->length(), 2.0);
  EXPECT_EQ(explosion->name(), "Audio/Explosion");
  EXPECT_EQ(AudioClips::Load("Audio/Explosion"), explosion);  // the same shared clip
  EXPECT_EQ(AudioClips::cachedCount(), 2u);
  EXPECT_EQ(log.Entries().size(), 0u);
}

// Both paths are tried in three rounds, so a failure has to be remembered as well as a success. A
// missing file is a warning and an unreadable one an error.
TEST_F(AudioClipsTest, AMissingOrBrokenClipLogsOncePerPathAndGivesNone) {
  Write("Audio/Broken.wav", Bytes{'R', 'I', 'F', 'F', 1, 2, 3});
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(AudioClips::Load("Audio/Waring"));
    EXPECT_FALSE(AudioClips::Load("Audio/Broken"));
  }
  // Comparing the whole list also proves that the broken clip left no warning; the error list
  // below does the same for the missing one.
  EXPECT_EQ(log.Messages(LogLevel::Warning),
            std::vector<std::string>{"Audio clip \"Audio/Waring\" not found; it plays as silence"});
  EXPECT_EQ(log.Messages(LogLevel::Error),
            std::vector<std::string>{
                "Audio clip \"Audio/Broken\" cannot be decoded (not a RIFF WAVE file); it plays as silence"});

  // Installing the file and clearing the cache finds it.
  Write("Audio/Waring.wav", MakeWav(80));
  AudioClips::Clear();
  EXPECT_TRUE(AudioClips::Load("Audio/Waring"));
}

}  // namespace
