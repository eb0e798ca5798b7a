/*
 * Builds the level map page, its chapter maps and the guide overlays in code, as builders
 * registered under template paths. A builder creates the objects, adds the behaviours and fills
 * their Refs, and Bind leads button clicks to a behaviour's methods. RegisterExploreTemplates is
 * the common entry and has to run before one of these paths is opened. ClickGuide also works at
 * run time, following a home page button each frame.
 */
#include "ui/screens/explore/explore_templates.hpp"

#include <array>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/screens/explore/chapter_dialog.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/explore/escape_click.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace UI {

namespace {

using engine::Vector2;

// The listener keeps a Ref instead of the bare owner, so a click that arrives after the owner is
// destroyed does nothing.
template <typename T, typename F>
void Bind(engine::ui::Button* button, T* owner, F handler) {
  engine::Ref<T> self(owner);
  button->onClick().AddListener([self, handler] {
    if (T* me = self.Get()) (me->*handler)();
  });
}

engine::GameObject* Hidden(engine::GameObject* go) {
  go->SetActive(false);
  return go;
}

// The ten node places of each chapter map, lowest first: a path up the map.
constexpr std::array<std::array<Vector2, 10>, 5> kPaths = {{
    {{{-240, -250}, {-80, -270}, {80, -250}, {240, -200}, {200, -50}, {20, -20}, {-180, 10}, {-220, 160}, {-40, 220}, {180, 250}}},
    {{{240, -250}, {80, -270}, {-80, -250}, {-240, -200}, {-200, -50}, {-20, -20}, {180, 10}, {220, 160}, {40, 220}, {-180, 250}}},
    {{{0, -270}, {-180, -220}, {-250, -80}, {-110, 0}, {60, -60}, {230, -10}, {240, 140}, {80, 180}, {-100, 200}, {-250, 250}}},
    {{{-250, -240}, {-250, -80}, {-100, -140}, {40, -240}, {200, -220}, {240, -60}, {100, 30}, {-60, 80}, {-120, 230}, {80, 260}}},
    {{{250, -240}, {250, -80}, {100, -140}, {-40, -240}, {-200, -220}, {-240, -60}, {-100, 30}, {60, 80}, {120, 230}, {-80, 260}}},
}};

void BuildNode(Kit& kit, engine::GameObject* parent, int index, Vector2 at, const Vector2* next) {
  // Places from kPaths are squeezed to 0.9 of their height and raised by 10, so y -250 lands at
  // -215 and 250 at 235.
  engine::GameObject* go = kit.Node(parent, "Node" + std::to_string(index), {110, 110}, {at.x, at.y * 0.9f + 10.0f});
  auto* hit = go->AddComponent<engine::ui::Image>();
  // Fully transparent: it exists to give the button a 110 x 110 tap area whichever of the node's
  // pictures is showing.
  hit->SetColor({1, 1, 1, 0});
  auto* node = go->AddComponent<MapNode>();
  auto* button = go->AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(hit);
  Bind(button, node, &MapNode::OnClick);

  if (next) {
    engine::GameObject* arrows = kit.Node(go, "Arrows", {10, 10}, {});
    // Puts the arrows beneath the node's own rings and pictures.
    arrows->transform()->SetAsFirstSibling();
    // Takes the same 0.9 as the node positions, or the arrows would miss the next node; the raise
    // by 10 cancels out in the difference.
    const Vector2 d{next->x - at.x, (next->y - at.y) * 0.9f};
    // 57.29578 turns radians into degrees. On the first map, node 0 to node 1 gives d = (160, -18)
    // and an angle of about -6.4.
    const float angle = std::atan2(d.y, d.x) * 57.29578f;
    for (int i = 0; i < 3; ++i) {
      // The arrows sit at 0.3, 0.5 and 0.7 of the way, which leaves both nodes clear: for d.x =
      // 160 that is x 48, 80 and 112.
      const float f = 0.3f + 0.2f * static_cast<float>(i);
      engine::ui::Image* arrow =
          kit.Icon(arrows, "Arrow" + std::to_string(i), "UI/Icon/MapNode_Arrow", {28, 28}, {d.x * f, d.y * f});
      arrow->transform()->SetLocalRotation(engine::Quaternion::Euler({0, 0, angle}));
    }
    node->arrows = arrows;
  }
  auto ring = [&](const char* name, const char* sprite, float size) {
    // Rings start hidden; MapNode::SetNode and the selection methods decide which one shows.
    return Hidden(kit.Icon(go, name, sprite, {size, size})->gameObject());
  };
  node->normalCircle = ring("NormalCircle", "UI/Icon/MapNode_NormalCircle", 108);
  node->normalBossCircle = ring("NormalBossCircle", "UI/Icon/MapNode_BossCircle", 124);
  node->currentCircle = ring("CurrentCircle", "UI/Icon/MapNode_CurrentCircle", 116);
  node->bossCircle = ring("BossCircle", "UI/Icon/MapNode_BossCurrentCircle", 130);

  engine::GameObject* normal = kit.Icon(go, "Normal", "UI/Icon/MapNode_Passed", {84, 84})->gameObject();
  node->bossNormalBg = Hidden(kit.Icon(normal, "BossNormalBg", "UI/Icon/MapNode_BossBg", {100, 100})->gameObject());
  // First among the children of the passed picture, so that it lies behind the number and the
  // stars.
  node->bossNormalBg.Get()->transform()->SetAsFirstSibling();
  engine::ui::Text* normalText = kit.Value(normal, "Text", {84, 50}, {0, 4}, 34);
  // SetNode looks for this outline on the label to colour boss numbers differently, and skips the
  // colour if there is none.
  normalText->gameObject()->AddComponent<engine::ui::Outline>();
  node->normalText = normalText;
  engine::GameObject* stars = kit.Node(normal, "Stars", {96, 28}, {0, -52});
  for (int i = 0; i < 3; ++i)
    node->stars.emplace_back(
        kit.Icon(stars, "Star" + std::to_string(i), "UI/Icon/MapNode_Star", {26, 26}, {-30.0f + 30.0f * i, 0})
            ->gameObject());
  node->normalObj = normal;

  engine::GameObject* current = kit.Icon(go, "Current", "UI/Icon/MapNode_Current", {92, 92})->gameObject();
  node->currentText = kit.Value(current, "Text", {92, 50}, {0, 4}, 36);
  node->currentObj = current;
  engine::GameObject* boss = kit.Icon(go, "Boss", "UI/Icon/MapNode_BossCurrent", {104, 104})->gameObject();
  node->bossText = kit.Value(boss, "Text", {104, 50}, {0, -30}, 32);
  node->bossObj = boss;
  node->lockObj = kit.Icon(go, "Lock", "UI/Icon/MapNode_Locked", {76, 76})->gameObject();
}

void RegisterChapter(int n) {
  const std::string path = "UI/MapChapter_" + std::to_string(n);
  // Registration is asked for on every opening of the map, so a known path is left alone.
  if (engine::Templates::Contains(path)) return;
  engine::Templates::Register(path, [path, n](engine::GameObject& root) {
    Kit kit(root, path);
    auto* back = root.AddComponent<engine::ui::Image>();
    back->SetSprite(engine::Sprites::Load("UI/BG/bg_map_chapter_" + std::to_string(n)));
    // Lets a swipe that starts between the nodes reach the MapSlide area behind the map.
    back->SetRaycastTarget(false);
    // Chapter templates count from 1 and kPaths from 0.
    const auto& places = kPaths[static_cast<std::size_t>(n - 1)];
    // Drawn top first, so that each node's arrows lie under the node after it.
    for (int i = 0; i < 10; ++i) {
      // The tenth node has no successor, so it gets no arrows; its empty Ref is skipped when
      // SetNode switches arrows.
      const Vector2* next = i < 9 ? &places[static_cast<std::size_t>(i + 1)] : nullptr;
      BuildNode(kit, &root, i, places[static_cast<std::size_t>(i)], next);
    }
    // Added after the nodes, so that FindNodes meets all ten, in level order, whether Awake or
    // SetNodes calls it.
    root.AddComponent<MapChapter>();
  });
}

void RegisterExplore() {
  const char* path = ExploreDialog::kTemplate;
  if (engine::Templates::Contains(path)) return;
  engine::Templates::Register(path, [path](engine::GameObject& root) {
    Kit kit(root, path);
    auto* back = root.AddComponent<engine::ui::Image>();
    back->SetSprite(engine::Sprites::Load("UI/BG/bg_explore"));
    auto* page = root.AddComponent<ExploreDialog>();

    engine::GameObject* top = kit.Node(&root, "Top", {720, 120}, {0, 570});
    engine::ui::Button* backBtn = kit.Button(top, "BackBtn", {96, 96}, {-300, 0}, false);
    Bind(backBtn, page, &ExploreDialog::BackClick);
    // Shares the object with the button, so Escape takes the same route as a tap on it, BackClick.
    backBtn->gameObject()->AddComponent<EscapeClick>();
    page->chapterTitle = kit.Value(top, "ChapterTitle", {360, 70}, {0, 0}, 44);
    Bind(kit.Button(top, "ChapterBtn", {170, 80}, {255, 0}), page, &ExploreDialog::ChapterClick);

    engine::GameObject* tabs = kit.Node(&root, "Tab", {420, 80}, {0, 470});
    auto* tab = tabs->AddComponent<::TabButton>();
    engine::ui::Button* normal = kit.Button(tabs, "Normal", {200, 72}, {-105, 0});
    engine::ui::Button* hard = kit.Button(tabs, "Hard", {200, 72}, {105, 0});
    for (engine::ui::Button* b : {normal, hard}) {
      engine::GameObject* on = kit.Icon(b->gameObject(), "Selected", "UI/Icon/ExploreDialog_TabSelected", {200, 8}, {0, -40})->gameObject();
      // The order matters: entry 0 is normal and entry 1 hard, matching the indexes the page hands
      // to TabClick.
      tab->selectObjs.emplace_back(on);
    }
    Bind(normal, page, &ExploreDialog::NormalClick);
    Bind(hard, page, &ExploreDialog::HardClick);
    page->tabButton = tab;

    // The map area: swipes anywhere on it change chapter; the masks wipe over it.
    engine::GameObject* map = kit.Node(&root, "Map", {720, 620}, {0, 115});
    auto* area = map->AddComponent<engine::ui::Image>();
    // Invisible, but it gives MapSlide a surface that receives the pointer across the whole map.
    area->SetColor({1, 1, 1, 0});
    map->AddComponent<MapSlide>();
    page->mapParent = map->transform();
    // Each mask is 760 wide against the map's 720, so it covers the full width as it passes.
    // Resting at 1300 to either side, its nearer edge is at 920, well outside the map's edge at
    // 360.
    engine::ui::Image* leftMask = kit.Panel(map, "LeftMask", {760, 640}, {-1300, 0}, "UI/Panel/ExploreDialog_Mask");
    engine::ui::Image* rightMask = kit.Panel(map, "RightMask", {760, 640}, {1300, 0}, "UI/Panel/ExploreDialog_Mask");
    for (engine::ui::Image* m : {leftMask, rightMask}) {
      m->SetColor({0.05f, 0.08f, 0.16f, 1.0f});
      // A passing mask must not swallow taps and swipes meant for the map.
      m->SetRaycastTarget(false);
    }
    page->leftMask = leftMask->transform();
    page->rightMask = rightMask->transform();

    engine::ui::Image* info = kit.Panel(&root, "Info", {680, 320}, {0, -362});
    engine::GameObject* body = info->gameObject();
    page->levelText = kit.Value(body, "Level", {300, 56}, {-170, 122}, 38, engine::ui::TextAnchor::MiddleLeft);
    page->recCombat = kit.Value(body, "RecCombat", {320, 34}, {160, 138}, 24, engine::ui::TextAnchor::MiddleRight);
    page->nowCombat = kit.Value(body, "NowCombat", {320, 34}, {160, 106}, 24, engine::ui::TextAnchor::MiddleRight);
    engine::GameObject* tasks = kit.Node(body, "Tasks", {640, 190}, {0, 0});
    for (int i = 0; i < 3; ++i) {
      // Rows 0, 1 and 2 lie at y 63, 0 and -63, from top to bottom.
      engine::GameObject* row = kit.Node(tasks, "Task" + std::to_string(i), {640, 60}, {0, 63.0f - 63.0f * i});
      auto* item = row->AddComponent<LevelTaskItem>();
      item->star = kit.Icon(row, "Star", "UI/Icon/ExploreDialog_Star", {44, 44}, {-290, 0})->gameObject();
      item->targetText = kit.Value(row, "Target", {420, 56}, {-40, 0}, 24, engine::ui::TextAnchor::MiddleLeft);
      engine::GameObject* slot = kit.Node(row, "Reward", {58, 58}, {250, 0});
      auto* reward = slot->AddComponent<RewardSlot>();
      reward->icon = kit.Icon(slot, "Icon", "UI/Icon/ExploreDialog_Item", {56, 56});
      reward->amount = kit.Value(slot, "Amount", {90, 26}, {8, -22}, 20, engine::ui::TextAnchor::MiddleRight);
      // Both lists grow together, because SetTaskData pairs a task with the reward at the same
      // index.
      page->levelTasks.emplace_back(item);
      page->rewardItem.emplace_back(reward);
    }
    kit.Label(body, "Rare", {200, 40}, {-200, -128}, 24, engine::ui::TextAnchor::MiddleLeft);
    engine::GameObject* rare = kit.Node(body, "RareItem", {60, 60}, {-60, -128});
    auto* rareSlot = rare->AddComponent<RewardSlot>();
    rareSlot->icon = kit.Icon(rare, "Icon", "UI/Icon/ExploreDialog_Item", {58, 58});
    rareSlot->amount = kit.Value(rare, "Amount", {90, 26}, {8, -24}, 20, engine::ui::TextAnchor::MiddleRight);
    page->rareItem = rareSlot;

    engine::GameObject* bottom = kit.Node(&root, "Bottom", {720, 140}, {0, -590});
    Bind(kit.Button(bottom, "Magazine", {200, 96}, {-220, 0}), page, &ExploreDialog::ShowMagazine);
    engine::ui::Button* play = kit.Button(bottom, "Play", {280, 110}, {130, 0}, false);
    kit.Label(play->gameObject(), "Text", {200, 56}, {-20, 14}, 40);
    kit.Icon(play->gameObject(), "Stamina", "UI/Icon/ExploreDialog_Stamina", {36, 36}, {-20, -30});
    // Only the place for the number is made here; OnUIShow writes ExploreCost into it.
    page->exploreCost = kit.Value(play->gameObject(), "Cost", {60, 36}, {20, -30}, 26);
    Bind(play, page, &ExploreDialog::PlayGame);
  });
}

// The pointer at the map's back button: tapping it goes back as the back button does.
void RegisterUnlockGuide() {
  const char* path = ExploreDialog::kUnlockGuide;
  if (engine::Templates::Contains(path)) return;
  engine::Templates::Register(path, [path](engine::GameObject& root) {
    Kit kit(root, path);
    auto* mask = root.AddComponent<engine::ui::Image>();
    mask->SetColor({0, 0, 0, 0.55f});
    engine::GameObject* top = kit.Node(&root, "Top", {720, 120}, {0, 570});
    // Repeats the real back button's place, (-300, 0) in a "Top" node at (0, 570), and is slightly
    // larger, 110 against 96. If that button moves, this one and the finger have to move with it.
    engine::ui::Button* hole = kit.Button(top, "BackBtn", {110, 110}, {-300, 0}, false);
    hole->onClick().AddListener([] {
      // The map is looked up at the click, since the guide is a template of its own and holds no
      // Ref to the page.
      if (ExploreDialog* map = ExploreDialog::Ins()) map->BackClick();
    });
    // While this overlay is the top group, the EscapeClick on the map's own back button does not
    // answer, so the guide needs one too.
    hole->gameObject()->AddComponent<EscapeClick>();
    kit.Icon(&root, "Finger", "UI/Icon/Guide_Finger", {90, 90}, {-230, 480});
    engine::GameObject* tip = kit.Node(&root, "Tip", {460, 120}, {40, 380});
    engine::ui::Image* bg = kit.Panel(tip, "Bg", {460, 120}, {}, "UI/Panel/Guide_Tip");
    bg->SetRaycastTarget(false);
    kit.Label(bg->gameObject(), "Text", {430, 100}, {}, 30);
  });
}

void RegisterClickGuide(const char* name) {
  const std::string path = std::string("Guide/") + name;
  if (engine::Templates::Contains(path)) return;
  // The builder keeps name as a bare pointer and reads it whenever the template is built, so
  // callers must pass a string that stays alive.
  engine::Templates::Register(path, [path, name](engine::GameObject& root) {
    Kit kit(root, path);
    auto* guide = root.AddComponent<ClickGuide>();
    guide->target = ClickGuides::TargetOf(name);
    engine::GameObject* pointer = kit.Node(&root, "Pointer", {200, 200}, {});
    engine::ui::Image* ring = kit.Icon(pointer, "Ring", "UI/Icon/Guide_Ring", {200, 120});
    ring->SetColor({1.0f, 0.9f, 0.3f, 0.9f});
    kit.Icon(pointer, "Finger", "UI/Icon/Guide_Finger", {80, 80}, {-60, -70});
    engine::GameObject* tip = kit.Node(&root, "Tip", {380, 110}, {});
    engine::ui::Image* bg = kit.Panel(tip, "Bg", {380, 110}, {}, "UI/Panel/Guide_Tip");
    bg->SetRaycastTarget(false);
    kit.Label(bg->gameObject(), "Text", {350, 96}, {}, 28);
    // Pointer and tip are built at the centre; ClickGuide::Update moves them to the button through
    // these Refs.
    guide->tip = tip->transform();
    guide->pointer = pointer->transform();
  });
}

// Searches depth first, starting with the object itself. If a name occurs twice, the first in
// child order wins.
engine::GameObject* FindNamed(engine::GameObject* go, std::string_view name) {
  if (!go) return nullptr;
  if (go->name() == name) return go;
  for (int i = 0; i < go->transform()->childCount(); ++i)
    if (engine::GameObject* found = FindNamed(go->transform()->GetChild(i)->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

void ClickGuide::Update() {
  // Placed every frame: the home page's button groups slide into place as the page comes back.
  HomeController* home = HomeController::Ins();
  engine::Transform* p = pointer.Get();
  if (!home || !p) return;
  engine::GameObject* button = FindNamed(home->gameObject(), target);
  // The pointer and tip stay where they are while the page has no object of that name.
  if (!button) return;
  p->SetPosition(button->transform()->position());
  if (engine::Transform* t = tip.Get()) {
    t->SetPosition(button->transform()->position());
    // The tip is first put on the button in world space, then shifted 230 left and 120 up in its
    // parent's units, so the gap scales with the page.
    engine::Vector3 at = t->localPosition();
    at.x -= 230.0f;
    at.y += 120.0f;
    t->SetLocalPosition(at);
  }
  placed_ = true;
}

// These must equal the object names on the home page, because Update finds the button by name. A
// guide name outside the three gives an empty target.
std::string ClickGuides::TargetOf(std::string_view name) {
  if (name == "ClickDailyCombat") return "DailyCombat";
  if (name == "ClickAbyssTrail") return "Abyss";
  if (name == "ClickEndless") return "Endless";
  return {};
}

void ShowClickGuide(const std::string& name) {
  ModMenu* menu = ModMenu::Ins();
  // BackClick passes on the name chosen by CheckUnlock; an empty one means that there is nothing
  // to point at.
  if (!menu || name.empty()) return;
  // Needed before Overlay, as this can be called without the map having been opened, as the
  // gallery does.
  RegisterExploreTemplates();
  menu->Overlay({"Guide/" + name});
  if (HomeController* home = HomeController::Ins()) home->showClickGuide = true;
}

void RegisterExploreTemplates() {
  // The functions defined here return early for a path that is already known, so repeated calls
  // register nothing twice.
  RegisterExplore();
  for (int n = 1; n <= 5; ++n) RegisterChapter(n);
  RegisterUnlockGuide();
  for (const char* name : ClickGuides::kNames) RegisterClickGuide(name);
  ChapterDialog::RegisterTemplate();
}

void ExploreDialog::RegisterTemplates() { RegisterExploreTemplates(); }

}  // namespace UI
