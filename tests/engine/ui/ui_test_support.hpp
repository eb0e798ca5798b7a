#pragma once
// A small UI scene for the tests: an engine, a screen of a known size, helpers that make
// canvases and rectangles.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"

namespace engine::ui::testing {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::SetScreenSize(800, 600);
    SortingLayer::Reset();
    Input::Reset();
  }
  void TearDown() override {
    Input::SetSource(nullptr);
    Input::Reset();
    Device::SetScreenSize(720, 1280);
    SortingLayer::Reset();
  }

  // A screen-space overlay canvas with a ray-cast receiver; world units are pixels.
  Canvas* MakeCanvas(const std::string& name, int order = 0) {
    GameObject* go = GameObject::Create(name);
    Canvas* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(order);
    go->AddComponent<GraphicRaycaster>();
    return c;
  }

  // A rectangle of `size` centred at `centre` (in its parent's rectangle, from its
  // bottom-left corner).
  static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = RectTransform::AddTo(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return rt;
  }

  // Injected pointer input, read by the next frame.
  void UseScriptedInput() { Input::SetSource(&input_); }
  void Frame() { engine_.Frame(); }

  Engine engine_;
  RecordingLogSink log_;
  ScriptedInputSource input_;
};

}  // namespace engine::ui::testing
