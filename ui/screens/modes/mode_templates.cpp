/*
 * Builds the mode pages and their first-visit tips in code. Each page or tip has a builder stored
 * under its template path; when run, it creates the object tree on the given root, and for a page
 * it also adds the page component, fills its refs and binds its buttons. RegisterModeTemplates has
 * to run before one of these paths is opened, as the Show functions of the daily and endless pages
 * do. The helpers at the end open a tip and close a tip or page through ModMenu, and do nothing
 * when there is no menu.
 */
#include "ui/screens/modes/mode_templates.hpp"

#include <array>
#include <string>

#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "ui/screens/explore/escape_click.hpp"
#include "ui/screens/home/simple_display.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/modes/abyss_trail_dialog.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"
#include "ui/screens/modes/endless_mode_dialog.hpp"

namespace UI {

namespace {

using engine::Vector2;
using VelPlugin::Localization::LocalizedUtil;

// The listener keeps an engine::Ref instead of the raw owner, so a click that arrives after the
// owner is gone finds null and is dropped.
template <typename T, typename F>
void Bind(engine::ui::Button* button, T* owner, F handler) {
  engine::Ref<T> self(owner);
  button->onClick().AddListener([self, handler] {
    if (T* me = self.Get()) (me->*handler)();
  });
}

// A close button at the top left that runs `handler` and answers Escape while its page is on
// top.
template <typename T, typename F>
engine::ui::Button* CloseButton(Kit& kit, engine::GameObject* parent, T* owner, F handler) {
  engine::ui::Button* button = kit.Button(parent, "BackBtn", {96, 96}, {-300, 0}, false);
  kit.Icon(button->gameObject(), "Icon", "UI/Button/BackBtn", {72, 72});
  Bind(button, owner, handler);
  button->gameObject()->AddComponent<EscapeClick>();
  return button;
}

// A button's text of one key for every copy of the button.
void ButtonText(Kit& kit, engine::ui::Button* button, const char* key, int fontSize = 30) {
  const engine::Vector2 size = engine::RectTransform::Of(button->gameObject())->sizeDelta();
  kit.Value(button->gameObject(), "Text", size, {}, fontSize)->SetText(LocalizedUtil::T(key));
}

ItemIcon* Reward(Kit& kit, engine::GameObject* parent, std::string name, Vector2 pos, float size, bool withName = false) {
  return ItemWidgets::BuildItemIcon(kit, parent, std::move(name), pos, size, withName, false, true);
}

// ---- The daily challenge ----

BossItem* BuildBossCard(Kit& kit, engine::GameObject* parent, int index, Vector2 pos) {
  // index goes into the node's name alone; which boss the card shows is decided later by SetBoss,
  // through the card's place in bossItems.
  engine::GameObject* card = kit.Node(parent, "Boss" + std::to_string(index), {640, 250}, pos);
  auto* item = card->AddComponent<BossItem>();
  // The Green sprites give the card its first look; SetItem loads those of the boss's own type.
  engine::ui::Image* bg = kit.Icon(card, "Bg", "BossImg/f_boss_bg_Green", {640, 250});
  bg->SetRaycastTarget(false);
  item->bg = bg;
  item->bossImg = kit.Icon(card, "BossImg", "BossImg/i_boss_Green", {200, 200}, {-205, 0});
  item->bossName = kit.Value(card, "BossName", {300, 50}, {30, 88}, 34, engine::ui::TextAnchor::MiddleLeft);
  engine::GameObject* stars = kit.Node(card, "Stars", {150, 40}, {240, 88});
  // The stars sit at x = -45, 0 and 45 and are added from left to right, because SetItem shows the
  // first starCount of them, 3 at most.
  for (int i = 0; i < 3; ++i)
    item->stars.emplace_back(
        kit.Icon(stars, "Star" + std::to_string(i), "UI/Icon/DailyCombat_Star", {38, 38}, {-45.0f + 45.0f * i, 0})
            ->gameObject());
  item->recCombat = kit.Value(card, "RecCombat", {400, 36}, {80, 44}, 24, engine::ui::TextAnchor::MiddleLeft);
  engine::GameObject* rewards = kit.Node(card, "Rewards", {280, 100}, {-20, -50});
  for (int i = 0; i < 3; ++i)
    item->items.emplace_back(Reward(kit, rewards, "Item" + std::to_string(i), {-92.0f + 92.0f * i, 0}, 80));
  engine::ui::Button* fight = kit.Button(card, "CombatBtn", {150, 80}, {235, -60}, false);
  ButtonText(kit, fight, "DailyCombatDialog_Fight");
  // The click goes to this card's BossItem and not to the page, so it fights the boss that this
  // card holds.
  Bind(fight, item, &BossItem::CombatClick);
  return item;
}

// The builder keeps the path as a bare pointer and runs later, so the path must outlive this call;
// kTemplate points to a string literal, which does. The Contains check makes a repeated
// registration, which comes with each Show, do nothing.
void RegisterDaily() {
  const char* path = DailyCombatDialog::kTemplate;
  if (engine::Templates::Contains(path)) return;
  engine::Templates::Register(path, [path](engine::GameObject& root) {
    Kit kit(root, path);
    auto* page = root.AddComponent<DailyCombatDialog>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {700, 1200})->gameObject();
    panel->GetComponent<engine::ui::Image>()->SetColor({0.08f, 0.1f, 0.18f, 0.96f});
    engine::GameObject* top = kit.Node(panel, "Top", {700, 110}, {0, 535});
    CloseButton(kit, top, page, &DailyCombatDialog::CloseClick);
    kit.Label(top, "Title", {400, 80}, {0, 0}, 46);
    engine::GameObject* bosses = kit.Node(panel, "Bosses", {660, 800}, {0, 110});
    // The cards land at y = 270, 2 and -266; being 250 high at a pitch of 268, they stay 18 apart.
    // SetBoss records these places as the ones to slide to, so a change of layout belongs here.
    for (int i = 0; i < 3; ++i)
      page->bossItems.emplace_back(BuildBossCard(kit, bosses, i, {0, 270.0f - 268.0f * static_cast<float>(i)}));

    engine::GameObject* bottom = kit.Node(panel, "Bottom", {700, 280}, {0, -440});
    page->surplusNumText = kit.Value(bottom, "SurplusNum", {640, 44}, {0, 100}, 30);
    kit.Label(bottom, "CombatDes", {220, 40}, {-110, 50}, 26, engine::ui::TextAnchor::MiddleRight);
    page->totalCombat = kit.Value(bottom, "TotalCombat", {220, 40}, {110, 50}, 30, engine::ui::TextAnchor::MiddleLeft);
    engine::ui::Button* reset = kit.Button(bottom, "ResetBtn", {280, 96}, {-160, -40}, false);
    kit.Label(reset->gameObject(), "Text", {220, 44}, {0, 16}, 30);
    kit.Icon(reset->gameObject(), "Diamond", "UI/Common/ruby", {34, 34}, {-24, -24});
    // The price shown comes from the same constant that RetSetNum charges, so the two cannot drift
    // apart.
    kit.Value(reset->gameObject(), "Cost", {80, 34}, {24, -24}, 24)->SetText("x" + std::to_string(DailyCombatDialog::ResetCost));
    Bind(reset, page, &DailyCombatDialog::RetSetNum);
    Bind(kit.Button(bottom, "MagazineBtn", {280, 96}, {160, -40}), page, &DailyCombatDialog::ShowMagazine);
  });
}

// ---- The abyss trial ----

constexpr std::array<TrailType, 4> kTrails = {TrailType::SecondWeaponRes, TrailType::MainPlaneRes,
                                              TrailType::WingManRes, TrailType::ArmorRes};

void RegisterAbyss() {
  const char* path = AbyssTrailDialog::kTemplate;
  if (engine::Templates::Contains(path)) return;
  engine::Templates::Register(path, [path](engine::GameObject& root) {
    Kit kit(root, path);
    root.AddComponent<engine::ui::Image>()->SetSprite(engine::Sprites::Load("UI/BG/bg_abyss"));
    auto* page = root.AddComponent<AbyssTrailDialog>();
    engine::GameObject* top = kit.Node(&root, "Top", {720, 120}, {0, 570});
    CloseButton(kit, top, page, &AbyssTrailDialog::OnCloseClick);
    kit.Label(top, "Title", {400, 80}, {0, 0}, 46);

    // The kind list.
    engine::GameObject* list = kit.Node(&root, "LevelDisplay", {720, 1000}, {0, -40});
    page->levelDisPlayObj = list;
    for (std::size_t i = 0; i < kTrails.size(); ++i) {
      // The enum's number identifies the entry: it names the node, picks the icon sprite and is
      // the click's argument. Renumbering TrailType therefore calls for matching sprite names.
      const int id = static_cast<int>(kTrails[i]);
      // The four entries sit at y = 345, 115, -115 and -345; 200 high at a pitch of 230, they
      // leave gaps of 30.
      engine::ui::Button* entry =
          kit.Button(list, "Trail" + std::to_string(id), {620, 200}, {0, 345.0f - 230.0f * static_cast<float>(i)}, false);
      kit.Icon(entry->gameObject(), "Icon", "UI/Icon/AbyssTrail_" + std::to_string(id), {150, 150}, {-210, 0});
      kit.Label(entry->gameObject(), "Name", {380, 60}, {90, 36}, 38, engine::ui::TextAnchor::MiddleLeft);
      kit.Label(entry->gameObject(), "Des", {380, 80}, {90, -40}, 24, engine::ui::TextAnchor::MiddleLeft);
      engine::Ref<AbyssTrailDialog> self(page);
      // Bind calls its handler without arguments, so this listener carries the id itself, with the
      // same null check on the page.
      entry->onClick().AddListener([self, id] {
        if (AbyssTrailDialog* me = self.Get()) me->OnTrailTypeClick(id);
      });
      page->trailItems.emplace_back(entry->gameObject());
    }

    // The boss view.
    engine::GameObject* boss = kit.Node(&root, "BossDisplay", {720, 1000}, {0, -40});
    // The page starts on the kind list. The boss view has the same place and size as the list, so
    // showing both would lay one over the other.
    boss->SetActive(false);
    page->bossDisplayObj = boss;
    page->bossNameLabel = kit.Value(boss, "BossName", {500, 70}, {0, 440}, 46);
    engine::GameObject* stage = kit.Node(boss, "Stage", {500, 420}, {0, 190});
    page->bossIcon = kit.Icon(stage, "BossIcon", "BossSprites/Boss_1", {100, 100});
    Bind(kit.Button(boss, "LeftBtn", {90, 120}, {-300, 190}, false), page, &AbyssTrailDialog::OnLeftBtnClick);
    Bind(kit.Button(boss, "RightBtn", {90, 120}, {300, 190}, false), page, &AbyssTrailDialog::OnRightBtnClick);
    engine::GameObject* stars = kit.Node(boss, "Stars", {200, 50}, {0, -40});
    for (int i = 0; i < 3; ++i)
      page->starsObj.emplace_back(
          kit.Icon(stars, "Star" + std::to_string(i), "UI/Icon/AbyssTrail_Star", {46, 46}, {-55.0f + 55.0f * i, 0})
              ->gameObject());
    kit.Label(boss, "Des", {600, 40}, {0, -90}, 26);
    engine::GameObject* rewards = kit.Node(boss, "Rewards", {480, 130}, {0, -180});
    // Icons 110 wide at a pitch of 150 leave gaps of 40, and the row reaches 205 to either side,
    // inside the 480 wide node.
    for (int i = 0; i < 3; ++i)
      page->ItemIcons.emplace_back(Reward(kit, rewards, "Item" + std::to_string(i), {-150.0f + 150.0f * i, 0}, 110));
    engine::GameObject* center = kit.Node(boss, "center", {680, 260}, {0, -370});
    kit.Label(center, "Combat", {200, 44}, {-220, 80}, 28, engine::ui::TextAnchor::MiddleRight);
    page->combatPowerLabel = kit.Value(center, "CombatPower", {150, 44}, {-40, 80}, 30, engine::ui::TextAnchor::MiddleLeft);
    kit.Label(center, "DesLabel", {230, 44}, {135, 80}, 28, engine::ui::TextAnchor::MiddleRight);
    page->remainTimesLabel = kit.Value(center, "RemainTimes", {90, 44}, {300, 80}, 30, engine::ui::TextAnchor::MiddleLeft);
    Bind(kit.Button(center, "VideoBtn", {250, 96}, {-200, -10}), page, &AbyssTrailDialog::OnAddTimeAdBtnClick);
    Bind(kit.Button(center, "PlayBtn", {250, 96}, {200, -10}), page, &AbyssTrailDialog::OnChallengeGameClick);
    Bind(kit.Button(center, "PlaneBtn", {250, 70}, {0, -100}), page, &AbyssTrailDialog::OnPlaneDetailBtnClick);
  });
}

// ---- The endless mode ----

void RegisterEndless() {
  const char* path = EndlessModeDialog::kTemplate;
  if (engine::Templates::Contains(path)) return;
  engine::Templates::Register(path, [path](engine::GameObject& root) {
    Kit kit(root, path);
    root.AddComponent<engine::ui::Image>()->SetSprite(engine::Sprites::Load("UI/BG/bg_endless"));
    auto* page = root.AddComponent<EndlessModeDialog>();
    engine::GameObject* title = kit.Node(&root, "Title", {720, 120}, {0, 570});
    CloseButton(kit, title, page, &EndlessModeDialog::OnCloseClick);
    kit.Label(title, "Text", {400, 80}, {0, 0}, 46);

    // The plane preview, firing into the scene's bullet pool as on the home page.
    engine::GameObject* display = kit.Node(&root, "Plane", {260, 260}, {0, 250});
    display->transform()->SetLocalScale({1.6f, 1.6f, 1.0f});
    // The object is inactive while its components are added and linked, so the activation at the
    // end finds weaponController already set. On an active object the preview could start before
    // it has its weapon.
    display->SetActive(false);
    auto* preview = display->AddComponent<SimpleDisplay>();
    preview->weaponController = display->AddComponent<Game::WeaponController>();
    page->plane = preview;
    display->SetActive(true);

    engine::GameObject* box = kit.Node(&root, "Display", {700, 640}, {0, -290});
    engine::ui::Image* bg = kit.Panel(box, "Bg", {680, 640});
    bg->SetColor({0.06f, 0.08f, 0.16f, 0.85f});
    bg->SetRaycastTarget(false);
    engine::GameObject* center = kit.Node(box, "center", {680, 640});
    kit.Label(center, "Floor", {200, 44}, {-200, 270}, 28, engine::ui::TextAnchor::MiddleRight);
    page->highestPassLevelLabel = kit.Value(center, "FloorValue", {120, 44}, {-30, 270}, 32, engine::ui::TextAnchor::MiddleLeft);
    kit.Label(center, "Score", {160, 44}, {100, 270}, 28, engine::ui::TextAnchor::MiddleRight);
    page->highestScoreLabel = kit.Value(center, "ScoreValue", {140, 44}, {262, 270}, 32, engine::ui::TextAnchor::MiddleLeft);
    kit.Label(center, "CombatDes", {200, 44}, {-100, 215}, 28, engine::ui::TextAnchor::MiddleRight);
    page->combatLabel = kit.Value(center, "Combat", {200, 44}, {100, 215}, 32, engine::ui::TextAnchor::MiddleLeft);
    kit.Label(center, "DesItem", {620, 40}, {0, 160}, 26);
    kit.Label(center, "DropDes", {620, 40}, {0, 110}, 26);
    engine::GameObject* items = kit.Node(center, "Rewards", {640, 150}, {0, 10});
    // The five icons sit at x = -240 to 240 in steps of 120. SetDropContent compares this count
    // with the list of ids, so a list of three ids leaves two icons hidden.
    for (int i = 0; i < 5; ++i)
      page->itemIcons.emplace_back(Reward(kit, items, "Item" + std::to_string(i), {-240.0f + 120.0f * i, 10}, 100, true));
    page->remainTimesLabel = kit.Value(center, "RemainTimes", {500, 44}, {0, -110}, 30);
    engine::ui::Button* challenge = kit.Button(center, "ChallengeBtn", {300, 100}, {0, -200});
    Bind(challenge, page, &EndlessModeDialog::OnChallengeClick);
    page->challengeBtn = challenge->gameObject();
    // The refill button has the place and size of the fight button, so one of the two must be
    // hidden at a time. It starts hidden because SetChallengeTimesState leaves both alone when no
    // attempt is left and the refill is used.
    engine::ui::Button* reset = kit.Button(center, "ResetBtn", {300, 100}, {0, -200});
    kit.Icon(reset->gameObject(), "Video", "UI/Icon/Video", {44, 36}, {-120, 0});
    Bind(reset, page, &EndlessModeDialog::OnResetBtnClick);
    reset->gameObject()->SetActive(false);
    page->resetBtn = reset->gameObject();
    Bind(kit.Button(center, "PlaneBtn", {220, 70}, {0, -285}), page, &EndlessModeDialog::OnChoosePlaneClick);
  });
}

// ---- The first-visit tips ----

// A tip over the page: with `tapToClose` a tap anywhere closes it; otherwise taps go through
// to the page below and the page closes it.
void RegisterTip(const char* path, bool tapToClose, Vector2 at) {
  if (engine::Templates::Contains(path)) return;
  engine::Templates::Register(path, [path, tapToClose, at](engine::GameObject& root) {
    Kit kit(root, path);
    auto* mask = root.AddComponent<engine::ui::Image>();
    mask->SetColor({0, 0, 0, tapToClose ? 0.55f : 0.25f});
    // The mask takes taps in the closing kind. In the other kind it merely dims the page, and less
    // strongly, with an alpha of 0.25 against 0.55.
    mask->SetRaycastTarget(tapToClose);
    if (tapToClose) {
      auto* button = root.AddComponent<engine::ui::Button>();
      button->SetTargetGraphic(mask);
      engine::Ref<engine::GameObject> self(&root);
      button->onClick().AddListener([self] {
        // The captured ref is const inside the listener, and CloseTip empties the ref it is given,
        // so it gets a copy.
        engine::Ref<engine::GameObject> tip = self;
        CloseTip(tip);
      });
      root.AddComponent<EscapeClick>();
    } else {
      // Taps go through to the page; the back key closes the page with the tip.
      engine::GameObject* back = kit.Node(&root, "Escape", {0, 0});
      // The node has no size to tap; its button is there for the back key. The page is looked up
      // at click time, so the listener holds no pointer that could go stale.
      back->AddComponent<engine::ui::Button>()->onClick().AddListener([] {
        if (AbyssTrailDialog* page = AbyssTrailDialog::Ins()) page->OnCloseClick();
      });
      back->AddComponent<EscapeClick>();
    }
    // The icon is placed relative to the text box: for at = {80, -100} it lands at {-150, -60}.
    // Raycasts are off here and on the text's panel so that neither image stops a tap meant for
    // the mask or the page below.
    kit.Icon(&root, "Icon", "UI/Icon/Guide_Pilot", {240, 280}, {at.x - 230.0f, at.y + 40.0f})->SetRaycastTarget(false);
    engine::GameObject* tip = kit.Node(&root, "Tip", {460, 150}, at);
    engine::ui::Image* bg = kit.Panel(tip, "Bg", {460, 150}, {}, "UI/Panel/Guide_Tip");
    bg->SetRaycastTarget(false);
    kit.Label(bg->gameObject(), "Text", {420, 130}, {}, 28);
  });
}

}  // namespace

void RegisterModeTemplates() {
  Kit::RegisterCommonTemplates();
  RegisterDaily();
  RegisterAbyss();
  RegisterEndless();
  RegisterTip(DailyCombatDialog::kTip, true, {80, -100});
  // This is the one tip that lets taps through, and its back key calls AbyssTrailDialog's
  // OnCloseClick. Another page could not use this kind without a close target of its own.
  RegisterTip(AbyssTrailDialog::kTip1, false, {80, -520});
  RegisterTip(AbyssTrailDialog::kTip2, true, {80, -100});
  RegisterTip(EndlessModeDialog::kTip, true, {80, -100});
}

// Opens the tip as an overlay and returns a ref to its object. The path is the sole entry asked
// for, so the group's last item is taken as the tip. An empty ref stands for no menu, no group or
// a group without items.
engine::Ref<engine::GameObject> OverlayTip(const std::string& path) {
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return {};
  VelUI::UIGroup* group = menu->Overlay({path});
  if (!group || group->items.empty()) return {};
  return engine::Ref<engine::GameObject>(group->items.back().Instance.Get());
}

// The object is read first and the caller's ref emptied next, so the ref is empty on return even
// when the tip is already gone or there is no menu. A second call with the same ref closes
// nothing.
void CloseTip(engine::Ref<engine::GameObject>& tip) {
  engine::GameObject* go = tip.Get();
  tip.Reset();
  ModMenu* menu = ModMenu::Ins();
  if (!go || !menu) return;
  if (const VelUI::UIGroup* group = menu->GroupOf(go)) menu->Close(group, true);
}

void ShowModeItem(ItemIcon* icon, const Item& item) {
  if (!icon) return;
  icon->SetItem(item);
  // An amount of 0 means that no number is to be shown, as in the endless drop preview. The text
  // is cleared after SetItem so that nothing SetItem wrote there remains.
  if (item.Amount == 0)
    if (engine::ui::Text* text = icon->amount.Get()) text->SetText("");
}

// The group is found through the page's object and not taken from the top of the stack, so the
// page's group is the one closed even while a tip lies over it. A page that belongs to no group is
// left as it is.
void CloseOwnGroup(engine::GameObject* page) {
  ModMenu* menu = ModMenu::Ins();
  if (!page || !menu) return;
  if (const VelUI::UIGroup* group = menu->GroupOf(page)) menu->Close(group, true);
}

}  // namespace UI
