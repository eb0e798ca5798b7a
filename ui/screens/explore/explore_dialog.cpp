/*
 * Runs the level map from opening to the start of a level. A level, a swipe or a chosen chapter
 * settles chapterFirst, then GenerateChapter swaps in that chapter's map and MapChapter numbers
 * its nodes. A node tap or the chapter's highest playable level then reaches SetTaskData, which
 * fills the panel. nowShowLevel ties the parts together, being both the level on the panel and the
 * one PlayGame starts. The selected ring is tracked apart from it, in MapNode's static lastNode_,
 * so ToNode goes through OnClick to move both.
 */
#include "ui/screens/explore/explore_dialog.hpp"

#include <algorithm>
#include <any>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/effects.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "game/data/level_tables.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/services.hpp"
#include "ui/screens/explore/chapter_dialog.hpp"
#include "ui/screens/explore/explore_templates.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace UI {

namespace {

using VelPlugin::Localization::LocalizedUtil;

// Gives 0 while the config loader is missing, and SetNode then locks every node, since even level
// 1 lies past 0.
int LevelCount() {
  const ::GameConfigLoader* tables = Services::GameConfigLoader();
  return tables ? tables->LevelCount() : 0;
}

// Levels below 1 give null without asking the table; SetTaskData and PlayGame both take null as
// "not playable".
std::shared_ptr<LevelEnemyData> LevelRow(int level) {
  const ::GameConfigLoader* tables = Services::GameConfigLoader();
  return tables && level >= 1 ? tables->GetLevelEnemyData(level) : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* o = go.Get()) o->SetActive(on);
}

void Pop(engine::Transform* t, float from, float duration) {
  if (!t) return;
  // A pop still running from an earlier item is ended first, or two tweens would set the same
  // scale.
  engine::Tweens::KillTarget(t);
  t->SetLocalScale({from, from, from});
  engine::tweens::Scale(t, 1.0f, duration);
}

}  // namespace

// ---- RewardSlot ----

void RewardSlot::SetItem(const Item& item) {
  shown_ = item.Type;
  if (engine::ui::Image* image = icon.Get()) {
    std::shared_ptr<engine::Sprite> sprite = item.Icon();
    // An item with no sprite of its own falls back to the icon named by its IconId, so 12 loads
    // "UI/Icon/item_12".
    image->SetSprite(sprite ? sprite : engine::Sprites::Load("UI/Icon/item_" + std::to_string(item.IconId)));
  }
  if (engine::ui::Text* text = amount.Get()) text->SetText(item.Amount > 0 ? "x" + std::to_string(item.Amount) : "");
  // SetTaskData turns off slots that a level has no task for, so a reused slot has to be turned on
  // again.
  gameObject()->SetActive(true);
  Pop(transform(), 0.3f, 0.25f);
}

// ---- LevelTaskItem ----

void LevelTaskItem::SetItem(const std::string& text, int index) {
  engine::Transform* t = transform();
  // The resting place is read once, before the first slide moves the row. Read on a later call, it
  // could be a point halfway through a slide, and the row would drift.
  if (!placed_) {
    placed_ = true;
    rest_ = t->localPosition();
  }
  // Choosing another level quickly can land here in mid-slide; the old slide must end before a new
  // one drives the same row.
  if (tw_.IsActive()) {
    tw_.Kill();
    t->SetLocalPosition(rest_);
  }
  Show(star, false);
  gameObject()->SetActive(false);
  if (engine::ui::Text* label = targetText.Get()) label->SetText(text);
  gameObject()->SetActive(true);
  // The row stays invisible until its slide starts.
  engine::Ref<engine::GameObject> self(gameObject());
  t->SetLocalScale({0, 0, 0});
  engine::Ref<engine::GameObject> starRef = star;
  engine::Vector3 from = rest_;
  from.x = 400.0f;
  t->SetLocalPosition(from);
  // Only x is animated, as y already comes from rest_. Rows 0, 1 and 2 start after 0, 0.1 and 0.2
  // s and arrive at 0.2, 0.3 and 0.4 s. The callbacks hold Refs and test them, because the page
  // can be closed before the slide ends.
  tw_ = engine::tweens::LocalMoveX(t, rest_.x, 0.2f)
            .SetDelay(0.1f * static_cast<float>(index))
            .OnStart([self] {
              if (engine::GameObject* go = self.Get()) go->transform()->SetLocalScale({1, 1, 1});
            })
            .OnComplete([starRef] {
              if (engine::GameObject* s = starRef.Get()) {
                s->SetActive(true);
                s->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
                engine::tweens::Scale(s->transform(), 1.0f, 0.1f).SetEase(engine::Ease::OutCubic);
              }
            });
}

// ---- MapNode ----

void MapNode::SetNode(int level, int unlockLevel, int levelCount) {
  // Leaves the node locked, current or passed. With unlockLevel 25 and levelCount 100, level 24 is
  // passed, 25 is current and a boss (25 % 5 == 0), and 26 is locked. With unlockLevel 101 and the
  // same table, level 101 is locked for lack of a row and no node is current.
  Level = level;
  IsLock = level > unlockLevel || level > levelCount;
  isCurrent = !IsLock && level == unlockLevel;
  const bool boss = level % 5 == 0;
  const bool passed = !IsLock && level < unlockLevel;
  Show(normalObj, passed);
  Show(currentObj, isCurrent && !boss);
  Show(bossObj, isCurrent && boss);
  Show(lockObj, IsLock);
  Show(arrows, !IsLock);
  for (auto* ring : {&normalCircle, &bossCircle, &currentCircle, &normalBossCircle}) Show(*ring, false);
  Show(bossNormalBg, false);
  const std::string number = std::to_string(level);
  if (isCurrent) {
    // The current node starts out selected. SetNodes gives the same level as CanPlayLevel, so ring
    // and panel agree when GenerateChapter passes it on.
    lastNode_ = engine::Ref<MapNode>(this);
    circle = boss ? bossCircle : currentCircle;
    Show(circle, true);
    if (engine::ui::Text* label = (boss ? bossText : currentText).Get()) label->SetText(number);
    if (engine::GameObject* group = arrows.Get()) {
      const int k = group->transform()->childCount();
      for (int i = 0; i < k; ++i) {
        auto* image = group->transform()->GetChild(i)->gameObject()->GetComponent<engine::ui::Image>();
        if (!image) continue;
        engine::Color c = image->color();
        // Starting at 0.6, the value the second fade ends on, keeps the loop free of a jump.
        c.a = 0.6f;
        image->SetColor(c);
        // The two waits add up to 0.1 x k for every arrow, so all loops last equally long and the
        // wave stays in step. With k = 3 each loop takes 0.9 s, and arrow i brightens 0.1 x i s
        // into it.
        engine::Tweens::NewSequence()
            .AppendInterval(0.1f * static_cast<float>(i))
            .Append(engine::tweens::Fade(image, 1.0f, 0.3f))
            .Append(engine::tweens::Fade(image, 0.6f, 0.3f))
            .AppendInterval(0.1f * static_cast<float>(k - i))
            .SetLoops(-1)
            .SetTarget(image);
      }
    }
  } else if (passed) {
    circle = boss ? normalBossCircle : normalCircle;
    if (engine::ui::Text* label = normalText.Get()) {
      label->SetText(number);
      if (auto* outline = label->gameObject()->GetComponent<engine::ui::Outline>())
        outline->SetEffectColor(boss ? engine::Color{0.85f, 0.1f, 0.1f, 1.0f} : engine::Color{0.1f, 0.2f, 0.4f, 1.0f});
    }
    Show(bossNormalBg, boss);
    const GameData* profile = GameData::Ins();
    SetStars(profile ? profile->GetLevelStar(level) : 0);
  }
}

void MapNode::SetStars(int num) {
  // Lights the first num stars: 2 shows stars 0 and 1 and hides the third, and 0 hides them all.
  for (std::size_t i = 0; i < stars.size(); ++i) Show(stars[i], static_cast<int>(i) < num);
}

void MapNode::OnClick() {
  if (IsLock) return;
  // SetTaskData does nothing when this level is already on the panel, yet the ring still has to
  // move, so SelectNode runs either way.
  if (ExploreDialog* map = ExploreDialog::Ins()) map->SetTaskData(Level);
  SelectNode();
}

void MapNode::SelectNode() {
  if (lastNode_.Get() == this) return;
  // lastNode_ is static and outlives a chapter map, so after a chapter change it may refer to a
  // destroyed node; Get is tested for that.
  if (MapNode* last = lastNode_.Get()) last->UnSelectNode();
  Show(circle, true);
  lastNode_ = engine::Ref<MapNode>(this);
}

void MapNode::UnSelectNode() { Show(circle, false); }

void MapNode::NormalBossSelect() {
  // Used by SetNodes for the last node of a chapter passed in full, where no current node has
  // taken the selection. It sets the ring directly, without unselecting another node.
  circle = normalBossCircle;
  Show(normalBossCircle, true);
  lastNode_ = engine::Ref<MapNode>(this);
}

// ---- MapChapter ----

void MapChapter::Awake() { FindNodes(); }

void MapChapter::FindNodes() {
  // Called from Awake and again from SetNodes, so the list is filled only once, whichever comes
  // first. Child order matters: the i-th node found becomes level chapterFirst + i.
  if (!mapNodes.empty()) return;
  for (int i = 0; i < transform()->childCount(); ++i)
    if (MapNode* node = transform()->GetChild(i)->gameObject()->GetComponent<MapNode>()) mapNodes.emplace_back(node);
}

void MapChapter::SetNodes(int chapterFirst, bool left) {
  FindNodes();
  const GameData* profile = GameData::Ins();
  const int u = profile ? profile->UnlockLevel() : 1;
  const int count = LevelCount();
  CanPlayLevel = -1;
  const int n = static_cast<int>(mapNodes.size());
  for (int i = 0; i < n; ++i) {
    MapNode* node = mapNodes[static_cast<std::size_t>(i)].Get();
    if (!node) continue;
    node->SetNode(chapterFirst + i, u, count);
    engine::Transform* t = node->transform();
    t->SetLocalScale({0, 0, 0});
    // Nodes pop up in the order of travel. Going forward, node 0 starts at once and node 9 after
    // 0.45 s; going back, node 9 leads at 0.05 s and node 0 follows at 0.5 s.
    engine::tweens::Scale(t, 1.0f, 0.2f).SetDelay(0.05f * static_cast<float>(left ? i : 10 - i));
    // The level before the first locked one is the highest playable: with level 25 unlocked in
    // chapter 21 to 30, node 26 is the first locked and CanPlayLevel becomes 25.
    if (node->IsLock && CanPlayLevel < 0) CanPlayLevel = node->Level - 1;
  }
  // No locked node means that the whole chapter is open, so its last level is offered. With level
  // 35 unlocked, chapter 21 to 30 offers 30 and rings it here; with level 30 unlocked, node 30 is
  // the current node and SetNode has ringed it already.
  if (CanPlayLevel < 0 && n > 0) {
    MapNode* last = mapNodes.back().Get();
    CanPlayLevel = last ? last->Level : -1;
    if (last && last->Level != u) last->NormalBossSelect();
  }
}

void MapChapter::ToNode(int level) {
  // Acts as a tap on the node, so a locked level changes nothing, nor does a level that is not on
  // this map.
  for (const auto& ref : mapNodes)
    if (MapNode* node = ref.Get(); node && node->Level == level) {
      node->OnClick();
      return;
    }
}

// ---- MapSlide ----

void MapSlide::OnPointerDown(engine::ui::PointerEventData& data) { pressed_ = data.position; }

void MapSlide::OnPointerUp(engine::ui::PointerEventData& data) {
  // Pressed at x 500 and released at 300 gives dx -200, which is Slide(true); a move of exactly
  // 150 still changes nothing.
  const float dx = data.position.x - pressed_.x;
  if (std::abs(dx) <= kMinSwipe) return;
  if (ExploreDialog* map = ExploreDialog::Ins()) map->Slide(dx < 0.0f);
}

// ---- ExploreDialog ----

void ExploreDialog::Show(int level) {
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning("ExploreDialog: no screen stack to open the level map on");
    return;
  }
  // The templates have to be registered before Cover names one of them.
  RegisterTemplates();
  // The level travels as a std::any holding an int; OnUIShow casts to exactly that type and would
  // ignore a long or a short.
  menu->Cover({kTemplate}, false, {std::any(level)});
}

std::string ExploreDialog::ChapterTemplate(int chapterFirst) {
  // First levels 1, 11, 21, 31 and 41 give templates 1 to 5, and 51 starts again at 1, as (51 /
  // 10) % 5 + 1 = 1.
  return "UI/MapChapter_" + std::to_string((chapterFirst / 10) % 5 + 1);
}

int ExploreDialog::ChapterFirstOf(int level) {
  // Once a table of 100 levels is passed, the unlocked level is 101; the clamp brings it back to
  // 100, so the chapter from 91 opens instead of an empty one from 101.
  if (level < 1) {
    const GameData* profile = GameData::Ins();
    level = profile ? profile->UnlockLevel() : 1;
    const int count = LevelCount();
    if (count > 0) level = std::min(level, count);
    level = std::max(level, 1);
  }
  // Level 25 gives 25 - 5 + 1 = 21. A multiple of ten closes its chapter rather than opening the
  // next, so 30 gives 30 - 9 = 21.
  return level % 10 != 0 ? level - level % 10 + 1 : level - 9;
}

void ExploreDialog::OnUIShow(const VelUI::UIArgs& args) {
  VelUI::SingleUiBehaviour<ExploreDialog>::OnUIShow(args);
  int level = -1;
  if (!args.empty())
    if (const int* given = std::any_cast<int>(&args[0])) level = *given;
  if (::TabButton* tab = tabButton.Get()) tab->TabClick(GameData::IsHard ? 1 : 0);
  if (engine::ui::Text* cost = exploreCost.Get()) cost->SetText(std::to_string(ExploreCost));
  // SetTaskData skips a level equal to nowShowLevel, so it is cleared here to make a reopened page
  // fill its panel again.
  nowShowLevel = 0;
  SetChapterFirst(level);
  // With a level given, filling the panel is left to ToNode below; otherwise the tasks of the
  // highest playable level would slide in first and be replaced at once.
  GenerateChapter(true, level < 0);
  if (level > 0)
    if (MapChapter* chapter = mapChapter.Get()) chapter->ToNode(level);
  CheckUnlock();
  GameClient::StatEvent::打开窗口.Trigger({{"类型", std::string("全球探索")}});
}

void ExploreDialog::OnUIResume(bool fromCover) {
  VelUI::SingleUiBehaviour<ExploreDialog>::OnUIResume(fromCover);
  // A covering screen may have changed the planes' combat power, so the comparison is redone while
  // the map and the chosen level stay as they were.
  if (fromCover) SetNowCombat();
}

void ExploreDialog::GenerateChapter(bool left, bool setData) {
  if (MapChapter* old = mapChapter.Get()) engine::DestroyImmediate(old->gameObject());
  mapChapter = engine::Ref<MapChapter>();

  // Has to come before the mask's position is read. Killing a running wipe calls its restore,
  // which puts the mask back at rest; without that, the position of a half-finished wipe would be
  // taken as the new rest.
  tw.Kill();
  if (engine::Transform* mask = (left ? leftMask : rightMask).Get()) {
    const engine::Vector3 rest = mask->localPosition();
    engine::Ref<engine::Transform> maskRef(mask);
    auto restore = [maskRef, rest] {
      if (engine::Transform* m = maskRef.Get()) m->SetLocalPosition(rest);
    };
    // Going forward, the left mask crosses from its rest at x -1300 to 1300 in a second, and the
    // right mask mirrors it going back. Both the normal end and a kill put it back off the map,
    // ready for the next wipe.
    tw = engine::tweens::LocalMoveX(mask, left ? 1300.0f : -1300.0f, 1.0f).OnComplete(restore).OnKill(restore);
  }

  engine::Transform* parent = mapParent.Get();
  engine::GameObject* map = engine::Instantiate(ChapterTemplate(chapterFirst), parent);
  if (!map) {
    engine::Log::Error("ExploreDialog: no chapter map " + ChapterTemplate(chapterFirst));
    return;
  }
  // The wipe masks stay above the map.
  if (parent) map->transform()->SetSiblingIndex(0);
  MapChapter* chapter = map->GetComponent<MapChapter>();
  mapChapter = engine::Ref<MapChapter>(chapter);
  if (!chapter) return;
  chapter->SetNodes(chapterFirst, left);
  if (setData) SetTaskData(chapter->CanPlayLevel);
}

void ExploreDialog::SetTaskData(int level) {
  // Tapping the level already shown must not restart the slides and pops.
  if (level == nowShowLevel) return;
  nowShowLevel = level;
  if (engine::ui::Text* text = levelText.Get()) text->SetText(LocalizedUtil::T("Round", level));
  // Turns the first level back into the 1-based chapter number: 21 gives 30 / 10 = 3.
  if (engine::ui::Text* text = chapterTitle.Get()) text->SetText(LocalizedUtil::T("Chapter", (chapterFirst + 9) / 10));
  std::shared_ptr<LevelEnemyData> row = LevelRow(level);
  // The panel is emptied rather than left showing the previous level's tasks. nowShowLevel already
  // holds this level, which PlayGame then refuses for the same missing row.
  if (!row) {
    engine::Log::Warning("ExploreDialog: level " + std::to_string(level) + " has no row in the level table");
    _recCombat = 0;
    for (const auto& ref : levelTasks)
      if (LevelTaskItem* task = ref.Get()) task->gameObject()->SetActive(false);
    for (const auto& ref : rewardItem)
      if (RewardSlot* slot = ref.Get()) slot->gameObject()->SetActive(false);
    if (RewardSlot* slot = rareItem.Get()) slot->gameObject()->SetActive(false);
    SetNowCombat();
    return;
  }
  _recCombat = row->RecCombat;
  const std::vector<LevelTaskData>& tasks = row->LevelTask();
  for (std::size_t i = 0; i < levelTasks.size(); ++i) {
    LevelTaskItem* task = levelTasks[i].Get();
    // Tasks and rewards are paired by index, and the reward list may be the shorter one.
    RewardSlot* reward = i < rewardItem.size() ? rewardItem[i].Get() : nullptr;
    // A row with fewer tasks hides the rows it has none for.
    if (i >= tasks.size()) {
      if (task) task->gameObject()->SetActive(false);
      if (reward) reward->gameObject()->SetActive(false);
      continue;
    }
    if (task) task->SetItem(tasks[i].Description(), static_cast<int>(i));
    if (reward) reward->SetItem(tasks[i].Reward);
  }
  if (RewardSlot* slot = rareItem.Get()) slot->SetItem(Item(row->RareItem, 0));
  SetNowCombat();
}

void ExploreDialog::SetNowCombat() {
  const PlaneController* planes = PlaneController::Ins();
  const int total = planes ? planes->TotalCombat() : 0;
  if (engine::ui::Text* text = nowCombat.Get()) text->SetText(LocalizedUtil::T("NowCombat", total));
  if (engine::ui::Text* text = recCombat.Get()) {
    text->SetText(LocalizedUtil::T("RecCombat", _recCombat));
    // Equal power counts as enough: 500 against 500 is green, 499 is red.
    text->SetColor(total < _recCombat ? red : green);
  }
}

void ExploreDialog::Slide(bool left) {
  const GameData* profile = GameData::Ins();
  const int u = profile ? profile->UnlockLevel() : 1;
  if (left) {
    const int count = LevelCount();
    // The next chapter needs its first level unlocked and present in the table. From chapter 21,
    // unlocked level 30 gives 9 and is refused, 31 gives 10 and passes; a table of 30 levels
    // refuses as well, since 31 > 30.
    if (u - chapterFirst <= 9 || chapterFirst + 10 > count) {
      CommonTip::Show(LocalizedUtil::T("UnlockPreviousChapter"));
      return;
    }
    chapterFirst += 10;
    GenerateChapter(true, true);
    return;
  }
  if (chapterFirst <= 1) return;
  chapterFirst -= 10;
  GenerateChapter(false, true);
}

void ExploreDialog::GoToChapter(int chapter) {
  // Undoes the title's arithmetic: chapter 3 gives 30 - 9 = 21.
  chapterFirst = 10 * chapter - 9;
  GenerateChapter(true, true);
}

void ExploreDialog::GoToLevel(int level) {
  // A level on the map already shown needs no new map. For another chapter the map is rebuilt
  // without panel data, and ToNode below supplies them.
  if (level < chapterFirst || level > chapterFirst + 9) {
    SetChapterFirst(level);
    GenerateChapter(false, false);
  } else if (level == nowShowLevel) {
    return;
  }
  if (MapChapter* chapter = mapChapter.Get()) chapter->ToNode(level);
}

void ExploreDialog::PlayGame() {
  GameData* profile = GameData::Ins();
  if (!profile) {
    engine::Log::Error("ExploreDialog: no profile to start a level from");
    return;
  }
  // The same as having less than ExploreCost: with a cost of 3, 2 stamina is refused and 3 leaves
  // 0.
  if (profile->RestStrength() <= ExploreCost - 1) {
    CommonTip::Show(LocalizedUtil::T("NoEnoughEnergy"));
    return;
  }
  // Checked before the stamina is taken, so a refused level costs nothing.
  if (!LevelRow(nowShowLevel)) {
    engine::Log::Warning("ExploreDialog: level " + std::to_string(nowShowLevel) + " cannot be played: it has no row");
    return;
  }
  GameData::PlayLevel = nowShowLevel;
  profile->SetRestStrength(profile->RestStrength() - ExploreCost);
  GameClient::StatEvent::探索.Trigger({{"点击次数", 1}});
  HomeController::PlayGame(GameMode::Level);
}

void ExploreDialog::NormalClick() {
  // IsHard is static and so outlasts this page; OnUIShow reads it to restore the tab.
  GameData::IsHard = false;
  if (::TabButton* tab = tabButton.Get()) tab->TabClick(0);
}

void ExploreDialog::HardClick() {
  GameData::IsHard = true;
  if (::TabButton* tab = tabButton.Get()) tab->TabClick(1);
  CommonTip::Show(LocalizedUtil::T("EXPLOREDIALOG_HARDCLICK"));
}

void ExploreDialog::BackClick() {
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return;
  // Copied before closing anything, because closing the map's group may destroy this page and its
  // members with it.
  const bool guide = unlockGuideLevel > 0;
  const std::string clickGuide = unlockClickGuide;
  // The unlock guide's group and the map's own group close, wherever they lie (not whatever
  // group happens to be on top).
  if (engine::GameObject* pointer = unlockGuide_.Get(); guide && pointer)
    if (const VelUI::UIGroup* group = menu->GroupOf(pointer)) menu->Close(group, true);
  if (const VelUI::UIGroup* own = menu->GroupOf(gameObject())) menu->Close(own, true);
  if (!guide) return;
  // Runs after the map's group has closed, so that the click guide lies over the home page and not
  // over the map.
  ShowClickGuide(clickGuide);
}

void ExploreDialog::ChapterClick() { ChapterDialog::Show(); }

void ExploreDialog::ShowMagazine() {
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
  MagazineDialog::Show();
}

void ExploreDialog::CheckUnlock() {
  // Cleared first, so that a reopened map does not act on a guide from its last visit.
  unlockGuideLevel = -1;
  unlockClickGuide.clear();
  unlockGuide_.Reset();
  const GameData* profile = GameData::Ins();
  const CommonService* common = Services::Common();
  if (!profile || !common) return;
  const int u = profile->UnlockLevel();
  const MiscConfig::Values& misc = MiscConfig::Get();
  // Matches one level only: if the mode unlocks at 10, the guide appears while the unlocked level
  // is exactly 11 and its flag is unset. The chain picks one mode at most, in this order.
  if (!common->DailyCombatGuide && u == misc.DailyCombatUnlock + 1) {
    unlockClickGuide = "ClickDailyCombat";
  } else if (!common->AbyssTrailGuide && u == misc.AbyssTrailUnlock + 1) {
    unlockClickGuide = "ClickAbyssTrail";
  } else if (!common->EndlessGuide && u == misc.EndlessUnlock + 1) {
    unlockClickGuide = "ClickEndless";
  } else {
    return;
  }
  // A value above 0 is what tells BackClick to go on to the click guide.
  unlockGuideLevel = u - 1;
  if (ModMenu* menu = ModMenu::Ins())
    if (VelUI::UIGroup* group = menu->Overlay({kUnlockGuide}); group && !group->items.empty())
      unlockGuide_ = group->items.back().Instance;
}

}  // namespace UI
