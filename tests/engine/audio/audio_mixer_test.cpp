#include "engine/audio/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/audio/test_sounds.hpp"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::VoiceId;

// 8000 frames a second, so lengths are exact.
AudioClipPtr Clip(double seconds) {
  return AudioClip::FromBytes(audiotest::MakeWav(static_cast<std::uint32_t>(seconds * 8000)), "clip");
}

// An output that writes down the voices that ended, in the order it heard of them.
class EndLog final : public engine::AudioMixer {
 public:
  std::string_view name() const override { return "log"; }
  std::vector<std::pair<VoiceId, bool>> ended;

 protected:
  void OnEnded(VoiceId id, const Voice&, bool reachedEnd) override { ended.emplace_back(id, reachedEnd); }
};

// Ids are counted over every mixer, so the voices of one mixer have gaps between their ids; the
// mixer must still find each of them after others ended before, between and after them.
TEST(AudioMixerTest, VoicesOfTwoMixersStayApartAndEndInStartOrder) {
  EndLog a, b;
  const AudioClipPtr shortClip = Clip(0.5), longClip = Clip(2.0);
  std::vector<VoiceId> ofA;
  for (int i = 0; i < 6; ++i) {
    ofA.push_back(a.Start(i % 2 ? longClip : shortClip, 0.5f, false, 0.0));
    b.Start(longClip, 1.0f, false, 0.0);  // interleaved ids
  }
  EXPECT_EQ(a.voiceCount(), 6u);
  EXPECT_EQ(b.voiceCount(), 6u);
  a.Stop(ofA[3]);
  a.Seek(ofA[5], 1.0);
  EXPECT_FALSE(a.IsAlive(ofA[3]));
  EXPECT_FALSE(b.IsAlive(ofA[1]));
  a.Advance(0.75);  // the short clips (0, 2, 4) end together; 5 is at 1.75
  ASSERT_EQ(a.ended.size(), 4u);
  EXPECT_EQ(a.ended[0], std::make_pair(ofA[3], false));
  EXPECT_EQ(a.ended[1], std::make_pair(ofA[0], true));
  EXPECT_EQ(a.ended[2], std::make_pair(ofA[2], true));
  EXPECT_EQ(a.ended[3], std::make_pair(ofA[4], true));
  EXPECT_TRUE(a.IsPlaying(ofA[1]));
  EXPECT_DOUBLE_EQ(a.Position(ofA[1]), 0.75);
  EXPECT_DOUBLE_EQ(a.Position(ofA[5]), 1.75);
  EXPECT_FLOAT_EQ(a.Gain(ofA[5]), 0.5f);
  a.Start(shortClip, 1.0f, true, 0.0);  // a newer voice after ended ones
  EXPECT_EQ(a.voiceCount(), 3u);
  a.StopAll();
  EXPECT_EQ(a.voiceCount(), 0u);
  EXPECT_EQ(b.voiceCount(), 6u);
  EXPECT_TRUE(b.ended.empty());
}

}  // namespace
