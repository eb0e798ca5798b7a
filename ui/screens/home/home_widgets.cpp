/*
 * Moves the fold-out buttons and keeps the clock, the battery gauge and the background decoration
 * current. PackButton runs its tweens beside a timer routine, and isRun shuts out clicks until
 * that timer ends. The clock and the gauge refresh once when enabled, then from a routine that is
 * stopped when they are disabled.
 */
#include "ui/screens/home/home_widgets.hpp"

#include <ctime>

#include "engine/platform/device.hpp"
#include "engine/tween/shortcuts.hpp"
#include "framework/util/time_util.hpp"

namespace UI {

// ---- PackButton ----

void PackButton::Awake() {
  Singleton<PackButton>::Awake();
  // Hides only the buttons already in the list when Awake runs.
  for (const auto& button : buttons)
    if (engine::Transform* t = button.Get()) t->gameObject()->SetActive(false);
}

void PackButton::Click() {
  // The open flag flips as soon as a move starts, so isRun has to hold off a second click. UnPack
  // and PackUp do not test it themselves.
  if (isRun) return;
  if (open) {
    PackUp();
  } else {
    UnPack();
  }
}

void PackButton::UnPack() {
  isRun = true;
  float last = 0.0f;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Transform* t = buttons[i].Get();
    // Taken before the null test so that a lost button still counts towards the total. Three
    // buttons take 0.1, 0.18 and 0.26 s; the panel and EndRun then use 0.26.
    last = Duration(i);
    if (!t) continue;
    t->gameObject()->SetActive(true);
    engine::tweens::LocalMoveY(t, kOpenTop - distance * static_cast<float>(i + 1), last).SetUpdate(true);
  }
  if (bg) engine::tweens::FillAmount(bg.Get(), 1.0f, last).SetUpdate(true);
  open = true;
  StartRoutine("EndRun", EndRun(last, true));
}

void PackButton::PackUp() {
  isRun = true;
  float last = 0.0f;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Transform* t = buttons[i].Get();
    last = Duration(i);
    if (!t) continue;
    // The button must stay visible until its move ends, and may be gone by then, hence the
    // reference.
    engine::Ref<engine::GameObject> object(t->gameObject());
    engine::tweens::LocalMoveY(t, kClosedY, last).SetUpdate(true).OnComplete([object] {
      if (engine::GameObject* go = object.Get()) go->SetActive(false);
    });
  }
  if (bg) engine::tweens::FillAmount(bg.Get(), 0.0f, last).SetUpdate(true);
  open = false;
  if (arrow) arrow->SetActive(false);
  StartRoutine("EndRun", EndRun(last, false));
}

engine::Routine PackButton::EndRun(float seconds, bool showArrow) {
  // Waits for the longest move, so clicks are accepted again once the slowest button has arrived.
  co_await engine::Wait::RealSeconds(seconds);
  isRun = false;
  if (showArrow && arrow) arrow->SetActive(true);
}

// ---- TimeLabel ----

std::string TimeLabel::Format(int hours, int minutes) {
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return two(hours) + ":" + two(minutes);
}

void TimeLabel::OnEnable() {
  if (!timeLabel) timeLabel = GetComponent<engine::ui::Text>();
  if (!timeLabel) {
    engine::Log::Error("TimeLabel组件必须挂在在Text上");
    gameObject()->SetActive(false);
    return;
  }
  UpdateTime();
  StartRoutine("Tick", Tick());
}

void TimeLabel::OnDisable() { StopRoutine("Tick"); }

void TimeLabel::UpdateTime() {
  if (!timeLabel) return;
  const std::time_t now = std::chrono::system_clock::to_time_t(TimeUtil::Now());
  std::tm local{};
  localtime_r(&now, &local);
  timeLabel->SetText(Format(local.tm_hour, local.tm_min));
}

engine::Routine TimeLabel::Tick() {
  for (;;) {
    co_await engine::Wait::RealSeconds(1.0);
    UpdateTime();
  }
}

// ---- BatteryIcon ----

void BatteryIcon::OnEnable() {
  UpdateLevel();
  StartRoutine("Tick", Tick());
}

void BatteryIcon::OnDisable() { StopRoutine("Tick"); }

void BatteryIcon::UpdateLevel() {
  if (!slider) return;
  const float level = engine::Device::BatteryLevel();
  // A reading outside 0 to 1, such as -1, empties the gauge; so does NaN, which fails both
  // comparisons.
  slider->SetFillAmount(level >= 0.0f && level <= 1.0f ? level : 0.0f);
}

engine::Routine BatteryIcon::Tick() {
  for (;;) {
    co_await engine::Wait::RealSeconds(kPeriod);
    UpdateLevel();
  }
}

// ---- MainBGManager ----

void MainBGManager::onMainBoardCover() {
  // White at alpha 0.58 changes only the opacity; resuming sets full white, so another tint on
  // these images would be lost.
  const engine::Color dim{1.0f, 1.0f, 1.0f, 0.58f};
  if (flower) flower->SetColor(dim);
  if (word) word->SetColor(dim);
  for (const auto& object : hide)
    if (engine::GameObject* go = object.Get()) go->SetActive(false);
}

void MainBGManager::onMainBoardResume() {
  if (flower) flower->SetColor(engine::Color::White());
  if (word) word->SetColor(engine::Color::White());
  for (const auto& object : hide)
    if (engine::GameObject* go = object.Get()) go->SetActive(true);
}

}  // namespace UI
