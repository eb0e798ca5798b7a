// Utils: the equipment models and the two advert routines over the client's advert module.

#include <exception>
#include <string>
#include <utility>

#include "client/host/client.hpp"
#include "engine/core/log.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/timer.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/equipment_rows.hpp"
#include "game/data/game_data.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace _Scripts {

using VelPlugin::Localization::LocalizedUtil;

namespace {

// Null covers both a client that is not up and a client without an advert module, so callers need
// a single check.
GameClient::AdsModule* Ads() {
  GameClient::Client* client = GameClient::Client::Ins();
  return client ? client->Ads : nullptr;
}

void MusicAdStart() {
  if (Music* music = Music::Ins()) music->ADStart();
}

void MusicAdFinish() {
  if (Music* music = Music::Ins()) music->ADFinish();
}

// One watched advert for the daily task and the achievement.
void CountWatchedAd() {
  DailyTask* tasks = DailyTask::Ins();
  if (!tasks) {
    engine::Log::Warning("A watched advert is not counted: the task store is not up");
    return;
  }
  // Exceptions stop here, so none from the task store travels back into the advert module's
  // callback. If AddTask throws, AddAchievement is skipped.
  try {
    tasks->AddTask(TaskType::WatchAd, 1);
    tasks->AddAchievement(TaskType::WatchAd, 0, 1);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("A watched advert could not be counted: ") + error.what());
  }
}

}  // namespace

VelPlugin::Update::ResPtr<VelPlugin::Update::ObjectTemplate> Utils::GetPrefab(ModuleType type, int id) {
  const VelPlugin::Update::ResType* templates = VelPlugin::Update::ResTypes::Of<VelPlugin::Update::ObjectTemplate>();
  if (!templates) return nullptr;
  const std::string path = ModuleTypeName(type) + "/" + std::to_string(id);
  return templates->LoadShipped(path).As<VelPlugin::Update::ObjectTemplate>();
}

void Utils::ShowVideo(AdCallback finishCb, const std::string& placement, AdCallback startCb) {
  GameClient::AdsModule* ads = Ads();
  if (!ads || !ads->IsVideoReady("")) {
    UI::CommonTip::Show(LocalizedUtil::T("WatchAd_NoVideo"));
    return;
  }
  // The lambdas own the moved callbacks, so these stay valid after ShowVideo has returned.
  ads->ShowVideo(
      placement,
      [startCb = std::move(startCb)](const VelPlugin::Data::Json::JObjectPtr&) {
        MusicAdStart();
        if (startCb) startCb();
      },
      [finishCb = std::move(finishCb)](const VelPlugin::Data::Json::JObjectPtr& answer) {
        // Comes before the status check so that a video closed early also gives the music back.
        MusicAdFinish();
        // A null answer, or a Status that does not read as true, counts as not watched: no reward
        // and no task progress.
        if (!answer || !(*answer)["Status"]->OptBool(false)) {
          UI::CommonTip::Show(LocalizedUtil::T("Watch_Ad_Not_Complete"));
          return;
        }
        // The reward runs on the next frame, never inside the advert module's callback.
        if (finishCb) Timer::NextFrame(UI::Services::Ins(), finishCb);
        // Runs even when there is no finishCb, and within this callback, so the advert is counted
        // before the deferred reward runs.
        CountWatchedAd();
      });
}

void Utils::ShowInter(const std::string& placement, AdCallback finishCb, AdCallback startCb) {
  GameData* profile = GameData::Ins();
  if (!profile || !profile->CanShowInter(placement)) return;
  // Logged before the module is looked up, so the line records that the pacing agreed, not that an
  // advert was shown.
  engine::Log::Info("[" + placement + "]=>ShowInter");
  GameClient::AdsModule* ads = Ads();
  if (!ads) return;
  ads->ShowInter(
      placement,
      [startCb = std::move(startCb)](const VelPlugin::Data::Json::JObjectPtr&) {
        MusicAdStart();
        if (startCb) startCb();
      },
      [finishCb = std::move(finishCb)](const VelPlugin::Data::Json::JObjectPtr&) {
        // Runs at once inside the module's callback while the music is still held; ShowVideo
        // instead releases the music first and defers its finishCb to the next frame.
        if (finishCb) finishCb();
        MusicAdFinish();
      });
}

}  // namespace _Scripts
