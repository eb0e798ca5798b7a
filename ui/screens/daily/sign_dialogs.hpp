#pragma once
// The sign-in dialogs, each over the backdrop "UI/AlphaBG" on the main stack:
//   DailySignDialog  "UI/DailySignDialog": the seven days of the run (SignItem cells), the sign
//                    button and the video button that doubles today's reward; once today is
//                    signed the buttons give way to a tip. Signing pays through the reward
//                    popup. Today is signed once, whichever of the two buttons answers first.
//   SignGiftDialog   "UI/SignGiftDialog": four gifts (SignGiftItem cells, configuration
//                    "SignGift") for the number of sign-ins ever made, each taken once; every
//                    claimable gift is taken by one tap and paid in one popup. The dialog closes
//                    when the last one is taken and the home page then hides its gift button.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/item.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

// Registers the sign-in templates. Safe to call again.
void RegisterSignTemplates();

// One day of the sign-in run.
class SignItem : public engine::Behaviour {
 public:
  static constexpr float kTickTime = 0.3f;
  static constexpr float kTickFrom = 1.5f;

  engine::Ref<engine::ui::Image> bg, todayBg /* optional */, huiBg, todayLight, tick;
  engine::Ref<TreasureItem> item;

  void SetItem(const GeneralItem& reward);
  // Today: `bg` hidden, `todayBg` (when there is one) and `todayLight` shown; false reverses.
  void SetToday(bool today);
  // Today's background, light, tick and grey background hidden.
  void SetOrigin();
  // The grey background and the tick shown, the tick popping in from 1.5 times its size.
  void SetTick();
};

class DailySignDialog : public VelUI::SingleUiBehaviour<DailySignDialog> {
 public:
  static constexpr const char* kTemplate = "UI/DailySignDialog";

  // Set once the dialog has been opened in this process.
  static inline bool AlreadyShow = false;

  // Opens the dialog (and sets AlreadyShow). Without a sign-in component of seven rewards, or
  // without a main stack, a log line and no dialog.
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();

  void OnUIShow(const VelUI::UIArgs& args) override;
  // Signs today and pays its reward; `stat` true for the plain sign button (reported as such).
  // Refused (false) once today is signed.
  bool SignClick(bool stat);
  // Reports the video sign-in and offers a rewarded video; when it was watched and today is
  // still not signed, today's reward is doubled and today signed.
  void AdClick();

  std::vector<engine::Ref<SignItem>> days;
  engine::Ref<engine::GameObject> buttons, tip;
  SignItem* today() const { return today_.Get(); }
  const std::optional<GeneralItem>& todayReward() const { return todayReward_; }

 private:
  engine::Ref<SignItem> today_;
  std::optional<GeneralItem> todayReward_;
};

// One gift of the sign-in gifts.
class SignGiftItem : public engine::Behaviour {
 public:
  static constexpr float kTickTime = 0.5f;
  static constexpr float kTickFrom = 1.5f;

  engine::Ref<TreasureItem> item;
  engine::Ref<engine::ui::Text> dayText;
  engine::Ref<engine::GameObject> tickObj;
  engine::Ref<engine::Transform> tick;
  int Index = 0;

  void SetItem(const GeneralItem& reward, int day, bool taken);
  // Shows or hides the tick; with `anim` it pops in from 1.5 times its size.
  void SetTick(bool show, bool anim);
};

class SignGiftDialog : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/SignGiftDialog";
  static constexpr const char* kSignGift = "SignGift";
  static constexpr int kGifts = 4;

  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
  // Every gift row is taken: the four rows, or every row a shorter "SignGift" holds.
  static bool IsAllGet();

  void OnUIShow(const VelUI::UIArgs& args) override;
  void OnUIClose() override;
  void OnUIPause(bool cover) override;
  void OnUIResume(bool fromCover) override;
  // Takes every claimable gift; with none, the tip "SignNotEnough".
  void GetClick();

  engine::Ref<engine::GameObject> plane, planeImg;
  std::vector<engine::Ref<SignGiftItem>> items;
  std::vector<GeneralItem> canGetRewards;
  std::vector<engine::Ref<SignGiftItem>> canGetItems;
};

}  // namespace UI
