#pragma once
// The top bar of the home page (TopArea): the current pilot with its level and stars, the
// coin, diamond and stamina balances, and their shortcuts: the pilots screen, the energy shop
// (BuyStrengthDialog) and two rewarded videos (30 diamonds, 3,000 coins). Also the energy shop
// itself and AdButton, the free-diamonds video button with its 20-minute cool-down display.

#include <vector>

#include "client/host/client_event.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/item.hpp"
#include "ui/screens/tips/widgets.hpp"
#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace UI {

class Kit;

// Marks the top panel of a page; no behaviour of its own.
class TopPanel : public engine::Behaviour {};

class TopArea : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> driverIcon;
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<Stars> driverStars;

  void DriverClick();
  void ShowStrengthShop();
  // Rewarded videos without a cool-down: 30 diamonds, 3,000 coins.
  void ShowRubyShop();
  void CoinClick();
  void DriverChange(GameClient::ClientEvent&, const GameClient::EventArgs&);

  // Builds the top bar under `parent` of a template (names: "DriverBtn", "CoinBtn", "RubyBtn",
  // "StrengthBtn"; the stamina widget "Strength").
  static TopArea* Build(Kit& kit, engine::GameObject* parent);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine WaitServices();
};

// The energy shop "UI/BuyStrengthDialog": five tiers of stamina for diamonds; bought stamina
// may pass the regeneration cap. Its free-diamonds row is an AdButton.
class BuyStrengthDialog : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/BuyStrengthDialog";
  static constexpr int diamonds[5] = {5, 9, 28, 45, 88};
  static constexpr int energys[5] = {5, 10, 30, 50, 100};

  engine::Ref<engine::ui::Text> energyLabels[5];
  engine::Ref<engine::ui::Text> diamondLabels[5];

  // Overlays "UI/AlphaBG" and the shop on the main stack.
  static void Show();
  static void RegisterTemplate();
  void OnClickBuyDiamondIndex(int index);

  void OnUIShow(const VelUI::UIArgs& args) override;
};

// Free diamonds after a rewarded video. The click does not look at the cool-down: the display
// shows the time left (`time`) or that a video may be watched (`free`).
class AdButton : public engine::Behaviour {
 public:
  static constexpr const char* WatchAdTime = "WatchAdTime";
  static constexpr std::int64_t M20 = 1200;

  engine::Ref<engine::GameObject> free;
  engine::Ref<engine::ui::Text> time;
  std::int64_t watchTime = 0;

  void AdBtnClick();
  void VideoReward();
  void AdFinish();
  bool CanWatchAd() const;
  std::int64_t SurplusTime() const;
  void SetFree(bool show);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  // The diamonds and their tip.
  static void Grant();
  void ShowFree(bool show);
  engine::Routine UpdateTime();
};

}  // namespace UI
