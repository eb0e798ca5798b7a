// The hot update in the game's own start-up, against a local update service: a new player's
// first battle starts while the start-up's check is still unanswered; the screen stack of the
// battle takes the update over, fetches the patches, passes the follow-up check and waits for
// the battle to end; back in "Main" the game restarts once, and the patched texts and table win
// in the game's own loaders.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/host/client.hpp"
#include "client/update/update_manager.hpp"
#include "framework/localization/lang_item.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/resources/patch_index.hpp"
#include "framework/security/des_util.hpp"
#include "framework/security/md5_util.hpp"
#include "game/battle/game_manager.hpp"
#include "game/data/game_data.hpp"
#include "game/data/package_service.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "tests/client/update/update_peer.hpp"
#include "tests/framework/resources/resources_test_support.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/battle_dialogs/open_card_dialog.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/level_result/over_dialog.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

namespace fs = std::filesystem;
using VelPlugin::Localization::LanguageEnum;
using VelPlugin::Localization::LocalizedDict;
using VelPlugin::Localization::Localization;
using VelPlugin::Update::PatchIndex;
using VelPlugin::Update::UpdateManager;

constexpr const char* kRestart = "ModMenu: restarting into the patched game";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped text with the value of `key` replaced.
std::string Replaced(std::string text, const std::string& key, const std::string& from, const std::string& to) {
  const std::string old = "\"" + key + "\": \"" + from + "\"";
  const std::size_t at = text.find(old);
  if (at == std::string::npos) return {};
  return text.replace(at, old.size(), "\"" + key + "\": \"" + to + "\"");
}

class UpdateStartupTest : public screens_test::ScreensTest {
 protected:
  UpdateStartupTest() {
    UI::GuideService::StartsAtLaunch = true;  // a new player, as the game starts
    GameClient::ServiceHosts::SetServices(peer_.Url());
  }
  ~UpdateStartupTest() override { UI::GuideService::StartsAtLaunch = false; }

  // Frames until the condition holds, for at most a minute of wall time (loopback replies come
  // from another thread).
  bool Until(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }
  std::size_t Count(const std::string& line) const {
    std::size_t n = 0;
    for (const std::string& m : log_.Messages(engine::LogLevel::Info)) n += m == line ? 1 : 0;
    return n;
  }

  // One bundle per resource, named by its path, served by the peer; the index's entries.
  std::string Bundle(const std::string& name, const std::string& path, const std::string& content) {
    const fs::path file = bundles_.path / name;
    resources_test::WriteBundle(file, {{path, content}});
    const std::string bytes = ReadAll(file);
    md5_[name] = VelPlugin::Security::MD5Util::GetMD5(bytes);
    peer_.Serve(name, bytes);
    return "\"" + name + R"(":{"Version":2,"Size":)" + std::to_string(bytes.size()) + R"(,"MD5":")" + md5_[name] + "\"}";
  }
  std::string Reply(int type, int version, const std::string& patches) const {
    return R"({"P":{"Type":)" + std::to_string(type) + R"(,"Version":)" + std::to_string(version) +
           R"(,"PatchVersion":2,"Info":"new texts","URL":")" + peer_.Url("/PatchDownload/{0}-{1}") +
           R"(","Patches":{)" + patches + "}}}";
  }

  updatetest::UpdatePeer peer_;
  testsupport::TempFolder bundles_{"skyraid-bundles"};
  std::map<std::string, std::string> md5_;
};

TEST_F(UpdateStartupTest, APatchAnsweredDuringTheFirstBattleRestartsOnceBackInMainIntoThePatchedGame) {
  const fs::path shipped = engine::Paths::ResourcesDir();
  const std::string zh = Replaced(ReadAll(shipped / "zh/UIPrefabText.json"), "OverDialog_Continue", "继续", "接着玩");
  const std::string en = Replaced(ReadAll(shipped / "en/UIPrefabText.json"), "OverDialog_Continue", "Continue", "Play on");
  ASSERT_FALSE(zh.empty());
  ASSERT_FALSE(en.empty());
  std::string itemData = ReadAll(shipped / "ItemData.json");
  const std::string spar = R"({"Type": 3003, "SellPrice": 50,)";
  ASSERT_NE(itemData.find(spar), std::string::npos);
  itemData.replace(itemData.find(spar), spar.size(), R"({"Type": 3003, "SellPrice": 77,)");
  const std::string patches = Bundle("zh_!_UIPrefabText", "zh/UIPrefabText.json", zh) + "," +
                              Bundle("en_!_UIPrefabText", "en/UIPrefabText.json", en) + "," +
                              Bundle("ItemData", "ItemData.json", itemData);

  // The start-up asks; the answer waits while the tutorial leads the new player into battle.
  peer_.Hold(true);
  Boot();
  ASSERT_TRUE(Until([&] { return peer_.Checks().size() == 1; }));
  EXPECT_NE(peer_.Checks()[0].find(R"("patchVersion":0)"), std::string::npos) << peer_.Checks()[0];
  ASSERT_TRUE(Until([] {
    const Game::GameManager* gm = Game::GameManager::Ins();
    return gm && gm->gameState == GameState::Play;
  }));
  ASSERT_EQ(Scene(), "Play");
  UpdateManager* updates = UpdateManager::Live();
  ASSERT_NE(updates, nullptr);
  EXPECT_EQ(updates->Listener(), UI::ModMenu::Ins()) << "the battle's stack listens now";
  const int version = updates->VersionCode();
  peer_.Replies({Reply(2, version, patches), Reply(0, version, patches)});
  peer_.Hold(false);

  // Patches announced, fetched, the follow-up check verifies them and passes: the restart waits
  // for the battle.
  ASSERT_TRUE(Until([&] { return Count("ModMenu: the patched game starts once the battle is left") == 1; }));
  std::vector<std::string> fetched = peer_.Fetched();
  std::sort(fetched.begin(), fetched.end());
  EXPECT_EQ(fetched, (std::vector<std::string>{"ItemData", "en_!_UIPrefabText", "zh_!_UIPrefabText"}));
  ASSERT_EQ(peer_.Checks().size(), 2u);
  EXPECT_NE(peer_.Checks()[1].find(R"("patchVersion":2)"), std::string::npos) << peer_.Checks()[1];
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Find patch: new texts"));
  EXPECT_EQ(UI::ModMenu::Ins()->hasPatch(), 2);
  Frames(30);
  EXPECT_EQ(Scene(), "Play");
  EXPECT_EQ(Count(kRestart), 0u);
  ASSERT_NE(Game::GameManager::Ins(), nullptr);

  // The first step of the tutorial answered, the battle won (the steps between are the
  // battle's), the result left.
  UI::GuideService& guide = *UI::Services::Guide();
  ASSERT_TRUE(Until([&] { return guide.showing && engine::Time::timeScale() == 0.0f; }));
  guide.HideGuide(guide.CurrentStep, -1.0f);
  engine::Time::SetTimeScale(1.0f);
  Game::EnemySpawn::Ins()->StopSpawnEnemy();
  guide.CurrentStep = UI::GuideStep::UseSkill;
  Game::GameManager::Ins()->PrepareFinishGame();
  ASSERT_TRUE(Until([] { return UI::OpenCardDialog::Ins() && UI::OpenCardDialog::Ins()->canClick; }));
  UI::OpenCardDialog::Ins()->OnCloseClick();
  ASSERT_TRUE(Until([] { return UI::OverDialog::Ins() && !UI::OverDialog::Ins()->isTween; }));
  const int diamonds = GameData::Ins()->TotalRuby();
  UI::OverDialog::Ins()->OnBackClick();

  // "Main" is back: the game restarts once into the patched game, and checks no more.
  ASSERT_TRUE(Until([&] { return Count(kRestart) == 1 && GameClient::Client::Ins() && UI::Services::Package(); }));
  Frames(60);
  EXPECT_EQ(Count(kRestart), 1u);
  EXPECT_EQ(Scene(), "Main");
  EXPECT_EQ(peer_.Checks().size(), 2u);
  EXPECT_EQ(GameData::Ins()->TotalRuby(), diamonds) << "the battle's diamonds were saved before the restart";
  EXPECT_EQ(UI::Services::Guide()->CurrentStep, UI::GuideStep::MainBoardTip1) << "the tutorial goes on";

  // The patched table and text win in the game's own loaders, in both languages.
  EXPECT_EQ(UI::Services::Package()->GetItemData(ItemType::Spar1).SellPrice, 77);
  const bool chinese = Localization::Language() == LanguageEnum::zh;
  EXPECT_EQ(LocalizedDict::Localized("OverDialog_Continue"), chinese ? "接着玩" : "Play on");
  VelPlugin::Localization::LanguageSwitch::SwitchTo(chinese ? LanguageEnum::en : LanguageEnum::zh);
  EXPECT_EQ(LocalizedDict::Localized("OverDialog_Continue"), chinese ? "Play on" : "接着玩");

  // The local index, DES-encrypted, holds the package's version, the patch version and each
  // file with its digest.
  const PatchIndex local =
      PatchIndex::ReadIndexText(VelPlugin::Security::ReadFileText(UpdateManager::Full_Index_File_Path()), -1);
  EXPECT_EQ(local.Version, version);
  EXPECT_EQ(local.PatchVersion, 2);
  ASSERT_EQ(local.Patches.size(), 3u);
  for (const auto& [name, patch] : local.Patches) EXPECT_EQ(patch.MD5, md5_[name]) << name;
  EXPECT_EQ(UpdateManager::Live()->PatchVersionCode(), 2);
}

}  // namespace
