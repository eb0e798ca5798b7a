// The profile's part that reads the client configuration: the pacing of interstitial adverts.

#include <string>

#include "client/host/client.hpp"
#include "engine/core/log.hpp"
#include "engine/text/format.hpp"
#include "game/data/game_data.hpp"

namespace {

constexpr std::string_view kInterAd = "InterAd";
constexpr int kDefaultInterTarget = 10;

}  // namespace

// Drops the former subscription before making a new one, so a repeated call leaves at most one.
void GameData::FollowClientConfig() {
  configChange_.Reset();
  if (GameClient::Client* client = GameClient::Client::Ins(); client && client->Config) {
    configChange_ = client->Config->OnChange.Subscribe([this] { OnConfigChange(); });
  } else {
    engine::Log::Error("The player profile came to life before the client host; advert pacing stays off");
  }
}

// ---- Adverts ----

void GameData::OnConfigChange() {
  interTargetCount_ = nullptr;
  if (GameClient::Client* client = GameClient::Client::Ins(); client && client->Config) {
    interTargetCount_ = (*client->Config)[kInterAd]->GetObject();
  }
}

bool GameData::CanShowInter(std::string_view placement) {
  // Without a table every request is allowed, and it is not counted.
  if (!interTargetCount_ || placement.empty()) return true;
  const std::string key(placement);
  // A placement seen for the first time starts at 0, so this request counts as 1.
  int n = interCount_[key] + 1;
  const int target = (*interTargetCount_)[placement]->OptInt(kDefaultInterTarget);
  // With a target of 3, counts 1 and 2 are refused and 3 is allowed, then the count restarts; a
  // target of 1 or less allows every request.
  const bool result = n >= target;
  if (result) n = 0;
  engine::Log::Info(engine::text::Format("[{0}]=>{1}=>{2}", key, n, result));
  interCount_[key] = n;
  return result;
}

