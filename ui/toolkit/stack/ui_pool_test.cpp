/*
 * Wires three demonstration buttons to a pool. Only the latest spawned instance is remembered, so
 * earlier ones stay handed out when another is spawned.
 */
#include "ui/toolkit/stack/ui_pool_test.hpp"

#include <utility>

#include "ui/toolkit/stack/demo_button.hpp"

namespace VelUI {

void UIPoolTest::Awake() {
  LayoutButton("ins", [this] { Ins(); });
  LayoutButton("despawn", [this] { DespawnIns(); });
  LayoutButton("destroy", [this] { DestroyIns(); });
}

void UIPoolTest::LayoutButton(const std::string& text, std::function<void()> onClick) {
  // The counter starts at 0, so the three buttons get indexes 0, 1 and 2.
  LayoutDemoButton(transform(), buttons_++, text, std::move(onClick));
}

void UIPoolTest::Ins() {
  if (UIPool* p = pool.Get()) ins = engine::Ref<engine::GameObject>(p->Spawn(prefab1));
}

void UIPoolTest::DespawnIns() {
  if (UIPool* p = pool.Get()) p->Despawn(ins.Get(), false);
}

void UIPoolTest::DestroyIns() {
  if (UIPool* p = pool.Get()) p->Despawn(ins.Get(), true);
}

}  // namespace VelUI
