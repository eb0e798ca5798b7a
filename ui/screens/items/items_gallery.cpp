// The gallery's pictures of the item dialogs.
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/kit/gallery.hpp"

namespace UI {

namespace {

// A player past the tutorial and the bag's first-visit tips, at level `unlockLevel`, holding a
// few materials.
void Player(int unlockLevel) {
  // Both records are built from empty objects, so they hold just the keys set here and each
  // picture starts from the same state.
  VelPlugin::Data::Json::JObject common;
  common.Set("IsGuideDone", true);
  common.Set("PackageGuide", true);
  common.Set("ItemMergeGuide", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
  VelPlugin::Data::Json::JObject profile;
  profile.Set("UnlockLevel", unlockLevel);
  profile.Set("Spar1", 4);
  // Kept below the 6 that the ItemNotEnoughDialog entry asks for, so that picture shows a real
  // shortage.
  profile.Set("Spar2", 2);
  _Scripts::Utils::SaveJson("DataJson", profile);
}

std::vector<GeneralItem> Rewards(std::initializer_list<std::pair<int, int>> items) {
  std::vector<GeneralItem> list;
  for (const auto& [id, amount] : items) list.emplace_back(id, amount);
  return list;
}

}  // namespace

// Can run repeatedly: Gallery::Add replaces an entry of the same name, and AddNonScreen ignores a
// path it already has.
void RegisterItemGalleryEntries() {
  // The row is drawn only as part of ItemDetail, so it is listed as a part and gets no picture of
  // its own.
  Gallery::AddNonScreen(ItemDropLevel::kTemplate);
  const auto player = [] { Player(4); };
  Gallery::Add({"GetItemDialog_One", GetItemDialog::kTemplate, "Main", player,
                [] { GetItemDialog::Show(Rewards({{3001, 3000}})); }});
  // Five rewards fill exactly one row of kPerRow.
  Gallery::Add({"GetItemDialog_Five", GetItemDialog::kTemplate, "Main", player,
                [] { GetItemDialog::Show(Rewards({{3001, 3000}, {3002, 30}, {3003, 5}, {31002, 10}, {3101, 2}})); }});
  // Ten rewards make two full rows. The list mixes kinds, ending with 1002, the module also used
  // by SimpleItemDetail_Module.
  Gallery::Add({"GetItemDialog_Ten", GetItemDialog::kTemplate, "Main", player, [] {
                  GetItemDialog::Show(Rewards({{3001, 12500},
                                               {3002, 30},
                                               {3003, 5},
                                               {3007, 3},
                                               {3012, 2},
                                               {3016, 1},
                                               {3102, 4},
                                               {3201, 1},
                                               {32003, 20},
                                               {1002, 1}}));
                }});
  // The four detail entries go through ShowItemDetail, so they also exercise its choice of dialog:
  // 3003 and 31002 must reach ItemDetail, 3001 and 1002 SimpleItemDetail.
  Gallery::Add({"ItemDetail_Material", ItemDetail::kTemplate, "Main", player, [] { ShowItemInfo::ShowItemDetail(3003); }});
  Gallery::Add({"ItemDetail_Chip", ItemDetail::kTemplate, "Main", player, [] { ShowItemInfo::ShowItemDetail(31002); }});
  Gallery::Add({"SimpleItemDetail_Coin", SimpleItemDetail::kTemplate, "Main", player,
                [] { ShowItemInfo::ShowItemDetail(3001); }});
  Gallery::Add({"SimpleItemDetail_Module", SimpleItemDetail::kTemplate, "Main", player,
                [] { ShowItemInfo::ShowItemDetail(1002); }});
  Gallery::Add({"ItemNotEnoughDialog", ItemNotEnough::kTemplate, "Main", player,
                [] { ItemNotEnough::Show(Item(ItemType::Spar2, 6)); }});
  // No icon is tapped here, so the world origin stands in for the icon's position.
  Gallery::Add({"ItemTip", ItemTip::kTemplate, "Main", player, [] { ItemTip::Show(3009, {0, 0, 0}); }});
}

}  // namespace UI
