#include <functional>

#include "engine/core/random.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/math/animation_curve.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/image.hpp"
#include "ui/screens/level_result/task_row.hpp"

namespace UI {

void StarFlight::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    engine::RectTransform::AddTo(&root)->SetSizeDelta({64, 64});
    auto* image = root.AddComponent<engine::ui::Image>();
    image->SetSprite(engine::Sprites::Load("UI/Icon/OverDialog_Star"));
    image->SetRaycastTarget(false);
  });
}

void StarFlight::PlayPop(engine::GameObject* taskStar, std::function<void()> collect) {
  if (!taskStar) {
    if (collect) collect();
    return;
  }
  taskStar->SetActive(true);
  engine::Transform* t = taskStar->transform();
  t->SetLocalScale({0.0f, 0.0f, 1.0f});
  engine::tweens::Scale(t, engine::Vector3{1.0f, 1.0f, 1.0f}, 0.3f)
      .SetTarget(taskStar)
      .SetEase(engine::Ease::OutBack)
      .OnComplete(std::move(collect));
}

engine::GameObject* StarFlight::Launch(engine::Transform* layer, const engine::GameObject* from) {
  if (!layer || !from) return nullptr;
  RegisterTemplate();
  engine::GameObject* copy = engine::Instantiate(kTemplate, layer);
  if (copy) copy->transform()->SetPosition(from->transform()->position());
  return copy;
}

engine::Routine StarFlight::MoveToStar(engine::Ref<engine::GameObject> copy, engine::Ref<engine::GameObject> target) {
  engine::GameObject* star = copy.Get();
  engine::GameObject* title = target.Get();
  if (!star) co_return;
  const engine::Vector3 start = star->transform()->position();
  const engine::Vector3 end = title ? title->transform()->position() : start;
  engine::RandomStream& cosmetic = engine::Random::Cosmetic();
  const float midX = start.x + cosmetic.Range(-2.0f, 2.0f);
  const float midY = start.y + cosmetic.Range(-1.0f, 0.0f);
  const engine::AnimationCurve curveX = engine::AnimationCurve::SmoothThrough({{0.0f, start.x}, {0.2f, midX}, {kEnd, end.x}});
  const engine::AnimationCurve curveY = engine::AnimationCurve::SmoothThrough({{0.0f, start.y}, {0.2f, midY}, {kEnd, end.y}});
  const double began = engine::Time::time();
  float progress = 0.0f;
  while (true) {
    co_await engine::Wait::FixedStep();
    star = copy.Get();
    if (progress >= kEnd) {
      if (star) engine::Destroy(star);
      if (engine::GameObject* shown = target.Get()) shown->SetActive(true);
      co_return;
    }
    progress = static_cast<float>((engine::Time::time() - began) / kDuration);
    if (star) star->transform()->SetPosition({curveX.Evaluate(progress), curveY.Evaluate(progress), start.z});
  }
}

}  // namespace UI
