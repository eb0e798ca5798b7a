/*
 * Builds a demonstration button from code, as an image and button object with a stretched text
 * child.
 */
#include "ui/toolkit/stack/demo_button.hpp"

#include <utility>

#include "engine/core/rect_transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace VelUI {

engine::ui::Button* LayoutDemoButton(engine::Transform* parent, int index, const std::string& text,
                                     std::function<void()> onClick) {
  engine::GameObject* go = engine::GameObject::Create("btn_" + text, parent);
  engine::RectTransform* rt = engine::RectTransform::AddTo(go);
  // Anchors and pivot all sit at the top left, so the position below is that of the button's top
  // left corner, and negative y goes down.
  rt->SetAnchorMin({0, 1});
  rt->SetAnchorMax({0, 1});
  rt->SetPivot({0, 1});
  rt->SetSizeDelta({240, 60});
  // Steps of 70 leave a gap of 10 between buttons 60 high: index 0 sits at y -20, index 2 at -160.
  rt->SetAnchoredPosition({20, -20.0f - 70.0f * static_cast<float>(index)});
  go->AddComponent<engine::ui::Image>()->SetSprite(engine::Sprites::Load("UI/Common/btn_demo"));
  auto* button = go->AddComponent<engine::ui::Button>();
  button->onClick().AddListener(std::move(onClick));

  engine::GameObject* label = engine::GameObject::Create("Label", go->transform());
  engine::RectTransform* lrt = engine::RectTransform::AddTo(label);
  // Anchors at opposite corners with zero offsets make the label fill the button.
  lrt->SetAnchorMin({0, 0});
  lrt->SetAnchorMax({1, 1});
  lrt->SetOffsetMin({0, 0});
  lrt->SetOffsetMax({0, 0});
  auto* t = label->AddComponent<engine::ui::Text>();
  t->SetFontSize(24);
  t->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  t->SetText(text);
  return button;
}

}  // namespace VelUI
