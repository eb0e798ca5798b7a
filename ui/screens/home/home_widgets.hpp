#pragma once
// The home page's small companions: the fold-out button group (PackButton), the clock
// (TimeLabel), the battery gauge (BatteryIcon) and the background's dimming (MainBGManager).

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "framework/util/singleton.hpp"

namespace UI {

// A group of buttons that folds out below its button: opened, button i (from 1) stands at
// local y = 470 - distance x i; closed, every button is hidden at y 380. Clicks while the
// group moves are ignored; the end of a move is timed in real time.
class PackButton : public Singleton<PackButton> {
 public:
  static constexpr float kOpenTop = 470.0f;
  static constexpr float kClosedY = 380.0f;

  std::vector<engine::Ref<engine::Transform>> buttons;
  float distance = 150.0f;
  engine::Ref<engine::GameObject> redPoint;  // set in the template, not driven by code
  engine::Ref<engine::ui::Image> bg;         // its fill shows the opened panel
  engine::Ref<engine::GameObject> arrow;     // shown while open
  bool open = false;
  bool isRun = false;

  void Click();
  void UnPack();
  void PackUp();

 protected:
  void Awake() override;

 private:
  // Seconds of move of button i (from 0).
  static float Duration(std::size_t i) { return 0.1f + 0.08f * static_cast<float>(i); }
  engine::Routine EndRun(float seconds, bool showArrow);
};

// The local time as "HH:mm", every second while enabled; needs a text on its own object.
class TimeLabel : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> timeLabel;
  // "09:05" for 9:05.
  static std::string Format(int hours, int minutes);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateTime();
  engine::Routine Tick();
};

// The device's battery charge as the fill of `slider`, at once and every 30 s while enabled; a
// battery that cannot be read leaves it empty.
class BatteryIcon : public engine::Behaviour {
 public:
  static constexpr double kPeriod = 30.0;
  engine::Ref<engine::ui::Image> slider;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateLevel();
  engine::Routine Tick();
};

// Dims the home background's decoration while something lies over the page.
class MainBGManager : public Singleton<MainBGManager> {
 public:
  engine::Ref<engine::ui::Image> flower;
  engine::Ref<engine::ui::Image> word;
  std::vector<engine::Ref<engine::GameObject>> hide;

  void onMainBoardCover();
  void onMainBoardResume();
};

}  // namespace UI
