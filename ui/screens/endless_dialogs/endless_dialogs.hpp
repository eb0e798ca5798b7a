#pragma once
// The endless mode's dialogs over a running battle, each an overlay over "UI/AlphaBG" and each
// Show also recorded (DialogCalls):
//
//   BuffChooseDialog ("UI/BuffChooseDialog")   three buff cards before every floor, drawn anew
//                                              after a rewarded video; a card opens the
//                                              confirmation. Fewer offers hide the extra cards;
//                                              with none at all (no buff rows) the run goes on
//                                              to the next floor without a buff.
//   GetBuffDialog ("UI/GetBuffDialog")         confirms the buff, doubled after a video on
//                                              floors 0, 3, 6 …; applies it once and starts the
//                                              next floor. A video that ends after the buff was
//                                              applied, or after the dialog closed, does nothing.
//   EndlessModePauseDialog                     the pause: the combat power raised by the buffs
//     ("UI/EndlessModePauseDialog")            taken and their list.
//   EndlessModeOverDialog                      the result: score and floors passed against the
//     ("UI/EndlessModeOverDialog")             day's bests, the run's coins and the last cleared
//                                              floor's rewards (none below floor 1, none for a
//                                              floor the table lacks).
//
// The list cells: EndlessBuffItem ("UI/EndlessBuffItem", also the choice cards) and
// EndModeDropItem ("UI/EndModeDropItem").

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/item.hpp"
#include "game/opponents/modes/endless_mode.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class EndlessBuffItem : public Scrovel::SimpleCellView {
 public:
  static constexpr const char* kTemplate = "UI/EndlessBuffItem";
  static constexpr const char* kAtlas = "EndlessBuffIcon";
  // A card under `parent` of a screen built with `kit`; with `choice`, clicking it opens the
  // confirmation.
  static EndlessBuffItem* Make(class Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos,
                               bool choice);
  static void RegisterTemplate();

  void SetBuffInfo(const EndlessBuffInfo& buff);
  void OnBuffClick();
  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;

  engine::Ref<engine::ui::Image> buffIcon;
  engine::Ref<engine::ui::Text> buffName, buffDes;
  EndlessBuffInfo info;
};

class EndModeDropItem : public Scrovel::SimpleCellView {
 public:
  static constexpr const char* kTemplate = "UI/EndModeDropItem";
  static void RegisterTemplate();
  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;

  engine::Ref<engine::ui::Text> ItemIcon;
};

class BuffChooseDialog : public VelUI::SingleUiBehaviour<BuffChooseDialog> {
 public:
  static constexpr const char* kTemplate = "UI/BuffChooseDialog";
  static void Show();
  static void RegisterTemplate();

  void OnUIShow(const VelUI::UIArgs& args) override;
  void SetBuffShow();
  void OnRefreshClick();
  // How many cards show an offer.
  int shownCards() const { return shown_; }

  std::vector<engine::Ref<EndlessBuffItem>> items;

 private:
  int shown_ = 0;
};

class GetBuffDialog : public VelUI::SingleUiBehaviour<GetBuffDialog> {
 public:
  static constexpr const char* kTemplate = "UI/GetBuffDialog";
  static void Show(const EndlessBuffInfo& info);
  static void RegisterTemplate();

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &GetBuffDialog::OnUIShowArgs, args); }
  void OnUIShowArgs(EndlessBuffInfo buff);
  void OnGetClick();
  void OnDoubleBtnClick();
  void EnableEndlessBuff();
  bool applied() const { return applied_; }

  engine::Ref<EndlessBuffItem> item;
  EndlessBuffInfo _info;
  engine::Ref<engine::GameObject> doubleBtn;
  bool isDouble = false;

 private:
  bool applied_ = false;
};

class EndlessModePauseDialog : public VelUI::SingleUiBehaviour<EndlessModePauseDialog> {
 public:
  static constexpr const char* kTemplate = "UI/EndlessModePauseDialog";
  static void Show();
  static void RegisterTemplate();

  void OnUIShow(const VelUI::UIArgs& args) override;
  void OnContinueClick();
  void OnGiveUpClick();
  // The plane's total combat power raised by every buff taken in the run.
  static int CalculateCombatByBuff();

  engine::Ref<engine::ui::Text> combatLabel;
  engine::Ref<Scrovel::SimpleScroller> scroller;
};

class EndlessModeOverDialog : public VelUI::SingleUiBehaviour<EndlessModeOverDialog> {
 public:
  static constexpr const char* kTemplate = "UI/EndlessModeOverDialog";
  static void Show();
  static void RegisterTemplate();

  void OnUIShow(const VelUI::UIArgs& args) override;
  void OnContinueClick();
  void OnPlaneClick();
  void OnGiveUpClick();

  engine::Ref<engine::ui::Text> scoreLabel, levelPassLabel, lastScoreLabel, lastLevelLabel;
  engine::Ref<engine::GameObject> newObj;
  engine::Ref<Scrovel::SimpleScroller> scroller;
  // The floor's rewards granted, in order.
  std::vector<Item> rewards;

 private:
  void Leave(int where);
  bool leaving_ = false;
};

}  // namespace UI
