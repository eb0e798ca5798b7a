/*
 * Fills a gallery entry with a still sheet of equipment icons and hangar widgets. The entry
 * carries two callbacks: one saves a small player profile, the other builds the sheet under the
 * "UpCanvas" object. The sheet is laid out from top to bottom with a running y that each band
 * lowers, so the height of one band moves what follows. Sprites come from the PlaneSprite
 * catalogue and unlock rows from PlaneController; where either is absent, building stops there and
 * what was already made stays.
 */
#include "ui/screens/equipment/equipment_gallery.hpp"

#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "framework/json/json_token.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/common_service.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/equipment/equipment_widgets.hpp"
#include "ui/screens/equipment/plane_sprite.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/kit/kit.hpp"

namespace UI {

namespace {

// Spar1 at 3 and Spar2 at 12 lie on either side of the 10 that ShowSheet asks of both, so that one
// picture can hold a short row and a met one. Keep them on opposite sides when changing the
// numbers.
void Player() {
  VelPlugin::Data::Json::JObject common;
  common.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
  VelPlugin::Data::Json::JObject profile;
  profile.Set("Chip1005", 3);
  profile.Set("Spar1", 3);
  profile.Set("Spar2", 12);
  _Scripts::Utils::SaveJson("DataJson", profile);
}

engine::ui::Text* Caption(Kit& kit, engine::GameObject* parent, const std::string& name, const std::string& text,
                          engine::Vector2 pos) {
  engine::ui::Text* label = kit.Value(parent, name, {680, 36}, pos, 24, engine::ui::TextAnchor::MiddleLeft);
  label->SetText(text);
  return label;
}

// Places icons from the left edge of a 680 wide row, 12 apart. At size 76 the first centre is -340
// + 38 = -302 and the step 88, so seven icons end at 226 + 38 = 264, inside the right edge at 340.
// Nothing wraps: a longer list would run out of the row.
void IconRow(Kit& kit, engine::GameObject* parent, const std::string& name, float y,
             const std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>>& icons, float size = 76.0f) {
  engine::GameObject* row = kit.Node(parent, name, {680, size}, {0, y});
  const float step = size + 12.0f;
  float x = -340.0f + size / 2;
  for (const auto& [label, sprite] : icons) {
    engine::ui::Image* image = kit.Icon(row, label, "UI/Icon/EquipmentSheet_Empty", {size, size}, {x, 0});
    // Without a sprite the image keeps the empty-slot picture, so a missing icon shows as a gap
    // with a frame instead of shifting its neighbours.
    if (sprite) image->SetSprite(sprite);
    x += step;
  }
}

// A sheet over the home page: the catalogue's icons, then the unlock conditions and
// requirement rows of the hangar as a player sees them.
void ShowSheet() {
  engine::GameObject* canvas = engine::GameObject::Find("UpCanvas");
  if (!canvas) return;
  engine::GameObject* root = engine::GameObject::Create("EquipmentSheet", canvas->transform());
  engine::RectTransform::AddTo(root);
  Kit kit(*root, "UI/EquipmentSheet");
  kit.Stretch(root, "BG")->AddComponent<engine::ui::Image>()->SetColor({0.07f, 0.09f, 0.14f, 1.0f});
  const PlaneSprite* sprites = PlaneSprite::Ins();
  if (!sprites) return;
  using VelPlugin::Localization::LocalizedUtil;
  float y = 580.0f;
  const char* kinds[] = {"Player", "Armor", "SecondWeapon", "Wingman"};
  const int types[] = {1, 2, 4, 5};
  for (int k = 0; k < 4; ++k) {
    Caption(kit, root, std::string("Caption") + kinds[k], kinds[k], {0, y});
    std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> icons;
    for (int n = 1; n <= 7; ++n) {
      // An id is the type times 1000 plus a running number: type 4 gives 4001 to 4007. The types
      // skip 3, so kinds and types must stay in step by index.
      const int id = types[k] * 1000 + n;
      icons.emplace_back(std::to_string(id), sprites->GetSpriteById(id));
    }
    IconRow(kit, root, std::string("Row") + kinds[k], y - 60, icons);
    y -= 120.0f;
  }
  Caption(kit, root, "CaptionSkills", LocalizedUtil::T("DisplayPlane_Skill"), {0, y});
  std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> skills;
  for (int id : {8001, 8002, 8003, 8004, 8006, 8007, 8008}) skills.emplace_back(std::to_string(id), sprites->GetSpriteById(id));
  IconRow(kit, root, "RowSkills", y - 60, skills);
  y -= 120.0f;
  Caption(kit, root, "CaptionQuality", "f_quality_0 .. 5 / MapIcon 0 .. 6", {0, y});
  std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> frames;
  for (int q = 0; q <= 5; ++q) frames.emplace_back("Q" + std::to_string(q), sprites->GetQuality(q));
  IconRow(kit, root, "RowQuality", y - 52, frames, 60.0f);
  std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> maps;
  for (int i = 0; i < 7; ++i) maps.emplace_back("M" + std::to_string(i), sprites->GetMapIcon(i));
  IconRow(kit, root, "RowMaps", y - 122, maps, 60.0f);
  // Quality frames and map icons share one caption, so this band takes 190 instead of 120. From
  // 580 the four kinds bring y to 100, the skills to -20 and this band to -210.
  y -= 190.0f;

  // Unlock conditions of locked pieces and the requirement rows.
  PlaneController* planes = PlaneController::Ins();
  if (!planes) return;
  float row = y;
  for (int id : {1005, 1002, 1003, 1004, 1006}) {
    const BaseInfo<PlaneData>* info = planes->PlaneInfos.Find(id);
    // An id without data is skipped before row moves, so the remaining conditions close up without
    // a hole.
    if (!info || !info->Data) continue;
    UnlockTextItem::Build(kit, root, "Unlock" + std::to_string(id), {0, row})->SetUnlockText(*info->Data);
    row -= 58.0f;
  }
  NeedItem::Build(kit, root, "NeedShort", {-200, row - 10}, true, true)->SetItem(Item(ItemType::Spar1, 10), true);
  NeedItem::Build(kit, root, "NeedHeld", {60, row - 10}, true, true)->SetItem(Item(ItemType::Spar2, 10), true);
  NeedItem::Build(kit, root, "NeedPlain", {280, row - 10})->SetItem(Item(ItemType::Coin, 2500), false);
  // Equal amounts of opposite sign show the same number, 250, with the arrow and colour telling
  // them apart.
  CombatArrow::Build(kit, root, "ArrowUp", {-200, row - 80})->SetArrow(250);
  CombatArrow::Build(kit, root, "ArrowDown", {100, row - 80})->SetArrow(-250);
}

}  // namespace

void RegisterEquipmentGalleryEntries() {
  GalleryEntry entry;
  entry.name = "EquipmentSheet";
  entry.scene = "Main";
  entry.state = Player;
  entry.show = ShowSheet;
  // The slide ends at 0.5 s and the shrinking starts at 1.3 s, so 0.7 falls in the still stretch
  // between them.
  entry.captureAfter = 0.7;  // the arrows stand in their place
  Gallery::Add(std::move(entry));
}

}  // namespace UI
