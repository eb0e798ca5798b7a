/*
 * Drives the client's advert code through a hosted test client and reads the outcome back from the
 * desktop side's list of shown adverts, from the log and from callbacks. The placement tests hand
 * bare rectangles to the advert module, while the dialog tests derive from the same fixture and
 * assemble the dialog part by part. Settings, configuration and advert data go in before the step
 * that reads them. Frames are then run so that loading, timers and callbacks can take effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/host/client.hpp"
#include "client/services/zembra_ad_dialog.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/platform/device.hpp"
#include "framework/resources/res_manager.hpp"
#include "tests/client/host/host_test_support.hpp"

namespace {

using namespace GameClient;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;

// Built from the source folder macro, so the fixture image does not depend on the directory the
// tests run in.
const std::string kImage = std::string(SKYRAID_SOURCE_DIR) + "/tests/fixtures/render/reference_scene_64.png";

class AdsModuleTest : public hosttest::HostTest {
 protected:
  // With the pivot at (0, 0) the position names the lower-left corner, so tests can give plain
  // screen pixels counted from the bottom left.
  engine::RectTransform* Rect(engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform* rect = engine::RectTransform::AddTo(engine::GameObject::Create("Advert"));
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
  }
};

TEST_F(AdsModuleTest, CornerInfoGivesTheRectangleAsFractionsOfTheScreenFromItsTopLeft) {
  engine::Device::SetScreenSize(720, 1280);
  EXPECT_EQ(AdsModule::GetCornerInfo(*Rect({0, 0}, {720, 1280}), nullptr), "0|0|1|1");
  // The top edge lies at 0 + 640, so the distance from the top of the screen is (1280 - 640) /
  // 1280 = 0.5; the left edge is 360 / 720 = 0.5.
  EXPECT_EQ(AdsModule::GetCornerInfo(*Rect({360, 0}, {360, 640}), nullptr), "0.5|0.5|0.5|0.5");
  // Here the top edge is 640 + 320 = 960, which leaves 320 / 1280 = 0.25 above it. An offset
  // counted from the bottom would give 0.5 instead, so this case tells the two directions apart.
  EXPECT_EQ(AdsModule::GetCornerInfo(*Rect({180, 640}, {360, 320}), nullptr), "0.25|0.25|0.5|0.25");
}

TEST_F(AdsModuleTest, NativeAndFloatingAdvertsGoWhereTheirRectangleIs) {
  Client* client = Started();
  engine::Device::SetScreenSize(720, 1280);
  // A null rectangle is logged and nothing is shown; the call must not fall back to some default
  // place.
  client->Ads->ShowNative(nullptr, nullptr, "home");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "[AdModule]:ShowNative Rect is NULL"));
  client->Ads->ShowFloat(nullptr, nullptr, "home");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "[AdModule]:ShowFloat Rect is NULL"));
  EXPECT_TRUE(desktop_->ShownAds().empty());

  client->Ads->ShowNative(Rect({0, 0}, {720, 1280}), nullptr, "home");
  client->Ads->ShowFloat(Rect({360, 0}, {360, 640}), nullptr, "side");
  // Each kind of advert has its own entry: the place name first, then the corner text that
  // GetCornerInfo gives for the same rectangle.
  EXPECT_EQ(desktop_->ShownAds().at("native"), (std::vector<std::string>{"home", "0|0|1|1"}));
  EXPECT_EQ(desktop_->ShownAds().at("float"), (std::vector<std::string>{"side", "0.5|0.5|0.5|0.5"}));
  client->Ads->HideNative();
  client->Ads->HideFloat();
  EXPECT_TRUE(desktop_->ShownAds().empty());
}

TEST_F(AdsModuleTest, ARewardedVideoOfTheDesktopSideFinishesWatched) {
  engine::DesktopNativeSettings settings;
  // Shorter than one frame of 1/60 second, so the video ends within the two frames run below.
  settings.adSeconds = 0.01;
  UseDesktop(settings);
  Client* client = Started();
  ASSERT_TRUE(client->Ads->IsVideoReady("home"));
  int started = 0;
  bool watched = false;
  // Both callbacks write to locals by reference, so they have to run before the test returns. A
  // null answer counts as not watched.
  client->Ads->ShowVideo(
      "home", [&](const JObjectPtr&) { ++started; },
      [&](const JObjectPtr& answer) { watched = answer && (*answer)["Status"]->OptBool(false); });
  Frames(2);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(watched);
}

TEST_F(AdsModuleTest, PublisherAdvertsAreHiddenInsideTheConfiguredWindow) {
  Client* client = Started();
  // The window is only tested in TV mode; the last step shows that no advert is ready without it,
  // whatever the window says.
  ASSERT_TRUE(client->Config->TVMode);
  EXPECT_TRUE(client->Ads->IsZembraAdReady()) << "no window: always";
  // The first pair spans the days and the second the hours. Covering all of both makes the result
  // independent of the clock of the machine running the test.
  client->Config->UpdateThirdConfig(JObject::Parse(R"({"AdHideTime":[[0, 6], [0, 24]]})"));
  EXPECT_FALSE(client->Ads->IsZembraAdReady()) << "hidden all week";
  ASSERT_NE(client->Ads->ZembraAds->ShowTime, nullptr);
  // A window that cannot be read is logged and counts as no window, so the adverts come back
  // instead of staying hidden by the previous one.
  client->Config->UpdateThirdConfig(JObject::Parse(R"({"AdHideTime":[["x", 6], [0, 24]]})"));
  EXPECT_TRUE(client->Ads->IsZembraAdReady());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "AdHideTime"));

  client->Config->TVMode = false;
  EXPECT_FALSE(client->Ads->IsZembraAdReady());
}

// Builds the dialog without its prefab: the test creates each child object and links it to the
// dialog's field itself.
class ZembraAdDialogTest : public AdsModuleTest {
 protected:
  // The advert is stored on the client first and OnUIShowArgs runs last, once the parts are
  // linked, because showing the dialog switches those parts on and off.
  ZembraAdDialog* OpenDialog(Client* client, const std::string& advert) {
    client->Ads->ZembraAds->AdInfo = std::make_shared<ZembraAdInfo>(*JObject::Parse(advert));
    engine::GameObject* object = engine::GameObject::Create("ZembraAdDialog");
    auto* dialog = object->AddComponent<ZembraAdDialog>();
    auto part = [object](const char* name) {
      engine::GameObject* child = engine::GameObject::Create(name);
      child->transform()->SetParent(object->transform());
      return child;
    };
    dialog->img = engine::Ref<engine::ui::RawImage>(part("img")->AddComponent<engine::ui::RawImage>());
    dialog->QRCode = engine::Ref<engine::ui::RawImage>(part("QRCode")->AddComponent<engine::ui::RawImage>());
    dialog->btnBack = engine::Ref<engine::ui::Button>(part("btnBack")->AddComponent<engine::ui::Button>());
    dialog->goInstall = engine::Ref<engine::GameObject>(part("goInstall"));
    dialog->goView = engine::Ref<engine::GameObject>(part("goView"));
    dialog->OnUIShowArgs([this](bool rewarded) { answers.push_back(rewarded); });
    return dialog;
  }
  // Collects every answer rather than the last one, so a test can also see a callback that runs
  // twice.
  std::vector<bool> answers;
};

TEST_F(ZembraAdDialogTest, ShowsTheImageTheQrCodeAndTheMarkOfItsKindAndTheBackButtonAfterThreeSeconds) {
  Client* client = Started();
  // The image waits in the advert's cache folder (an advert's own address is never a file).
  const std::string imageUrl = "https://adverts.invalid/img/5.png";
  // The folder ends in 5 to match the advert's id below, and the file name is derived from the
  // image address, so the dialog finds this copy and needs no download.
  const std::filesystem::path cached = VelPlugin::Update::ResManager::CacheFilePath(
      engine::Paths::PersistentDataDir().string() + "/ADImages/5", imageUrl);
  std::filesystem::create_directories(cached.parent_path());
  std::filesystem::copy_file(kImage, cached, std::filesystem::copy_options::overwrite_existing);
  ZembraAdDialog* dialog = OpenDialog(
      client, R"({"id": 5, "type": 2, "url": "https://example.com/app", "img": ")" + imageUrl + R"("})");
  // Type 2 shows the view mark; the next test covers type 1, which shows the install mark.
  EXPECT_FALSE(dialog->goInstall->activeSelf());
  EXPECT_TRUE(dialog->goView->activeSelf());
  EXPECT_FALSE(dialog->btnBack->gameObject()->activeSelf());
  Frames(3);
  ASSERT_NE(dialog->img->texture(), nullptr) << "the advert image is read and shown";
  EXPECT_EQ(dialog->img->texture()->width(), 64);
  ASSERT_NE(dialog->QRCode->texture(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(
      VelPlugin::Update::ResManager::CacheFilePath(dialog->info()->texturePath, dialog->info()->ImageUrl)))
      << "the image is kept in the file cache";

  // With the three frames above this makes 173, or 173 / 60 = 2.88 seconds. Ten more give 3.05
  // seconds, just past the limit.
  Frames(170);  // 2.9 seconds in all
  EXPECT_FALSE(dialog->btnBack->gameObject()->activeSelf());
  Frames(10);
  EXPECT_TRUE(dialog->btnBack->gameObject()->activeSelf());
}

TEST_F(ZembraAdDialogTest, AnAdvertAlreadyRewardedAnswersNotRewardedWithoutARequest) {
  Client* client = Started();
  ZembraAdDialog* dialog = OpenDialog(
      client, R"({"id": 5, "type": 1, "url": "https://example.com/app", "img": "", "rewarded": true})");
  EXPECT_TRUE(dialog->goInstall->activeSelf());
  EXPECT_FALSE(dialog->goView->activeSelf());
  // No frame runs between this call and the checks, so the answer has to come from within the call
  // itself, with no request left pending.
  dialog->GetReward();
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "[CommonTip] 奖励已经领取过啦"));
  EXPECT_EQ(engine::WebRequests::Main().PendingCount(), 0u);
}

}  // namespace
