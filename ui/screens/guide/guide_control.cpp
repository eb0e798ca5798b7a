/*
 * Plays a tutorial overlay in and out, and hands the final close to the tutorial service. Play
 * starts a routine that waits, then slides the parts in to the positions they already had and
 * types the text. The flag exit_ links the two directions: once HideGuide sets it, a routine still
 * waiting ends before it shows anything, and further hides do nothing.
 */
#include "ui/screens/guide/guide_control.hpp"

#include "engine/core/routine.hpp"
#include "engine/tween/shortcuts.hpp"

namespace UI {

void GuideControl::Start() {
  if (playOnStart) Play();
}

void GuideControl::Play() {
  if (waitTime > 0.0f) {
    if (engine::Transform* t = icon.Get()) t->gameObject()->SetActive(false);
    if (engine::Transform* t = tip.Get()) t->gameObject()->SetActive(false);
  }
  StopRoutine("PlayIn");
  StartRoutine("PlayIn", PlayIn());
}

engine::Routine GuideControl::PlayIn() {
  if (waitTime > 0.0f) co_await engine::Wait::RealSeconds(waitTime);
  if (exit_) co_return;
  if (engine::Transform* t = icon.Get()) {
    t->gameObject()->SetActive(true);
    engine::Vector3 at = t->localPosition();
    // The current x is the resting place, so it has to be read before the icon is moved off to the
    // left.
    const float x = at.x;
    at.x = -700.0f;
    t->SetLocalPosition(at);
    engine::tweens::LocalMoveX(t, x, 0.3f).SetUpdate(true);
  }
  if (engine::Transform* t = tip.Get()) {
    t->gameObject()->SetActive(true);
    engine::Vector3 at = t->localPosition();
    const float x = at.x;
    at.x = 1000.0f;
    t->SetLocalPosition(at);
    engine::tweens::LocalMoveX(t, x, 0.3f).SetUpdate(true);
  }
  if (engine::ui::Image* m = mask.Get()) engine::tweens::Fade(m, 0.8f, 0.6f).SetUpdate(true);
  engine::ui::Text* text = tipText.Get();
  if (!text) co_return;
  // Types the text in over 0.5 s, then pulses it.
  const std::string full = text->text();
  engine::Ref<engine::ui::Text> ref(text);
  // Counts bytes, not characters. For a two-byte "é" at f = 0.5, n starts at 1, lands on the
  // second byte and moves on to 2, so the character appears whole.
  const int length = static_cast<int>(full.size());
  text->SetText("");
  engine::Tweens::Value<float>(0.0f, 1.0f, 0.5f,
                               [ref, full, length](const float& f) {
                                 engine::ui::Text* t = ref.Get();
                                 if (!t) return;
                                 // Whole UTF-8 characters only.
                                 std::size_t n = static_cast<std::size_t>(f * static_cast<float>(length));
                                 while (n < full.size() && (static_cast<unsigned char>(full[n]) & 0xC0) == 0x80) ++n;
                                 t->SetText(full.substr(0, n));
                               })
      .SetTarget(text)
      .SetUpdate(true)
      .OnComplete([ref] {
        if (engine::ui::Text* t = ref.Get())
          engine::tweens::Scale(t->transform(), 1.05f, 0.6f).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true);
      });
}

void GuideControl::HideGuide(float nextTime) {
  if (exit_) return;
  exit_ = true;
  if (engine::Transform* t = icon.Get()) engine::tweens::LocalMoveX(t, -700.0f, 0.3f).SetUpdate(true);
  if (engine::ui::Image* m = mask.Get()) engine::tweens::Fade(m, 0.0f, 0.3f).SetUpdate(true);
  const GuideStep mine = step;
  // Captures copies of the step and time instead of this component, so running it at the tween's
  // end does not touch the component.
  auto done = [mine, nextTime] {
    if (GuideService* guide = Services::Guide()) guide->HideGuide(mine, nextTime);
  };
  engine::Transform* t = tip.Get();
  // A missing or inactive tip, as during the wait before PlayIn, has no slide to wait for, so the
  // step closes at once.
  if (!t || !t->gameObject()->activeInHierarchy()) {
    done();
    return;
  }
  engine::tweens::LocalMoveX(t, 1000.0f, 0.3f).SetUpdate(true).OnComplete(done);
}

void GuideControl::ResetTimeScale() { engine::Time::SetTimeScale(1.0f); }

}  // namespace UI
