#pragma once
// The level map "UI/ExploreDialog": one chapter of ten levels at a time as a map of level nodes
// (MapChapter holding MapNodes, from the five chapter templates "UI/MapChapter_1" to
// "UI/MapChapter_5" in turn), swiped or stepped between chapters behind a wipe (MapSlide), the
// chosen level's three star tasks and rewards (LevelTaskItem), the recommended and the current
// combat power, the normal / hard switch, and the play button that starts the chosen level for
// ExploreCost stamina through HomeController::PlayGame.
//
// A player who has just opened a mode is led back from the map to the home page: the overlay
// "Guide/UnlockGuide" points at the back button, which then lays the mode's click guide
// ("Guide/ClickDailyCombat", "Guide/ClickAbyssTrail" or "Guide/ClickEndless") over the home
// page, pointing at the new mode button; that button closes it.
//
// A level without a row in the level table (past the table's end) is never played: its node
// shows locked and the play button refuses it.

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/item.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

class TabButton;

namespace UI {

// A reward picture with its amount (amount 0 shows none).
class RewardSlot : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> amount;
  // Shows the item, popping from scale 0.3 to full size over 0.25 s.
  void SetItem(const Item& item);
  ItemType shown() const { return shown_; }

 private:
  ItemType shown_ = ItemType{};
};

// One star task row of the chosen level.
class LevelTaskItem : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> star;
  engine::Ref<engine::ui::Text> targetText;

  // Shows the task text, sliding the row in from x 400 after 0.1 s x index; the star pops in
  // once the row has arrived.
  void SetItem(const std::string& text, int index);

 private:
  bool placed_ = false;
  engine::Vector3 rest_{};
  engine::TweenHandle tw_;
};

class MapNode : public engine::Behaviour {
 public:
  // The selected node (of the latest generated chapter), or none.
  static MapNode* lastNode() { return lastNode_.Get(); }

  engine::Ref<engine::GameObject> arrows, normalObj, currentObj, lockObj, bossObj, bossNormalBg;
  engine::Ref<engine::GameObject> normalCircle, bossCircle, currentCircle, normalBossCircle;
  engine::Ref<engine::ui::Text> normalText, currentText, bossText;
  std::vector<engine::Ref<engine::GameObject>> stars;

  int Level = 0;
  bool IsLock = true;
  bool isCurrent = false;
  engine::Ref<engine::GameObject> circle;  // the ring shown when selected

  // `level` against the unlocked level `unlockLevel`; levels past `levelCount` (the level
  // table's length) show locked.
  void SetNode(int level, int unlockLevel, int levelCount);
  void OnClick();
  void SelectNode();
  void UnSelectNode();
  void NormalBossSelect();
  void SetStars(int num);

 private:
  inline static engine::Ref<MapNode> lastNode_;
};

class MapChapter : public engine::Behaviour {
 public:
  std::vector<engine::Ref<MapNode>> mapNodes;
  int CanPlayLevel = -1;

  void SetNodes(int chapterFirst, bool left);
  void ToNode(int level);

 protected:
  void Awake() override;

 private:
  void FindNodes();
};

// Remembers where the pointer went down over the map; a release more than 150 screen pixels
// to the side changes chapter (a swipe to the left shows the next one).
class MapSlide : public engine::Behaviour, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
 public:
  static constexpr float kMinSwipe = 150.0f;
  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;

 private:
  engine::Vector2 pressed_{};
};

class ExploreDialog : public VelUI::SingleUiBehaviour<ExploreDialog> {
 public:
  static constexpr const char* kTemplate = "UI/ExploreDialog";
  static constexpr const char* kUnlockGuide = "Guide/UnlockGuide";
  static constexpr int ExploreCost = 3;

  // Covers the main stack with the level map: -1 (or any level below 1) shows the chapter of
  // the unlocked level, a level shows its chapter with that level chosen.
  static void Show(int level = -1);
  // Registers the map, the five chapter templates and the mode guides. Safe to call again.
  static void RegisterTemplates();
  // The chapter template of a chapter's first level: "UI/MapChapter_1" to "_5" in turn.
  static std::string ChapterTemplate(int chapterFirst);
  // The first level of the chapter of `level`; below 1, of the unlocked level (the last level
  // of the table once every level is passed).
  static int ChapterFirstOf(int level);

  void OnUIShow(const VelUI::UIArgs& args) override;
  void OnUIResume(bool fromCover) override;

  // Bound handlers.
  void PlayGame();
  void NormalClick();
  void HardClick();
  void BackClick();
  void ChapterClick();
  void ShowMagazine();

  void GoToChapter(int chapter);
  void GoToLevel(int level);
  void Slide(bool left);
  void SetTaskData(int level);
  void SetChapterFirst(int level) { chapterFirst = ChapterFirstOf(level); }
  void SetNowCombat();

  engine::Ref<engine::ui::Text> exploreCost, chapterTitle, levelText, nowCombat, recCombat;
  engine::Ref<RewardSlot> rareItem;
  std::vector<engine::Ref<LevelTaskItem>> levelTasks;
  std::vector<engine::Ref<RewardSlot>> rewardItem;
  engine::Ref<::TabButton> tabButton;
  engine::Color green{0.02f, 0.73f, 0.15f, 1.0f};
  engine::Color red{0.89f, 0.14f, 0.18f, 1.0f};
  engine::Ref<engine::Transform> mapParent, leftMask, rightMask;

  engine::Ref<MapChapter> mapChapter;
  int chapterFirst = 1;
  int nowShowLevel = 0;
  int _recCombat = 0;
  int unlockGuideLevel = -1;
  std::string unlockClickGuide;
  engine::TweenHandle tw;

 private:
  void GenerateChapter(bool left, bool setData);
  void CheckUnlock();
  engine::Ref<engine::GameObject> unlockGuide_;  // the unlock guide's instance while it is up
};

}  // namespace UI
