#pragma once
// The pool demonstration of a test scene: three buttons that spawn an instance of prefab1 from
// the pool, return it, or return it destroyed. Test scenes only.

#include <functional>
#include <string>

#include "ui/toolkit/stack/ui_pool.hpp"

namespace VelUI {

class UIPoolTest : public engine::Behaviour {
 public:
  engine::Ref<UIPool> pool;
  std::string prefab1;  // a template path
  engine::Ref<engine::GameObject> ins;

  // "ins": spawns prefab1 into ins. "despawn": returns ins. "destroy": returns ins destroyed.
  void Ins();
  void DespawnIns();
  void DestroyIns();

 protected:
  void Awake() override;
  // A button labelled `text` that runs `onClick` when pressed.
  void LayoutButton(const std::string& text, std::function<void()> onClick);

 private:
  int buttons_ = 0;
};

}  // namespace VelUI
