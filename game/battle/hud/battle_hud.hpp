#pragma once
// The battle HUD: UITopScore (wave bar, score, coins, diamonds), PlayerHpController (the
// plane's health bar), PauseMask (the slow-down mask while no finger is down) and
// PlayerWaitCircle.
//
// What stands here is the call surface the battle uses: each component keeps the last values
// it was given (the wave bar's progress and number, the coins and diamonds shown, whether the
// HUD and the mask show), so the battle's flow can be seen and tested. The HUD's objects,
// its texts and tweens, the stage marks and the mask's time scale fill this module later.

#include <vector>

#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"
#include "game/opponents/stage_data.hpp"

namespace Game {

class UITopScore : public Singleton<UITopScore> {
 public:
  // The wave bar: `progress` 0..1 and the wave number shown.
  void SetSliderProgress(float progress, int wave);
  // Shows the HUD's hidden parts at the end of the fly-in.
  void ShowHideObj() { shown_ = true; }
  void FreshCoin(int coin) { coin_ = coin; }
  void FreshDiamond(int diamond) { diamond_ = diamond; }
  // The stage marks of the wave bar.
  void InitLevelProgressPoint(const std::vector<StageData>& stages) { stageCount_ = static_cast<int>(stages.size()); }

  float progress() const { return progress_; }
  int wave() const { return wave_; }
  bool shown() const { return shown_; }
  int coin() const { return coin_; }
  int diamond() const { return diamond_; }
  int stageCount() const { return stageCount_; }
  // Every progress value the bar was given, in order.
  const std::vector<float>& progressHistory() const { return history_; }

 private:
  float progress_ = 0.0f;
  int wave_ = 0;
  bool shown_ = false;
  int coin_ = 0;
  int diamond_ = 0;
  int stageCount_ = 0;
  std::vector<float> history_;
};

class PlayerHpController : public Singleton<PlayerHpController> {
 public:
  // A finger went down (false, false) or up (true, true).
  void ChangeHp(bool show, bool fade) {
    shown_ = show;
    (void)fade;
  }
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
};

class PauseMask : public Singleton<PauseMask> {
 public:
  void ShowMask() { shown_ = true; }
  void HideMask() {
    shown_ = false;
    ++hides_;
  }
  bool shown() const { return shown_; }
  int hides() const { return hides_; }

 private:
  bool shown_ = false;
  int hides_ = 0;
};

class PlayerWaitCircle : public Singleton<PlayerWaitCircle> {};

}  // namespace Game
