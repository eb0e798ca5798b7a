/*
 * Shows short messages through one reused tweened object and a busy indicator through a delayed
 * routine. A message finds the live tip or spawns one, then restarts its sequence; the indicator
 * is only switched on and off, and does nothing without a live instance.
 */
#include "ui/screens/tips/common_tip.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/shortcuts.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace UI {

void CommonTip::Show(std::string_view text) {
  // Every tip also goes to the log, so headless runs tell what the player was told.
  engine::Log::Info("[CommonTip] " + std::string(text));
  CommonTip* tip = Ins();
  if (!tip) {
    if (ModTip* tips = ModTip::Ins()) {
      if (engine::GameObject* spawned = tips->Spawn(kTemplate)) tip = spawned->GetComponent<CommonTip>();
    }
  }
  if (tip) tip->OnShow(text);
}

void CommonTip::OnShow(std::string_view text) {
  gameObject()->SetActive(true);
  if (engine::ui::Text* label = content.Get()) label->SetText(std::string(text));
  engine::ui::CanvasGroup* group = canvasGroup.Get();
  if (group) group->SetAlpha(0.0f);
  // The previous sequence has to end first, or its closing callback would hide the tip in the
  // middle of the new message.
  if (!se_.empty()) se_.Kill();
  engine::Transform* t = transform();
  t->SetPosition({0, 0, 0});
  se_ = engine::Tweens::NewSequence();
  if (group) {
    se_.Append(engine::tweens::Fade(group, 1.0f, 0.2f));
    se_.AppendInterval(1.2f);
    se_.Append(engine::tweens::Fade(group, 0.0f, 0.6f));
  } else {
    // Without a group nothing fades, so a plain wait of the same 2.0 s (0.2 + 1.2 + 0.6) keeps the
    // tip up.
    se_.AppendInterval(Duration);
  }
  engine::Ref<engine::GameObject> self(gameObject());
  se_.AppendCallback([self] {
    if (engine::GameObject* go = self.Get()) go->SetActive(false);
  });
  // Inserted at 0, the rise runs beside the fade and adds nothing to the total length.
  se_.Insert(0.0f, engine::tweens::Move(t, {0, 0, 0}, 0.4f).From(engine::Vector3{0, -1, 0}));
  se_.SetUpdate(true);
  se_.SetTarget(this);
}

void CommonTip::OnDestroy() {
  if (!se_.empty()) se_.Kill();
  Singleton<CommonTip>::OnDestroy();
}

void WaitTip::Show() {
  if (WaitTip* tip = Ins()) tip->onShow();
}

void WaitTip::Hide() {
  if (WaitTip* tip = Ins()) tip->onHide();
}

bool WaitTip::IsShown() {
  const WaitTip* tip = Ins();
  return tip && tip->gameObject()->activeSelf();
}

void WaitTip::Awake() {
  Singleton<WaitTip>::Awake();
  gameObject()->SetActive(false);
}

void WaitTip::OnDisable() {
  StopAllRoutines();
  // Resetting the opacity here makes the next showing start invisible again.
  if (engine::ui::CanvasGroup* group = CanvasGroup.Get()) {
    engine::Tweens::KillTarget(group);
    group->SetAlpha(0.0f);
  }
}

namespace {
engine::Routine Reveal(WaitTip* tip) {
  co_await engine::Wait::RealSeconds(1.0);
  tip->gameObject()->SetActive(true);
  // The group is set as target so that KillTarget(group) can stop this fade.
  if (engine::ui::CanvasGroup* group = tip->CanvasGroup.Get())
    engine::tweens::Fade(group, 1.0f, 0.1f).SetUpdate(true).SetTarget(group);
}
}  // namespace

void WaitTip::onShow() {
  gameObject()->SetActive(true);
  // A repeated call drops the pending reveal: calls at 0 s and 0.6 s reveal at 1.6 s.
  StopAllRoutines();
  StartRoutine("Reveal", Reveal(this));
}

void WaitTip::onHide() {
  gameObject()->SetActive(false);
  StopAllRoutines();
  if (engine::ui::CanvasGroup* group = CanvasGroup.Get()) engine::Tweens::KillTarget(group);
}

}  // namespace UI
