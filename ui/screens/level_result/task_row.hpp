#pragma once
// TaskRow<Dialog>: a task row of a result dialog ("0", "1" or "2" after its index) that reports
// itself to its dialog once its reveal (a short pause per row) has ended, through
// Dialog::OnTaskItemFinish(row object). The rows of both result dialogs report within the first
// second, before the reward routine walks the list.

#include "engine/core/engine.hpp"
#include "engine/core/routine.hpp"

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
