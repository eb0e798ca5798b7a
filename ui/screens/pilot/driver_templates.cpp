// The templates of the pilot dialog: "UI/DriverDialog", its cells "UI/DriverItem" and
// "UI/DriverDetailItem", and the pilot display's builder.
#include <string>

#include "engine/core/rect_transform.hpp"
#include "engine/ui/rect_mask.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/pilot/driver_dialog.hpp"
#include "ui/screens/pilot/skill_detail.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace UI {

namespace {

// The sizes are tied together: PilotList derives its padding from the list size minus the cell
// size, so a cell larger than its list would give a negative padding.
constexpr engine::Vector2 kIconCell{130, 130};
constexpr engine::Vector2 kIconList{560, 150};
// Serves as both the cell size and the viewport size of the detail list, which is why one pilot
// fills it at a time.
constexpr engine::Vector2 kDetailCell{640, 760};
constexpr engine::Color kGreen{0.45f, 1.0f, 0.45f, 1.0f};

// Connects a button to a method of its owner through a Ref, so a tap after the owner is gone does
// nothing. T is deduced from the owner and from the method, and both must agree: a method
// inherited from a base class does not compile here without a cast.
template <typename T>
void Bind(engine::ui::Button* button, T* owner, void (T::*method)()) {
  engine::Ref<T> self(owner);
  button->onClick().AddListener([self, method] {
    if (T* me = self.Get()) (me->*method)();
  });
}

// A cell root of a fixed size, centred.
void CellRoot(engine::GameObject& root, engine::Vector2 size) {
  engine::RectTransform* rect = engine::RectTransform::Of(&root);
  // With both anchors on one point the size delta is the size itself; with stretched anchors it
  // would be added to the parent's size.
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetSizeDelta(size);
}

// A row of five stars.
Stars* StarRow(Kit& kit, engine::GameObject* parent, engine::Vector2 pos, float size) {
  // The stars stand 1.1 sizes apart around the middle one. For size 36 their centres are at -79.2,
  // -39.6, 0, 39.6 and 79.2, within a row 198 wide.
  engine::GameObject* row = kit.Node(parent, "Stars", {size * 5.5f, size}, pos);
  for (int i = 0; i < 5; ++i)
    kit.Icon(row, "Star" + std::to_string(i), "UI/Icon/Driver_Star", {size, size},
             {(static_cast<float>(i) - 2.0f) * size * 1.1f, 0});
  return row->AddComponent<Stars>();
}

// A horizontal snapping list of pilots.
DriverScroller* PilotList(Kit& kit, engine::GameObject* parent, const char* name, engine::Vector2 size,
                          engine::Vector2 pos, const char* cell, engine::Vector2 cellSize, float spacing, bool detail) {
  engine::GameObject* go = kit.Node(parent, name, size, pos);
  go->AddComponent<engine::ui::RectMask2D>();  // neighbours past the edges stay hidden
  // DriverScroller::Awake fetches the snapper with GetComponent, so it goes on the object before
  // the scroller does.
  go->AddComponent<engine::ScrollSnapper>();
  auto* list = go->AddComponent<DriverScroller>();
  // Tells SwitchDriver which list is reporting, and so which one has to follow. With the wrong
  // value a list would be told to scroll to its own row while the other stayed behind.
  list->isDetail = detail;
  // For the icon list the padding at either end is (560 - 130) / 2 = 215 and the cross padding
  // (150 - 130) / 2 = 10. For the detail list, whose cell equals its viewport, all of them are 0.
  engine::RecyclingGridParams& p = list->parameters();
  p.axis = engine::ScrollAxis::Horizontal;
  p.cellTemplatePath = cell;
  p.spacing = {spacing, 0};
  // Every cell, the first and the last too, can stand in the middle.
  p.paddingStart = p.paddingEnd = (size.x - cellSize.x) / 2.0f;
  p.paddingCross = (size.y - cellSize.y) / 2.0f;
  return list;
}

// Has no check of its own against a second registration; RegisterTemplates gets here only while
// the dialog's template is absent.
void RegisterCells() {
  engine::Templates::Register(DriverItem::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, DriverItem::kTemplate);
    CellRoot(root, kIconCell);
    auto* cell = root.AddComponent<DriverItem>();
    kit.Panel(&root, "Bg", kIconCell)->SetColor({0.16f, 0.2f, 0.32f, 1.0f});
    // The picture is a stand-by until UpdateCell sets the pilot's own, which also replaces the 110
    // by 110 size with the sprite's native one.
    cell->icon = kit.Icon(&root, "Icon", "DriverSprite/Driver_0", {110, 110});
    engine::GameObject* lock = kit.Icon(&root, "Lock", "UI/Icon/Driver_Lock", {44, 44}, {40, -40})->gameObject();
    cell->lockObj = lock;
  });

  engine::Templates::Register(DriverDetailItem::kTemplate, [](engine::GameObject& root) {
    // The kit gets kKeyName while the template is registered under kTemplate, so the path used by
    // the list and the names used for text keys can differ.
    Kit kit(root, DriverDetailItem::kKeyName);
    CellRoot(root, kDetailCell);
    auto* cell = root.AddComponent<DriverDetailItem>();

    // The unlocked face.
    engine::GameObject* unlock = kit.Stretch(&root, "Unlock");
    // Everything of this face hangs under one node, so Refresh switches the whole face with a
    // single SetActive.
    cell->unlockObj = unlock;
    kit.Panel(unlock, "Bg", {620, 740})->SetColor({0.1f, 0.13f, 0.22f, 0.95f});
    kit.Panel(unlock, "IconBg", {230, 230}, {-170, 230})->SetColor({0.2f, 0.26f, 0.42f, 1.0f});
    cell->icon = kit.Icon(unlock, "Icon", "DriverSprite/Driver_Big_0", {210, 210}, {-170, 230});
    cell->nameText = kit.Value(unlock, "Name", {300, 56}, {140, 300}, 40, engine::ui::TextAnchor::MiddleLeft);
    cell->levelText = kit.Value(unlock, "Level", {300, 44}, {140, 240}, 32, engine::ui::TextAnchor::MiddleLeft);
    cell->stars = StarRow(kit, unlock, {110, 180}, 36);

    engine::GameObject* values = kit.Node(unlock, "Values", {600, 300}, {0, -5});
    kit.Panel(values, "Bg", {600, 300})->SetColor({0.06f, 0.08f, 0.14f, 1.0f});
    engine::GameObject* title = kit.Node(values, "Title", {600, 44}, {0, 124});
    kit.Label(title, "LeftLabel", {290, 44}, {-130, 0}, 28);
    kit.Label(title, "RightLabel", {200, 44}, {200, 0}, 28);
    for (int i = 0; i < 6; ++i) {
      // Rows are 40 apart: 82, 42, 2, -38, -78 and -118. The first one's top edge, 102, meets the
      // bottom of the title at 124 - 22, and the last one ends at -138, inside the panel's -150.
      const float y = 82.0f - 40.0f * static_cast<float>(i);
      // The order of adding matters: SetValuesText fills the texts by index, so entry 0 is the top
      // row in both vectors.
      cell->valueTexts.emplace_back(kit.Value(values, "Value" + std::to_string(i + 1), {360, 40}, {-105, y}, 25,
                                              engine::ui::TextAnchor::MiddleLeft));
      engine::ui::Text* next = kit.Value(values, "NextValue" + std::to_string(i + 1), {170, 40}, {200, y}, 25,
                                         engine::ui::TextAnchor::MiddleLeft);
      next->SetColor(kGreen);
      cell->nextValueTexts.emplace_back(next);
    }

    engine::GameObject* skill = kit.Node(unlock, "Skill", {600, 210}, {0, -270});
    kit.Panel(skill, "Bg", {600, 210})->SetColor({0.06f, 0.08f, 0.14f, 1.0f});
    engine::ui::Button* skillBtn = kit.Button(skill, "SkillBtn", {130, 130}, {-225, 20}, false);
    Bind(skillBtn, cell, &DriverDetailItem::ShowSkillDetail);
    cell->skillIcon = kit.Icon(skillBtn->gameObject(), "SkillIcon", "UI/Icon/skill", {116, 116});
    cell->skillNameText = kit.Value(skill, "SkillName", {420, 48}, {60, 72}, 32, engine::ui::TextAnchor::MiddleLeft);
    // The cost, the chance and the button share this parent, so they vanish together at the top
    // skill level. MaxText hangs outside it because it is shown in exactly the opposite case.
    engine::GameObject* upgrade = kit.Stretch(skill, "Upgrade");
    cell->skillUpgradeObj = upgrade;
    engine::GameObject* costText = kit.Node(upgrade, "CostText", {240, 90}, {-30, -5});
    kit.Label(costText, "Label", {110, 40}, {-65, 0}, 26, engine::ui::TextAnchor::MiddleLeft);
    cell->skillUpItem = ItemWidgets::BuildItemIcon(kit, costText, "Item", {40, 0}, 84, false, true);
    cell->upProbText = kit.Value(upgrade, "UpProb", {300, 36}, {-30, -78}, 24, engine::ui::TextAnchor::MiddleLeft);
    Bind(kit.Button(upgrade, "UpgradeBtn", {190, 84}, {195, -30}), cell, &DriverDetailItem::SkillUpgrade);
    engine::ui::Text* maxText = kit.Label(skill, "MaxText", {400, 60}, {60, -30}, 30);
    maxText->SetColor({1.0f, 0.85f, 0.3f, 1.0f});
    cell->skillMaxLevelObj = maxText->gameObject();

    // The locked face.
    engine::GameObject* lock = kit.Stretch(&root, "Lock");
    cell->lockObj = lock;
    kit.Panel(lock, "Bg", {620, 740})->SetColor({0.08f, 0.09f, 0.13f, 0.95f});
    cell->iconLock = kit.Icon(lock, "IconLock", "DriverSprite/Driver_0", {260, 260}, {0, 190});
    // Refresh changes the sprite and never the colour, so this dark tint stays for each pilot. The
    // icon list greys its pictures with a material instead.
    cell->iconLock.Get()->SetColor({0.45f, 0.45f, 0.5f, 1.0f});
    kit.Icon(lock, "LockMark", "UI/Icon/Driver_Lock", {80, 80}, {110, 90});
    cell->nameTextLock = kit.Value(lock, "NameLock", {500, 56}, {0, 20}, 40);
    engine::GameObject* lockSkill = kit.Node(lock, "Skill", {600, 260}, {0, -220});
    kit.Panel(lockSkill, "Bg", {600, 260})->SetColor({0.05f, 0.06f, 0.1f, 1.0f});
    cell->skillIconLock = kit.Icon(lockSkill, "SkillIconLock", "UI/Icon/skill", {120, 120}, {-225, 50});
    cell->skillNameLock =
        kit.Value(lockSkill, "SkillNameLock", {400, 48}, {60, 80}, 32, engine::ui::TextAnchor::MiddleLeft);
    cell->skillDescLock =
        kit.Value(lockSkill, "SkillDescLock", {560, 120}, {0, -60}, 26, engine::ui::TextAnchor::UpperLeft);
    // A new cell starts on the unlocked face; Refresh then sets both faces, so they are not left
    // showing together once a pilot is bound.
    lock->SetActive(false);
  });
}

}  // namespace

void DriverDialog::RegisterTemplates() {
  // The two skill popups are registered ahead of the check below, so they are asked for on each
  // call, even when the dialog's template already exists.
  SkillDetail::RegisterTemplate();
  SkillUpgradeResult::RegisterTemplate();
  if (engine::Templates::Contains(kTemplate)) return;
  // The shared templates and the cells are registered before the dialog's, whose lists name the
  // cells by path.
  Kit::RegisterCommonTemplates();
  RegisterCells();

  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<DriverDialog>();
    engine::GameObject* bg = kit.Panel(&root, "Bg", {690, 1200}, {0, -10})->gameObject();
    kit.Label(bg, "Title", {400, 70}, {0, 550}, 46);
    engine::ui::Button* close = kit.Button(bg, "CloseBtn", {80, 80}, {290, 550}, false);
    // Closing has no handler in DriverDialog; the component on the button takes care of it.
    close->gameObject()->AddComponent<MenuBackBtn>();
    kit.Icon(close->gameObject(), "Icon", "UI/Icon/Common_Close", {48, 48});

    // The icon list with its steps, and the detail list.
    kit.Panel(&root, "ScrollerBg", {kIconList.x + 10, kIconList.y + 10}, {0, 430})->SetColor({0.05f, 0.07f, 0.12f, 1.0f});
    // With a spacing of 14 the icons stand 144 apart, so the 560 wide viewport shows the centred
    // pilot and neighbours on both sides.
    dialog->scroller = PilotList(kit, &root, "Scroller", kIconList, {0, 430}, DriverItem::kTemplate, kIconCell, 14, false);
    // The step buttons stand just outside the list: this one reaches from -340 to -284, and the
    // list begins at -280.
    engine::ui::Button* previous = kit.Button(&root, "PreviousBtn", {56, 110}, {-312, 430}, false);
    Bind(previous, dialog, &DriverDialog::PreviousClick);
    kit.Icon(previous->gameObject(), "Arrow", "UI/Icon/Arrow_Left", {36, 60});
    engine::ui::Button* next = kit.Button(&root, "NextBtn", {56, 110}, {312, 430}, false);
    Bind(next, dialog, &DriverDialog::NextClick);
    kit.Icon(next->gameObject(), "Arrow", "UI/Icon/Arrow_Right", {36, 60});
    dialog->detailScroller = PilotList(kit, &root, "DetailScroller", kDetailCell, {0, -30},
                                       DriverDetailItem::kTemplate, kDetailCell, 0, true);

    // The buttons.
    engine::GameObject* btns = kit.Node(&root, "Btns", {680, 170}, {0, -500});
    Bind(kit.Button(btns, "MagazineBtn", {200, 90}, {-230, -20}), dialog, &DriverDialog::MagazineClick);
    // Shares its place at {230, -20} with the advance button, the upgrade button and the top-level
    // text, so SetBtn has to show the right one for the pilot's state.
    engine::ui::Button* unlock = kit.Button(btns, "UnlockBtn", {200, 90}, {230, -20});
    Bind(unlock, dialog, &DriverDialog::Unlock);
    dialog->unlockBtn = unlock->gameObject();
    // The price is a child of the button and disappears with it, so SetBtn needs no separate
    // switch for it. The same goes for the prices of advance and upgrade.
    dialog->unlockCost = ItemWidgets::BuildItemBtn(kit, unlock->gameObject(), "Cost", {10, 70});
    engine::GameObject* layout = kit.Node(btns, "Layout", {680, 170});
    engine::ui::Button* use = kit.Button(layout, "UseBtn", {200, 90}, {0, -20});
    Bind(use, dialog, &DriverDialog::UseClick);
    dialog->useBtn = use->gameObject();
    engine::ui::Button* advance = kit.Button(layout, "AdvanceBtn", {200, 90}, {230, -20});
    Bind(advance, dialog, &DriverDialog::AdvanceClick);
    dialog->advanceBtn = advance->gameObject();
    dialog->advanceCost = ItemWidgets::BuildItemBtn(kit, advance->gameObject(), "Cost", {10, 70});
    engine::ui::Button* upgrade = kit.Button(layout, "UpgradeBtn", {200, 90}, {230, -20});
    Bind(upgrade, dialog, &DriverDialog::UpgradeClick);
    dialog->upgradeBtn = upgrade->gameObject();
    // Coins have a fixed icon and a plain text, unlike the item prices of unlock and advance, so
    // SetBtn writes just the amount here.
    engine::GameObject* coins = kit.Node(upgrade->gameObject(), "Cost", {200, 60}, {10, 70});
    kit.Icon(coins, "Icon", "Atlas/ItemIcon/3001", {50, 50}, {-70, 0});
    dialog->upgradeCost = kit.Value(coins, "Amount", {140, 56}, {30, 0}, 28, engine::ui::TextAnchor::MiddleLeft);
    engine::ui::Text* max = kit.Label(layout, "MaxLevelText", {220, 80}, {230, -20}, 34);
    max->SetColor({1.0f, 0.85f, 0.3f, 1.0f});
    dialog->maxLevelText = max->gameObject();
  });
}

// The fields filled here are what Start draws into, so they have to be set before it runs; a field
// still empty then would be skipped and not drawn later.
DriverInfoDisPlay* DriverInfoDisPlay::Build(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos) {
  engine::ui::Button* button = kit.Button(parent, std::move(name), {300, 120}, pos, false);
  engine::GameObject* go = button->gameObject();
  auto* display = go->AddComponent<DriverInfoDisPlay>();
  Bind(button, display, &DriverInfoDisPlay::OnClick);
  display->driverIcon = kit.Icon(go, "Icon", "DriverSprite/Driver_Big_0", {100, 100}, {-92, 0});
  display->nameLabel = kit.Value(go, "Name", {180, 40}, {56, 34}, 28, engine::ui::TextAnchor::MiddleLeft);
  display->levelLabel = kit.Value(go, "Level", {180, 34}, {56, 0}, 24, engine::ui::TextAnchor::MiddleLeft);
  // With size 24 the row is 132 wide and spans -20 to 112, clear of the picture, whose right edge
  // is at -42.
  display->driverStars = StarRow(kit, go, {46, -36}, 24);
  return display;
}

}  // namespace UI
