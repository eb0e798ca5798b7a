// The advert routines over the client's advert module, with the desktop native side playing the
// adverts: the home music is held while one plays, a watched video's reward runs a frame later
// and counts for the tasks, and the interstitials follow the profile's pacing.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/localization/lstring.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/services.hpp"
#include "tests/game/data/profile_fixture.hpp"
#include "ui/screens/audio/music.hpp"

namespace profiletest {
namespace {

using _Scripts::Utils;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Localization::LanguageEnum;
using VelPlugin::Localization::Localization;
using VelPlugin::Localization::LocalizedDict;

// Ten seconds of 8-bit mono silence at 8000 Hz as a WAV file.
std::vector<std::uint8_t> SilentWav() {
  // At 8000 samples a second, 80000 frames last ten seconds. A mono 8-bit frame is one byte, so
  // this number also serves as the byte size of the data chunk.
  constexpr std::uint32_t kFrames = 80000;
  std::vector<std::uint8_t> bytes;
  // Copies exactly four characters and no terminator, so each tag passed in must be four long;
  // "fmt " needs its trailing space.
  const auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
  // WAV numbers are little-endian, lowest byte first: 8000 (0x1F40) is written as 40 1F 00 00.
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&](std::uint16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  text("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples, giving 80036.
  u32(36 + kFrames);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // integer PCM
  u16(1);  // mono
  u32(8000);
  // Bytes per second: 8000 samples of one channel and one byte each, hence the same number as the
  // sample rate.
  u32(8000);
  u16(1);
  u16(8);
  text("data");
  u32(kFrames);
  // 8-bit PCM is unsigned, so silence is the midpoint 128; zeros would be a full negative level.
  bytes.insert(bytes.end(), kFrames, 128);
  return bytes;
}

// Sets up a profile with one daily task and one achievement of type 1002, and a playing music
// source, so each test can read an advert's effect on the counters and on the music.
class AdvertsTest : public ProfileTest {
 protected:
  AdvertsTest() {
    // The registry comes up when the first reward is scheduled on it: its services read the
    // shipped tables.
    for (const char* table : {"ItemData", "LeaderBoardData", "LeaderBoardReward", "DropItemsData"}) {
      std::ifstream in(std::filesystem::path(SKYRAID_SOURCE_DIR) / "assets/resources" / (std::string(table) + ".json"));
      files_[table] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    Localization::Init(LanguageEnum::en);
    VelPlugin::Localization::LString::Load_ClientScriptText();
    auto task = std::make_shared<TaskInfo>();
    task->Type = 1002;
    // One watched video leaves the task at 1 of 3 and the achievement below its first target of 5,
    // so the tests read plain progress with no goal reached.
    task->Target = 3;
    task->RewardType = 3002;
    task->RewardAmount = 30;
    tables_.TaskInfos.TryAdd(1002, task);
    auto achievement = std::make_shared<AchievementInfo>();
    achievement->Type = 1002;
    achievement->Targets = "[5,20]";
    achievement->Rewards = "[20,50]";
    achievement->RewardType = 3001;
    tables_.AchievementInfos.TryAdd(achievement->Key(), achievement);
    // The lambda holds this fixture's address, so the destructor has to clear it before tables_
    // goes away.
    DailyTask::Tables = [this] { return &tables_; };

    profile_ = MakeProfile();
    tasks_ = engine::GameObject::Create("DailyTask")->AddComponent<DailyTask>();
    auto* music = engine::GameObject::Create("Music")->AddComponent<Music>();
    source_ = music->gameObject()->AddComponent<engine::AudioSource>();
    source_->SetClip(engine::AudioClip::FromBytes(SilentWav(), "home"));
    source_->Play();
    music->SetAudioSource(source_);
    UseAnswers(true, true);
    Frames(3);  // the client's start-up and the task store's start
  }
  ~AdvertsTest() override {
    DailyTask::Tables = nullptr;
    UI::Services::Reset();
    LocalizedDict::UnLoad();
    Localization::Init(LanguageEnum::unkonwn);
  }

  // The cast to a reference throws std::bad_cast if the bridge holds another kind of native side.
  engine::DesktopNativeSide& Desktop() {
    return dynamic_cast<engine::DesktopNativeSide&>(GameClient::NativeModule::Bridge().Side());
  }
  // Changes three settings and keeps the rest; an advert lasts 0.01 s, so the tests hardly wait.
  void UseAnswers(bool videoReady, bool videoCompleted) {
    engine::DesktopNativeSettings settings = Desktop().Settings();
    settings.videoReady = videoReady;
    settings.videoCompleted = videoCompleted;
    settings.adSeconds = 0.01;
    Desktop().SetSettings(settings);
  }
  // Waiting for the native side before each frame keeps the frame counts in the tests from
  // depending on how fast the advert runs in real time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Desktop().WaitIdle();
      engine_->Frame();
    }
  }
  int WatchProgress() const { return tasks_->GetTaskInfo(TaskType::WatchAd).Progress; }
  int WatchAchievement() const { return tasks_->GetAchievement(1002)->Progress; }
  // Looks for the translated text in the log, so the language set up in the constructor must be
  // loaded. Earlier entries match too, so each key is checked for one case only.
  bool TipShown(std::string_view key) const {
    return log_.Contains(engine::LogLevel::Info, "[CommonTip] " + VelPlugin::Localization::LocalizedUtil::T(key));
  }

  GameData* profile_ = nullptr;
  DailyTask* tasks_ = nullptr;
  engine::AudioSource* source_ = nullptr;
};

TEST_F(AdvertsTest, AWatchedVideoHoldsTheMusicAndRewardsOneFrameAfterItEnds) {
  ASSERT_TRUE(source_->isPlaying());
  int started = 0;
  int rewarded = 0;
  std::int64_t countedFrame = -1;
  std::int64_t rewardFrame = -1;
  bool pausedWhilePlaying = false;
  Utils::ShowVideo([&] {
    ++rewarded;
    rewardFrame = engine::Time::frameCount();
  }, "double", [&] {
    ++started;
    pausedWhilePlaying = source_->isPaused();
  });
  // Stepping one frame at a time lets the frame of the count be told apart from that of the
  // reward; the limit of 30 ends the loop if no reward comes.
  for (int i = 0; i < 30 && rewarded == 0; ++i) {
    Frames(1);
    if (countedFrame < 0 && WatchProgress() == 1) countedFrame = engine::Time::frameCount();
  }
  EXPECT_EQ(started, 1);
  EXPECT_EQ(rewarded, 1);
  EXPECT_TRUE(pausedWhilePlaying);
  EXPECT_FALSE(source_->isPaused());
  EXPECT_TRUE(source_->isPlaying());
  // Still -1 if the progress was never seen at 1, which would make the comparison below
  // meaningless.
  ASSERT_GE(countedFrame, 0);
  EXPECT_EQ(rewardFrame, countedFrame + 1);
  EXPECT_EQ(WatchProgress(), 1);
  EXPECT_EQ(WatchAchievement(), 1);
  // Further frames would show a reward that was scheduled twice.
  Frames(3);
  EXPECT_EQ(rewarded, 1);
}

TEST_F(AdvertsTest, NoVideoOrAVideoClosedEarlyShowsATipAndGivesNothing) {
  int rewarded = 0;
  int started = 0;
  // The video would complete if it played, so the missing start and the tip come from its not
  // being ready.
  UseAnswers(false, true);
  Utils::ShowVideo([&] { ++rewarded; }, "", [&] { ++started; });
  Frames(10);
  EXPECT_TRUE(TipShown("WatchAd_NoVideo"));
  EXPECT_EQ(started, 0);

  // Now the video opens but is not completed. The counters carry over from the first half, where
  // both had to stay 0.
  UseAnswers(true, false);
  Utils::ShowVideo([&] { ++rewarded; }, "", [&] { ++started; });
  Frames(10);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(TipShown("Watch_Ad_Not_Complete"));
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(WatchProgress(), 0);
  EXPECT_EQ(WatchAchievement(), 0);
  EXPECT_FALSE(source_->isPaused());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(AdvertsTest, InterstitialsFollowThePacingAndFinishBeforeTheMusicGoesOn) {
  client_->Config->UpdateServerConfig(JObject::Parse(R"({"InterAd":{"win":2}})"));
  int started = 0;
  int finished = 0;
  bool pausedAtFinish = false;
  const auto show = [&] {
    // The finish callback comes before the start callback here; it samples the music while the
    // advert's hold should still be on.
    Utils::ShowInter("win", [&] {
      ++finished;
      pausedAtFinish = source_->isPaused();
    }, [&] { ++started; });
  };
  show();  // the first of every two is refused
  Frames(10);
  EXPECT_EQ(started, 0);
  // Must be checked before the second call, whose own entry would match as well.
  EXPECT_FALSE(log_.Contains(engine::LogLevel::Info, "[win]=>ShowInter"));
  show();
  // No frame has run since the call, so the entry has to be written within ShowInter itself.
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[win]=>ShowInter"));
  Frames(10);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(pausedAtFinish);
  EXPECT_FALSE(source_->isPaused());
}

}  // namespace
}  // namespace profiletest
