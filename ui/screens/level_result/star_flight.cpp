/*
 * Animates a star from a met task to the title and builds the shared parts of the result dialogs.
 * PlayPop scales the row's star up and then runs a callback. Collect picks the next title star,
 * Launch places a copy on the row's star, and MoveToStar carries it over. The title star appears
 * when the flight ends, or at once if no copy could be made. topCurrentIndex belongs to the caller
 * and grows with each Collect, so title stars fill from left to right whichever tasks were met.
 */
#include <functional>
#include <string>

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
  // Without a star to animate the callback still runs, immediately, so the title star is not lost.
  if (!taskStar) {
    if (collect) collect();
    return;
  }
  taskStar->SetActive(true);
  engine::Transform* t = taskStar->transform();
  // Starts from nothing on x and y. OutBack overshoots full size briefly before it settles, which
  // makes the pop.
  t->SetLocalScale({0.0f, 0.0f, 1.0f});
  engine::tweens::Scale(t, engine::Vector3{1.0f, 1.0f, 1.0f}, 0.3f)
      .SetTarget(taskStar)
      .SetEase(engine::Ease::OutBack)
      .OnComplete(std::move(collect));
}

engine::GameObject* StarFlight::Launch(engine::Transform* layer, const engine::GameObject* from) {
  if (!layer || !from) return nullptr;
  // Registered on first use, so callers need no setup before the first flight.
  RegisterTemplate();
  engine::GameObject* copy = engine::Instantiate(kTemplate, layer);
  // The copy has a different parent from the row's star, so the world position is copied; a local
  // one would put it elsewhere.
  if (copy) copy->transform()->SetPosition(from->transform()->position());
  return copy;
}

engine::Routine StarFlight::MoveToStar(engine::Ref<engine::GameObject> copy, engine::Ref<engine::GameObject> target) {
  engine::GameObject* star = copy.Get();
  engine::GameObject* title = target.Get();
  if (!star) co_return;
  const engine::Vector3 start = star->transform()->position();
  // Without a title star the curves end where they began: the copy swings out, comes back and is
  // still destroyed.
  const engine::Vector3 end = title ? title->transform()->position() : start;
  engine::RandomStream& cosmetic = engine::Random::Cosmetic();
  const float midX = start.x + cosmetic.Range(-2.0f, 2.0f);
  const float midY = start.y + cosmetic.Range(-1.0f, 0.0f);
  const engine::AnimationCurve curveX = engine::AnimationCurve::SmoothThrough({{0.0f, start.x}, {0.2f, midX}, {kEnd, end.x}});
  const engine::AnimationCurve curveY = engine::AnimationCurve::SmoothThrough({{0.0f, start.y}, {0.2f, midY}, {kEnd, end.y}});
  const double began = engine::Time::time();
  float progress = 0.0f;
  // Progress is game seconds divided by 2.5, so the middle key at 0.2 is passed after 0.5 s and
  // the end at 0.4 after 1 s. The end test comes before the update, so the copy stays at its final
  // position for one step before it is removed.
  while (true) {
    co_await engine::Wait::FixedStep();
    // Looked up again after each wait, since the copy may have been destroyed in between. The
    // flight then runs on without it and still shows the title star.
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

void StarFlight::Collect(engine::Behaviour& dialog, const std::vector<engine::Ref<engine::GameObject>>& taskStar,
                         const std::vector<engine::Ref<engine::GameObject>>& titleStar, int& topCurrentIndex, int index) {
  // Starts from -1 in the dialog, so the first met task takes title star 0. The index advances
  // even when no star is left for it.
  ++topCurrentIndex;
  if (topCurrentIndex < 0 || static_cast<std::size_t>(topCurrentIndex) >= titleStar.size()) return;
  const engine::Ref<engine::GameObject>& target = titleStar[static_cast<std::size_t>(topCurrentIndex)];
  const engine::GameObject* from =
      index >= 0 && static_cast<std::size_t>(index) < taskStar.size() ? taskStar[static_cast<std::size_t>(index)].Get() : nullptr;
  engine::GameObject* copy = Launch(dialog.transform(), from);
  // No copy means no flight, so the title star is shown directly.
  if (!copy) {
    if (engine::GameObject* star = target.Get()) star->SetActive(true);
    return;
  }
  dialog.StartRoutine(MoveToStar(engine::Ref<engine::GameObject>(copy), target));
}

std::vector<engine::Ref<engine::GameObject>> ResultLayout::TitleStars(Kit& kit, engine::GameObject* parent) {
  std::vector<engine::Ref<engine::GameObject>> stars;
  // The stars stand at x = -100, 0 and 100, in the order in which Collect fills them.
  for (int i = 0; i < 3; ++i) {
    engine::ui::Image* star =
        kit.Icon(parent, "Star" + std::to_string(i), "UI/Icon/OverDialog_Star", {72, 72}, {-100.0f + 100.0f * i, 0});
    star->gameObject()->SetActive(false);
    stars.emplace_back(star->gameObject());
  }
  return stars;
}

engine::GameObject* ResultLayout::Row(Kit& kit, engine::GameObject* parent, int index,
                                      std::vector<engine::Ref<engine::GameObject>>& stars,
                                      std::vector<engine::Ref<engine::ui::Text>>& descriptions) {
  // The name is the plain index, which OverDialog::OnTaskItemFinish parses back into a number.
  // Rows 0, 1 and 2 lie at y = 80, 0 and -80.
  engine::GameObject* row = kit.Node(parent, std::to_string(index), {560, 70}, {0, 80.0f - 80.0f * index});
  engine::ui::Image* star = kit.Icon(row, "Star", "UI/Icon/OverDialog_Star", {56, 56}, {-240, 0});
  star->gameObject()->SetActive(false);
  // Star and description are appended together, so entry i of either list belongs to row i as long
  // as rows are built in order from empty lists.
  stars.emplace_back(star->gameObject());
  descriptions.emplace_back(kit.Value(row, "Des", {440, 60}, {40, 0}, 28, engine::ui::TextAnchor::MiddleLeft));
  return row;
}

std::vector<engine::Ref<ItemIcon>> ResultLayout::RewardSlots(Kit& kit, engine::GameObject* parent, int count) {
  std::vector<engine::Ref<ItemIcon>> slots;
  for (int i = 0; i < count; ++i) {
    // Slots start at x = -180 and are 180 apart, so three of them, at -180, 0 and 180, are centred
    // in the parent.
    ItemIcon* icon = ItemWidgets::BuildItemIcon(kit, parent, "Item" + std::to_string(i),
                                                {-180.0f + 180.0f * static_cast<float>(i), 12}, 96, true);
    icon->gameObject()->SetActive(false);
    slots.emplace_back(icon);
  }
  return slots;
}

void ResultLayout::ShowReward(const std::vector<engine::Ref<ItemIcon>>& slots, std::size_t i, const Item& item) {
  // A reward beyond the last slot is skipped without an error.
  if (i >= slots.size()) return;
  ItemIcon* icon = slots[i].Get();
  if (!icon) return;
  icon->gameObject()->SetActive(true);
  icon->SetItem(item);
}

}  // namespace UI
