#pragma once
// TaskRow<Dialog>: a task row of a result dialog ("0", "1" or "2" after its index) that reports
// itself to its dialog once its reveal (a short pause per row) has ended, through
// Dialog::OnTaskItemFinish(row object). The rows of both result dialogs report within the first
// second, before the reward routine walks the list. With it: the star flight and the layout
// parts (title stars, task rows, reward slots) that both result dialogs are built of.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/routine.hpp"
#include "game/data/item.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/screens/kit/kit.hpp"

namespace UI {

template <class Dialog>
class TaskRow : public engine::Behaviour {
 public:
  engine::Ref<Dialog> dialog;
  float delay = 0.2f;

 protected:
  void Start() override { StartRoutine("Reveal", Reveal()); }

 private:
  engine::Routine Reveal() {
    co_await engine::Wait::Seconds(delay);
    if (Dialog* owner = dialog.Get()) owner->OnTaskItemFinish(gameObject());
  }
};

}  // namespace UI

namespace UI {

// The star that flies from a met task's row into the title of a result dialog ("StarPrefab").
class StarFlight {
 public:
  static constexpr const char* kTemplate = "StarPrefab";
  static constexpr float kEnd = 0.4f;       // the progress at which the star arrives
  static constexpr float kDuration = 2.5f;  // progress = game seconds / kDuration
  static void RegisterTemplate();

  // Shows the task star and pops it (a scale tween from 0); `collect` runs when the pop ends.
  static void PlayPop(engine::GameObject* taskStar, std::function<void()> collect);
  // A copy of "StarPrefab" under `layer` (the dialog, so it draws on the dialog's canvas) at the
  // world position of `from`, or none.
  static engine::GameObject* Launch(engine::Transform* layer, const engine::GameObject* from);
  // Moves `copy` a physics step at a time along two three-key curves (x and y over the
  // progress: the start at 0, the start moved by a cosmetic draw of x in [-2, 2] and y in
  // [-1, 0] at 0.2, the target at 0.4); once the progress of the step before has reached 0.4
  // the copy is destroyed and `target` shown.
  static engine::Routine MoveToStar(engine::Ref<engine::GameObject> copy, engine::Ref<engine::GameObject> target);
  // A met task's star has popped: the next title star (topCurrentIndex + 1) gets a flight from
  // task star `index`, run on `dialog`; past the title's stars nothing flies.
  static void Collect(engine::Behaviour& dialog, const std::vector<engine::Ref<engine::GameObject>>& taskStar,
                      const std::vector<engine::Ref<engine::GameObject>>& titleStar, int& topCurrentIndex, int index);
};

// The parts both result dialogs are built of.
class ResultLayout {
 public:
  // Three title stars in a row under `parent`, hidden.
  static std::vector<engine::Ref<engine::GameObject>> TitleStars(Kit& kit, engine::GameObject* parent);
  // Three task rows "0", "1", "2" under `parent`, each with its star (hidden) and description,
  // reporting to `dialog` 0.2, 0.4 and 0.6 s after they start.
  template <class Dialog>
  static void TaskRows(Kit& kit, engine::GameObject* parent, Dialog* dialog) {
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* row = Row(kit, parent, i, dialog->taskStar, dialog->taskDes);
      auto* reporter = row->AddComponent<TaskRow<Dialog>>();
      reporter->dialog = dialog;
      reporter->delay = 0.2f * static_cast<float>(i + 1);
    }
  }
  // `count` reward slots (item icons with their names) in a row under `parent`, hidden.
  static std::vector<engine::Ref<ItemIcon>> RewardSlots(Kit& kit, engine::GameObject* parent, int count);
  // Shows `item` in slot `i` (nothing past the slots).
  static void ShowReward(const std::vector<engine::Ref<ItemIcon>>& slots, std::size_t i, const Item& item);

 private:
  static engine::GameObject* Row(Kit& kit, engine::GameObject* parent, int index,
                                 std::vector<engine::Ref<engine::GameObject>>& stars,
                                 std::vector<engine::Ref<engine::ui::Text>>& descriptions);
};

}  // namespace UI
