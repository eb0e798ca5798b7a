#pragma once
// LuckySpinDialog "UI/LuckySpinDialog": the lucky wheel over the main stack's backdrop. The
// wheel carries six prizes drawn once a local day from the configuration entry "LuckySpin"
// (kept in the profile's LuckyItemTime / LuckyItemList; a stored list that does not read as six
// prizes is drawn afresh). A spin costs 30 diamonds or a watched rewarded video, picks a prize
// by weight, turns the wheel for 4 s of scaled time with the smoother-step ease to the prize's
// sector and hands the prize to the common reward popup, which grants it.
//
// A diamond spin draws its prize before it pays: when the weights leave the drawn number
// uncovered, the tip shows and nothing is taken.

#include <array>
#include <vector>

#include "engine/core/engine.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/screens/treasure/treasure_dialog.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

// Registers the wheel's template. Safe to call again.
void RegisterLuckySpinTemplates();
// The gallery's entries of the wheel.
void RegisterLuckySpinGalleryEntries();

class LuckySpinDialog : public VelUI::SingleUiBehaviour<LuckySpinDialog> {
 public:
  static constexpr const char* kTemplate = "UI/LuckySpinDialog";
  static constexpr int TurnCost = 30;
  static constexpr float MaxLerpRotationTime = 4.0f;
  static constexpr int kSlots = 6;
  // The angle in degrees of the sector of each slot.
  static constexpr std::array<float, kSlots> _sectorsAngles{30, 90, 150, 210, 270, 330};

  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();

  // Draws the day's prizes when the stored ones are from before today's local midnight or do
  // not read as a prize list; true when it drew them.
  static bool CheckLuckyItem();
  // The slot whose range [sum before it, sum before it + weight) holds r, or -1.
  static int SlotFor(const std::vector<TreasureData>& prizes, int r);
  // The smoother-step ease on x clamped to [0, 1].
  static float SmootherStep(float x);

  void OnUIShow(const VelUI::UIArgs& args) override;

  void Click();
  void AdClick();
  void CloseClick();
  void SetItems();
  // One draw of 0..99 through SlotFor.
  int GetRandomValue() const;

  bool isStarted() const { return _isStarted; }
  float startAngle() const { return _startAngle; }
  float finalAngle() const { return _finalAngle; }
  int currentIndex() const { return _currentIndex; }
  const std::vector<TreasureData>& luckyItemList() const { return _luckyItemList; }

  engine::Ref<engine::GameObject> circle;
  std::vector<engine::Ref<TreasureItem>> rewardItems;
  engine::Ref<engine::ui::Text> costText;

 protected:
  void Update() override;

 private:
  // Starts the spin to `slot`.
  void TurnWheel(int slot);
  void GetReward();

  std::vector<TreasureData> _luckyItemList;
  bool _isStarted = false;
  float _startAngle = 0.0f;
  float _finalAngle = 0.0f;
  float _currentLerpRotationTime = 0.0f;
  int _currentIndex = -1;
};

}  // namespace UI
