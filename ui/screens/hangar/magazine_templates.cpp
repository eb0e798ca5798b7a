// The hangar's templates: the page "UI/MagazineDialog", its four cells and the upgrade effect.
#include <string>

#include "engine/render/particle_system.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "framework/util/components.hpp"
#include "ui/screens/equipment/display_plane.hpp"
#include "ui/screens/equipment/equipment_widgets.hpp"
#include "ui/screens/explore/escape_click.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace UI {

namespace {

using engine::Vector2;

// The bar layouts below build on this size: the list strip is kCell + 20 high, and the cell's own
// rim, frame and star row are measured from it.
constexpr float kCell = 150.0f;
constexpr float kCellGap = 16.0f;
// The star row is centred on index 2, so five stars sit at x -48, -24, 0, 24 and 48. Another count
// needs the offset in RegisterCell changed too, or the row hangs to one side.
constexpr int kStars = 5;

// Builds the one layout the four kinds share; only the component type put on the root differs. A
// path already registered is left alone, so a repeated call changes nothing. The builder keeps the
// bare `path` pointer, so callers must pass a string that outlives the registration, as the page's
// constants do.
template <class Cell>
void RegisterCell(const char* path) {
  if (engine::Templates::Contains(path)) return;
  engine::Templates::Register(path, [path](engine::GameObject& root) {
    Kit kit(root, path);
    engine::RectTransform* rect = engine::RectTransform::Of(&root);
    // Both anchors on one point make the size delta the cell's real size, whatever the size of its
    // parent.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({kCell, kCell});
    auto* cell = root.AddComponent<Cell>();
    // The shown-now mark: a bright rim around the cell.
    auto* now = kit.Node(&root, "Current", {kCell, kCell})->AddComponent<engine::ui::Image>();
    now->SetRaycastTarget(false);
    now->SetColor({1.0f, 0.9f, 0.25f, 1.0f});
    cell->current = now->gameObject();
    // At 138 of the cell's 150 units this leaves 6 units of the rim showing on each side. It must
    // come after the rim among the children, or the rim would cover it.
    kit.Panel(&root, "Bg", {kCell - 12, kCell - 12}, {}, "UI/Panel/MagazineItem_Bg");  // takes the cell's taps
    engine::ui::Image* frame = kit.Icon(&root, "Quality", "UI/Icon/MagazineItem_Quality", {kCell - 16, kCell - 16});
    cell->quality = frame;
    cell->image = kit.Icon(&root, "Image", "UI/Icon/MagazineItem_Plane", {100, 100}, {0, 8});
    cell->useObj = kit.Icon(&root, "Use", "UI/Icon/MagazineItem_Using", {44, 44}, {48, 48})->gameObject();
    engine::GameObject* stars = kit.Node(&root, "Stars", {kCell, 24}, {0, -56});
    for (int i = 0; i < kStars; ++i) {
      engine::ui::Image* star =
          kit.Icon(stars, "Star" + std::to_string(i), "UI/Icon/MagazineItem_Star", {22, 22}, {(i - 2) * 24.0f, 0});
      // The stars are pushed from left to right, and SetStars shows those with i < num, so a piece
      // with 3 stars fills the row from the left.
      cell->stars.emplace_back(star->gameObject());
    }
  });
}

// A horizontal snapping list of one tab over `parent`.
MagazineScroller* BuildList(Kit& kit, engine::GameObject* parent, std::string name, const char* cellPath) {
  // All lists stretch over the same parent and so lie on top of each other; the tab's showObjs
  // decide which one is seen.
  engine::GameObject* go = kit.Stretch(parent, std::move(name));
  // The list takes drags over its whole strip, between cells too.
  go->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0});
  auto* list = go->AddComponent<MagazineScroller>();
  engine::RecyclingGridParams& p = list->parameters();
  p.axis = engine::ScrollAxis::Horizontal;
  p.cellTemplatePath = cellPath;
  p.cellSize = {kCell, kCell};
  p.spacing = {kCellGap, 0};
  // The first and the last cell can come to the centre.
  p.paddingStart = (Kit::kWidth - kCell) * 0.5f;
  // Half of the width that one cell leaves free: a cell starting at (kWidth - 150) / 2 has its
  // middle at kWidth / 2. Both paddings follow kCell, so a new cell size keeps the end cells
  // centrable.
  p.paddingEnd = (Kit::kWidth - kCell) * 0.5f;
  // Matches the strip's height of kCell + 20: 10 above, 150 of cell, 10 below.
  p.paddingCross = 10.0f;
  go->AddComponent<engine::ScrollSnapper>();
  return list;
}

// Connects a button to a page method without arguments. The listener holds a Ref instead of the
// raw pointer and looks the page up at each click, so a click after the page is gone does nothing.
template <class Method>
void Bind(engine::ui::Button* button, MagazineDialog* page, Method method) {
  engine::Ref<MagazineDialog> self(page);
  button->onClick().AddListener([self, method] {
    if (MagazineDialog* me = self.Get()) (me->*method)();
  });
}

// A single burst: with no looping and a rate of 0, the 40 sparks at time 0 are the whole effect.
void RegisterEffect() {
  if (engine::Templates::Contains(MagazineDialog::kUpgradeEffect)) return;
  engine::Templates::Register(MagazineDialog::kUpgradeEffect, [](engine::GameObject& root) {
    auto* sparks = root.AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::Settings& s = sparks->settings();
    s.duration = 1.0f;
    s.loop = false;
    s.startLifetime = 0.8f;
    s.startSpeed = 2.5f;
    s.startSpeedRandom = 1.0f;
    s.startSize = 0.25f;
    s.startSizeRandom = 0.1f;
    s.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    s.rateOverTime = 0.0f;
    s.bursts = {{0.0f, 40}};
    s.shapeRadius = 0.6f;
    s.spreadAngle = 60.0f;
    sparks->SetSprite(engine::Sprites::Load("Effect/UpgradeEffect_Spark"));
    // The sparks start at time 0 with a lifetime of 0.8 s, so the 2 s delay leaves them time to
    // fade out first.
    auto* end = root.AddComponent<TevraUtility::AutoDestroy>();
    end->delay = 2.0f;
  });
}

// What differs between the tabs: the kind, the node names of its button and list, and the template
// its list draws cells from.
struct TabLayout {
  ModuleType type;
  const char* button;
  const char* list;
  const char* cell;
};

// The order is the tabs' order from left to right, and BuildPage uses the same index for its
// names, levels and scrollers arrays. Moving or adding a row means changing those arrays and the
// loop's count as well.
constexpr TabLayout kTabs[] = {
    {ModuleType::Player, "PlaneTab", "PlaneList", MagazineDialog::kPlaneItem},
    {ModuleType::Armor, "ArmorTab", "ArmorList", MagazineDialog::kArmorItem},
    {ModuleType::SecondWeapon, "SecondWeaponTab", "SecondWeaponList", MagazineDialog::kSecondWeaponItem},
    {ModuleType::Wingman, "WingmanTab", "WingmanList", MagazineDialog::kWingmanItem},
};

// Builds the node tree from top to bottom and fills the page's template fields on the way, so a
// field not assigned here stays empty in each instance.
void BuildPage(engine::GameObject& root) {
  const char* path = MagazineDialog::kTemplate;
  Kit kit(root, path);
  auto* page = root.AddComponent<MagazineDialog>();
  auto* back = root.AddComponent<engine::ui::Image>();
  back->SetSprite(engine::Sprites::Load("UI/Bg/MagazineDialog_Bg"));

  // Top: back button, title, total combat.
  engine::GameObject* top = kit.Node(&root, "Top", {720, 120}, {0, 580});
  engine::ui::Button* backBtn = kit.Button(top, "BackBtn", {96, 96}, {-300, 0}, false);
  backBtn->GetComponent<engine::ui::Image>()->SetSprite(engine::Sprites::Load("UI/Button/BackBtn"));
  Bind(backBtn, page, &MagazineDialog::BackClick);
  backBtn->gameObject()->AddComponent<EscapeClick>();
  kit.Label(&root, "Title", {300, 70}, {0, 590}, 44);

  engine::GameObject* combat = kit.Node(&root, "TotalCombat", {520, 70}, {0, 500});
  kit.Panel(combat, "Bg", {520, 70})->SetRaycastTarget(false);
  kit.Label(combat, "Title", {220, 60}, {-120, 0}, 30, engine::ui::TextAnchor::MiddleRight);
  engine::ui::Text* total = kit.Value(combat, "Num", {180, 60}, {100, 0}, 36, engine::ui::TextAnchor::MiddleLeft);
  total->SetColor({1.0f, 0.9f, 0.35f, 1.0f});
  total->SetText("0");
  page->totalCombat = total;
  page->combatArrow = CombatArrow::Build(kit, combat, "CombatArrow", {225, 0});

  // Tabs: the kind, the shown piece's name and level.
  engine::GameObject* tabs = kit.Node(&root, "Tabs", {720, 110}, {0, 415});
  engine::GameObject* lists = kit.Node(&root, "Lists", {Kit::kWidth, kCell + 20}, {0, -318});
  kit.Panel(lists, "Bg", {Kit::kWidth, kCell + 20})->SetRaycastTarget(false);
  // Pointers to the page's own fields, so the loop can assign them by tab index; entry i must
  // belong to the kind in kTabs[i].
  engine::Ref<engine::ui::Text>* names[] = {&page->planeName, &page->armorName, &page->secondWeaponName,
                                            &page->wingmanName};
  engine::Ref<engine::ui::Text>* levels[] = {&page->planeLv, &page->armorLv, &page->secondWeaponLv, &page->wingmanLv};
  engine::Ref<MagazineScroller>* scrollers[] = {&page->planeScroller, &page->armorScroller,
                                                &page->secondWeaponScroller, &page->wingmanScroller};
  engine::Ref<MagazineDialog> self(page);
  for (int i = 0; i < 4; ++i) {
    const TabLayout& layout = kTabs[i];
    // The tabs land at x -270, -90, 90 and 270; being 172 wide at a step of 180, they have 8 units
    // between them.
    engine::ui::Button* tab = kit.Button(tabs, layout.button, {172, 104}, {-270.0f + 180.0f * i, 0}, false);
    engine::ui::Image* select = kit.Panel(tab->gameObject(), "Select", {172, 104}, {}, "UI/Panel/MagazineDialog_TabSelect");
    // The highlight covers the whole tab, so it must let taps through to the button beneath it.
    select->SetRaycastTarget(false);
    select->SetColor({1.0f, 0.8f, 0.25f, 1.0f});
    kit.Label(tab->gameObject(), "Text", {160, 30}, {0, 32}, 24);
    engine::ui::Text* name = kit.Value(tab->gameObject(), "Name", {168, 34}, {0, -2}, 20);
    *names[i] = name;
    *levels[i] = kit.Value(tab->gameObject(), "Lv", {164, 30}, {0, -34}, 22);
    const ModuleType type = layout.type;
    // Bind takes only methods without arguments, so the tab's listener is written out here with
    // the kind captured by value.
    tab->onClick().AddListener([self, type] {
      if (MagazineDialog* me = self.Get()) me->MagazineItemClick(type);
    });
    MagazineScroller* list = BuildList(kit, lists, layout.list, layout.cell);
    // Each list swings in as its tab comes up.
    list->gameObject()->AddComponent<MagazineTween>();
    *scrollers[i] = list;
    MagazineItem item;
    item.type = type;
    // The name label is in the list but the level label is not: the name shows on the current tab
    // alone, while the levels stay visible on all four. hideObjs stays empty.
    item.showObjs = {select->gameObject(), name->gameObject(), list->gameObject()};
    page->magazineItems.push_back(std::move(item));
    // The page opens on the plane tab.
    const bool current = type == ModuleType::Player;
    // This start has to agree with the page's _nowModule, which begins as Player.
    for (const auto& obj : page->magazineItems.back().showObjs) obj->SetActive(current);
  }

  // The preview and its stat panel, with its panel's swing.
  page->displayPlane = DisplayPlane::Build(kit, &root, {0.0f, 190.0f}, {0.0f, -95.0f});

  engine::ui::Button* more = kit.Button(&root, "MoreBtn", {140, 76}, {280, 320});
  Bind(more, page, &MagazineDialog::ZanWeiKaiF);
  more->gameObject()->AddComponent<ButtonTween>()->duration = 0.3f;

  // Bottom: the action buttons with their requirements.
  engine::GameObject* btns = kit.Node(&root, "Btns", {720, 220}, {0, -512});
  engine::ui::Button* use = kit.Button(btns, "UseBtn", {220, 90}, {-180, -50});
  Bind(use, page, &MagazineDialog::UseClick);
  page->useBtn = use->gameObject();

  // The Upgrade, Advance and Unlock groups occupy the same place at x 170, so no two of them
  // should be active together. The template starts with Upgrade shown and the other two hidden.
  engine::GameObject* upgrade = kit.Node(btns, "Upgrade", {360, 220}, {170, 0});
  Bind(kit.Button(upgrade, "UpgradeBtn", {240, 90}, {0, -50}), page, &MagazineDialog::UpgradeClick);
  page->upgradeItem = NeedItem::Build(kit, upgrade, "Cost", {-90, 50});
  page->upgradeItem2 = NeedItem::Build(kit, upgrade, "Need", {90, 50});
  // The field holds the whole group, not just the button, so switching it off also hides the two
  // requirement rows. advanceBtn and unlockBtn work the same way.
  page->upgradeBtn = upgrade;

  engine::GameObject* advance = kit.Node(btns, "Advance", {360, 220}, {170, 0});
  Bind(kit.Button(advance, "AdvanceBtn", {240, 90}, {0, -50}), page, &MagazineDialog::AdvanceClick);
  page->advanceItem = NeedItem::Build(kit, advance, "Cost", {-90, 50});
  page->advanceItem2 = NeedItem::Build(kit, advance, "Need", {90, 50});
  page->advanceBtn = advance;
  advance->SetActive(false);

  engine::GameObject* unlock = kit.Node(btns, "Unlock", {360, 220}, {170, 0});
  Bind(kit.Button(unlock, "UnlockBtn", {240, 90}, {0, -50}), page, &MagazineDialog::UnlockClick);
  page->unlockTextItem = UnlockTextItem::Build(kit, unlock, "Condition", {0, 50});
  page->unlockBtn = unlock;
  unlock->SetActive(false);

  // Stands exactly where the three groups have their button, at (170, -50), and so starts hidden
  // like the groups that are not in use.
  engine::ui::Text* max = kit.Label(btns, "MaxText", {240, 80}, {170, -50}, 36);
  max->SetColor({1.0f, 0.85f, 0.3f, 1.0f});
  page->maxText = max->gameObject();
  max->gameObject()->SetActive(false);
}

}  // namespace

// Registers the page last, so its cells and the effect are already known by path when it can first
// be created. Each step checks for its own path, which is what makes a second call harmless.
void MagazineDialog::RegisterTemplates() {
  RegisterItemTemplates();  // the missing-item dialog
  RegisterEffect();
  RegisterCell<PlaneItem>(kPlaneItem);
  RegisterCell<ArmorItem>(kArmorItem);
  RegisterCell<SecondWeaponItem>(kSecondWeaponItem);
  RegisterCell<WingmanItem>(kWingmanItem);
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, BuildPage);
}

}  // namespace UI
