// The gallery's pictures of the treasure hunt.
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/leaderboard/leader_board.hpp"
#include "ui/screens/lucky_spin/lucky_spin_dialog.hpp"
#include "ui/screens/treasure/treasure_dialog.hpp"

namespace UI {

namespace {

namespace Json = VelPlugin::Data::Json;

// A player past the tutorial with diamonds, `hunts` hunts done and the boxes `opened` open.
void Player(int hunts, std::vector<int> opened) {
  // The tutorial flag and the profile are separate records, so each is built and saved on its own.
  Json::JObject common;
  common.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
  // No TreasureTime or TreasureList is set, so the profile saved here carries no board and opening
  // the dialog draws one.
  Json::JObject profile;
  profile.Set("UnlockLevel", 6);
  profile.Set("TotalRuby", 500);
  // At 37 even ten results that are not rare end at 47, so no picture runs into the forced rare
  // slot.
  profile.Set("LuckyValue", 37);
  profile.Set("HuntNum", hunts);
  auto boxes = std::make_shared<Json::JArray>();
  for (int index : opened) boxes->Add(index);
  profile.Set("BoxStatus", boxes);
  _Scripts::Utils::SaveJson("DataJson", profile);
}

std::vector<TreasureData> Results(std::initializer_list<std::pair<int, int>> items) {
  std::vector<TreasureData> list;
  int index = 0;
  for (const auto& [id, amount] : items) {
    // Goes through the same slot object as a board does. RandomVal is left out and becomes 0,
    // which is harmless as these results are shown and not drawn by weight.
    Json::JObject slot;
    slot.Set("ItemId", id);
    slot.Set("Amount", amount);
    list.emplace_back(slot, index++);
  }
  return list;
}

}  // namespace

void RegisterTreasureGalleryEntries() {
  Gallery::Add({"TreasureHuntDialog", TreasureDialog::kTemplate, "Main", [] { Player(0, {}); },
                [] { TreasureDialog::Show(); }});
  Gallery::Add({"TreasureHuntDialog_Drawing", TreasureDialog::kTemplate, "Main", [] { Player(3, {}); },
                [] {
                  TreasureDialog::Show();
                  // The 500 diamonds cover the 95 for ten draws, so the light starts. The row of
                  // boxes still shows 3 hunts during the run, although the profile already counts
                  // 13.
                  if (TreasureDialog* dialog = TreasureDialog::Ins()) dialog->TenClick();
                },
                true, 1.0});
  // Box 0 appears opened, while the others compare 20 hunts with their own targets.
  Gallery::Add({"TreasureHuntDialog_Boxes", TreasureDialog::kTemplate, "Main", [] { Player(20, {0}); },
                [] { TreasureDialog::Show(); }});
  // A single result selects the layout for one.
  Gallery::Add({"TreasureReward_Once", TreasureReward::kTemplate, "Main", [] { Player(0, {}); },
                [] { TreasureReward::Show(Results({{3002, 50}})); }});
  Gallery::Add({"TreasureReward_Ten", TreasureReward::kTemplate, "Main", [] { Player(0, {}); }, [] {
                  // Ten results, one for each cell of the larger layout; the differing ids and
                  // amounts show how varied icons and numbers fit.
                  TreasureReward::Show(Results({{3001, 1000}, {3002, 20}, {3003, 3}, {3004, 3}, {3005, 3}, {3101, 2},
                                                {3201, 2}, {3008, 2}, {1006, 1}, {31007, 5}}));
                }});
  // The wheel and the leader board are registered from here too, so a caller of this function gets
  // their entries along with the hunt's.
  RegisterLuckySpinGalleryEntries();
  RegisterLeaderBoardGalleryEntries();
}

}  // namespace UI
