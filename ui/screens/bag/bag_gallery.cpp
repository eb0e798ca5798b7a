// The gallery's pictures of the bag and its amount dialogs.
#include <memory>
#include <string>

#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/bag/amount_dialogs.hpp"
#include "ui/screens/bag/package_dialog.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/kit/gallery.hpp"

namespace UI {

namespace {

using VelPlugin::Data::Json::JObject;

// A player past the tutorial; `tips` false: the bag's first-visit tips are already shown. With
// `full` the player holds something of every tab, else nothing at all (not even coins).
void Player(bool full, bool tips = false) {
  // The guide flags are stored inverted: true means the tip was already given. With `tips` set,
  // PackageGuide is saved as false and PackageDialog::OnUIShow then lays its tip over the page.
  JObject common;
  common.Set("IsGuideDone", true);
  common.Set("PackageGuide", !tips);
  common.Set("ItemMergeGuide", !tips);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
  JObject profile;
  profile.Set("UnlockLevel", 6);
  if (full) {
    profile.Set("TotalCoin", 128000);
    profile.Set("TotalRuby", 240);
    const char* held[] = {"Spar1",        "MechaDebris1", "PlaneDebris1", "Spar2",      "MechaDebris2",
                          "Spar3",        "PlaneDebris3", "Spar4",        "Spar5",      "MergeChip1",
                          "MergeChip2",   "MergeDrawing1", "Chip1002",    "Chip2003",   "Chip4001",
                          "Chip5004",     "DriverChip1"};
    // The amounts are distinct multiples of three in list order: Spar1 gets 9, MechaDebris1 12,
    // Spar2 18, and the last name, DriverChip1, 57.
    int amount = 3;
    for (const char* name : held) profile.Set(name, amount++ * 3);
  } else {
    profile.Set("TotalCoin", 0);
  }
  _Scripts::Utils::SaveJson("DataJson", profile);
}

// Opens the bag on tab `index`.
void OpenBag(int index) {
  // The page has to be opened before its tab bar can be looked up. Without a page or a bar the
  // index is dropped silently.
  PackageDialog::Show();
  if (PackageDialog* page = PackageDialog::Ins())
    if (TabButton* bar = page->GetComponentInChildren<TabButton>()) bar->defaultIndex = index;
}

// Null when the package service is absent or has no such row, so callers test the result before
// they dereference it.
const ItemData* Row(ItemType type) {
  const PackageService* bag = Services::Package();
  return bag ? bag->FindItemData(type) : nullptr;
}

}  // namespace

void RegisterBagGalleryEntries() {
  RegisterItemGalleryEntries();
  Gallery::AddNonScreen(PackageItem::kTemplate);
  const char* tabs[] = {"UpgradeItem", "MergeItem", "Chip", "Other"};
  for (int i = 0; i < 4; ++i) {
    // `i` is captured by value because the callbacks outlive the loop. It matches the order of
    // kTabs in package_dialog.cpp: 0 is UpgradeItem, 3 is Other.
    Gallery::Add({std::string("PackageDialog_") + tabs[i], PackageDialog::kTemplate, "Main", [] { Player(true); },
                  [i] { OpenBag(i); }});
    Gallery::Add({std::string("PackageDialog_") + tabs[i] + "_Empty", PackageDialog::kTemplate, "Main",
                  [] { Player(false); }, [i] { OpenBag(i); }});
  }
  Gallery::Add({"PackageTip", PackageDialog::kGuideTip, "Main", [] { Player(true, true); }, [] { OpenBag(0); }});
  Gallery::Add({"SellItemDialog", SellItemDialog::kTemplate, "Main", [] { Player(true); }, [] {
                  OpenBag(0);
                  // The entry is built directly instead of being taken from the page's list, so no
                  // cell has to be selected first.
                  SellItemDialog::Show(std::make_shared<PackageInfo>(ItemType::Spar2, PackageType::UpgradeItem));
                }});
  Gallery::Add({"MergeItemDialog", MergeItemDialog::kTemplate, "Main", [] { Player(true); }, [] {
                  OpenBag(0);
                  if (const ItemData* row = Row(ItemType::Spar2)) MergeItemDialog::Show(*row);
                }});
  // Same dialog as above, but the player owns nothing, so the ingredients of the recipe are
  // lacking.
  Gallery::Add({"MergeItemDialog_Short", MergeItemDialog::kTemplate, "Main", [] { Player(false); }, [] {
                  OpenBag(0);
                  if (const ItemData* row = Row(ItemType::Spar2)) MergeItemDialog::Show(*row);
                }});
  // The bag is not opened here: `tips` clears both guide flags, so the bag would bring up its own
  // tip as well.
  Gallery::Add({"ItemMergeTip", MergeItemDialog::kGuideTip, "Main", [] { Player(true, true); }, [] {
                  if (const ItemData* row = Row(ItemType::Spar2)) MergeItemDialog::Show(*row);
                }});
}

}  // namespace UI
