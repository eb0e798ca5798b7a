/*
 * Builds UI objects in code under one template root and derives their sprite paths and text keys
 * from their names. The builders create an object under the given parent, or under the root when
 * the parent is null, set its rectangle and then add components to it. The default sprite of a
 * panel, the sprite of a button and the key of a label are made from the template's name and the
 * element's own, so renaming an element also changes which art and text it looks up.
 * RegisterCommonTemplates uses the same builders inside the callbacks it registers.
 */
#include "ui/screens/kit/kit.hpp"

#include <algorithm>

#include "engine/render/sprite.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/layout.hpp"
#include "framework/localization/text_components.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace UI {

namespace {
// Keeps what follows the last slash: "UI/BaseDialog" gives "BaseDialog", and a path without a
// slash comes back whole.
std::string LastPart(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Reuses a RectTransform that is already there, so the helpers below work both on new objects and
// on a root that has one.
engine::RectTransform* Rect(engine::GameObject* go) {
  engine::RectTransform* rect = engine::RectTransform::Of(go);
  return rect ? rect : engine::RectTransform::AddTo(go);
}

// Both anchors meet in the parent's middle, so the size delta is the full size and the position is
// the offset between the two centres.
void Centre(engine::GameObject* go, engine::Vector2 size, engine::Vector2 pos) {
  engine::RectTransform* rect = Rect(go);
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(pos);
}

// With the anchors in the parent's corners the offsets are distances from its edges, and the
// element follows the parent's size. An inset of 6 leaves it 12 units narrower and 12 units lower
// than the parent.
void StretchRect(engine::GameObject* go, float inset) {
  engine::RectTransform* rect = Rect(go);
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetOffsetMin({inset, inset});
  rect->SetOffsetMax({-inset, -inset});
}

engine::ui::Text* MakeText(engine::GameObject* go, int fontSize, engine::ui::TextAnchor anchor) {
  auto* text = go->AddComponent<engine::ui::Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(anchor);
  text->SetColor(engine::Color::White());
  // Text takes no raycasts, so the label inside a button leaves the hit to the button's own image.
  text->SetRaycastTarget(false);
  text->SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
  // Long text wraps at the width and may run past the height instead of being cut off.
  text->SetVerticalOverflow(engine::ui::VerticalWrapMode::Overflow);
  return text;
}
}  // namespace

// Holds a bare pointer to the root and does not own it, so a Kit must not be used after that
// object is gone. Making another Kit on the same root stretches the root again.
Kit::Kit(engine::GameObject& root, std::string_view templatePath) : root_(&root), name_(LastPart(templatePath)) {
  StretchRect(root_, 0.0f);
}

// Gives the key without a live object: "UI/BaseDialog" with "Top/Title" becomes
// "BaseDialog_Top_Title". An empty element path gives the template's name alone.
std::string Kit::KeyOf(std::string_view templatePath, std::string_view elementPath) {
  std::string key = LastPart(templatePath);
  if (!elementPath.empty()) {
    key += '_';
    key += elementPath;
  }
  std::replace(key.begin(), key.end(), '/', '_');
  return key;
}

// Climbs from the element to the root, putting each name in front of the path. The root's own
// object name is left out because name_ stands for it, so the root itself yields just name_. The
// element must already be parented, or the names above it are missing from the key.
std::string Kit::KeyOf(const engine::GameObject* element) const {
  std::string path;
  for (const engine::Transform* t = element->transform(); t && t->gameObject() != root_; t = t->parent())
    path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "_" + path;
  return path.empty() ? name_ : name_ + "_" + path;
}

engine::GameObject* Kit::Node(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos) {
  engine::GameObject* go = engine::GameObject::Create(std::move(name), (parent ? parent : root_)->transform());
  Centre(go, size, pos);
  return go;
}

engine::GameObject* Kit::Stretch(engine::GameObject* parent, std::string name, float inset) {
  engine::GameObject* go = engine::GameObject::Create(std::move(name), (parent ? parent : root_)->transform());
  StretchRect(go, inset);
  return go;
}

engine::ui::Image* Kit::Panel(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos,
                              std::string sprite) {
  // The default path needs `name`, so it is built before the name is moved into Node.
  if (sprite.empty()) sprite = "UI/Panel/" + name_ + "_" + name;
  engine::GameObject* go = Node(parent, std::move(name), size, pos);
  auto* image = go->AddComponent<engine::ui::Image>();
  image->SetSprite(engine::Sprites::Load(sprite));
  image->SetType(engine::ui::ImageType::Sliced);
  return image;
}

engine::ui::Image* Kit::Icon(engine::GameObject* parent, std::string name, std::string_view sprite, engine::Vector2 size,
                             engine::Vector2 pos) {
  engine::GameObject* go = Node(parent, std::move(name), size, pos);
  auto* image = go->AddComponent<engine::ui::Image>();
  image->SetSprite(engine::Sprites::Load(sprite));
  image->SetRaycastTarget(false);
  return image;
}

engine::ui::Text* Kit::Label(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos,
                             int fontSize, engine::ui::TextAnchor anchor) {
  engine::GameObject* go = Node(parent, std::move(name), size, pos);
  engine::ui::Text* text = MakeText(go, fontSize, anchor);
  // The key can be taken only now, because KeyOf reads it from the object's place in the
  // hierarchy.
  go->AddComponent<VelLocalization::TextHelper>()->Key = KeyOf(go);
  return text;
}

engine::ui::Text* Kit::Value(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos,
                             int fontSize, engine::ui::TextAnchor anchor) {
  return MakeText(Node(parent, std::move(name), size, pos), fontSize, anchor);
}

engine::ui::Button* Kit::Button(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos,
                                bool labelled) {
  // Built first because `name` is moved away on the next line.
  const std::string sprite = "UI/Button/" + name_ + "_" + name;
  engine::GameObject* go = Node(parent, std::move(name), size, pos);
  auto* image = go->AddComponent<engine::ui::Image>();
  image->SetSprite(engine::Sprites::Load(sprite));
  image->SetType(engine::ui::ImageType::Sliced);
  auto* button = go->AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(image);
  go->AddComponent<MyButton>();
  if (labelled) {
    engine::GameObject* label = Stretch(go, "Text", 6.0f);
    // The font is 40% of the button's height, but at least 20: a height of 96 gives 38, a height
    // of 40 would give 16 and is raised to 20.
    MakeText(label, std::max(20, static_cast<int>(size.y * 0.4f)), engine::ui::TextAnchor::MiddleCenter);
    // The label is a child named "Text", so the button "Ok" of "BaseDialog" gets the key
    // "BaseDialog_Ok_Text".
    label->AddComponent<VelLocalization::TextHelper>()->Key = KeyOf(label);
  }
  return button;
}

engine::ui::Button* Kit::BackButton(engine::GameObject* parent, std::string name) {
  engine::GameObject* holder = parent ? parent : root_;
  engine::GameObject* go = engine::GameObject::Create(std::move(name), holder->transform());
  engine::RectTransform* rect = Rect(go);
  // Anchors and pivot share the parent's top left corner, so {16, -16} below is a margin of 16
  // units from the left and top edges on a parent of whatever size.
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({0, 1});
  rect->SetPivot({0, 1});
  rect->SetSizeDelta({96, 96});
  rect->SetAnchoredPosition({16, -16});
  auto* image = go->AddComponent<engine::ui::Image>();
  image->SetSprite(engine::Sprites::Load("UI/Button/BackBtn"));
  auto* button = go->AddComponent<engine::ui::Button>();
  button->SetTargetGraphic(image);
  go->AddComponent<MyButton>();
  go->AddComponent<MenuBackBtn>();
  return button;
}

engine::GameObject* Kit::List(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos,
                              float spacing) {
  engine::GameObject* go = Node(parent, std::move(name), size, pos);
  auto* layout = go->AddComponent<engine::ui::VerticalLayoutGroup>();
  layout->SetSpacing(spacing);
  layout->SetChildAlignment(engine::ui::TextAnchor::UpperCenter);
  layout->SetChildControlWidth(true);
  // Rows are given the list's width but keep their own height, so each row must set its height
  // itself.
  layout->SetChildControlHeight(false);
  return go;
}

std::vector<engine::ui::Button*> Kit::TabBar(engine::GameObject* parent, std::string name, engine::Vector2 size,
                                             engine::Vector2 pos, const std::vector<std::string>& tabs) {
  engine::GameObject* bar = Node(parent, std::move(name), size, pos);
  std::vector<engine::ui::Button*> buttons;
  // An empty tab list skips the division; the bar is still created and the result is empty.
  const float width = tabs.empty() ? 0.0f : size.x / static_cast<float>(tabs.size());
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    // Centre of slot i, measured from the bar's middle. For a width of 600 and three tabs the
    // slots are 200 wide, the centres lie at -200, 0 and 200, and each button is 192 wide, which
    // leaves a gap of 8.
    const float x = -size.x / 2 + width * (static_cast<float>(i) + 0.5f);
    buttons.push_back(Button(bar, tabs[i], {width - 8.0f, size.y}, {x, 0.0f}));
  }
  return buttons;
}

void Kit::RegisterCommonTemplates() {
  // The backdrop's presence stands for both templates, since they are registered together below;
  // one added to this function is covered by the same check.
  if (engine::Templates::Contains("UI/AlphaBG")) return;
  engine::Templates::Register("UI/AlphaBG", [](engine::GameObject& root) {
    // Made for its constructor, which stretches the root so that the tint covers the whole parent.
    Kit kit(root, "UI/AlphaBG");
    auto* image = root.AddComponent<engine::ui::Image>();
    image->SetColor({0.0f, 0.0f, 0.0f, 0.7f});
  });
  engine::Templates::Register(CommonTip::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, CommonTip::kTemplate);
    auto* group = root.AddComponent<engine::ui::CanvasGroup>();
    // The tip lies over other screens, so its whole group lets input through to them.
    group->SetBlocksRaycasts(false);
    engine::ui::Image* back = kit.Panel(&root, "Back", {560, 96}, {0, 0}, "UI/Panel/CommonTip");
    back->SetColor({0.1f, 0.1f, 0.15f, 0.85f});
    back->SetRaycastTarget(false);
    engine::ui::Text* content = kit.Value(back->gameObject(), "Content", {520, 80}, {}, 30);
    auto* tip = root.AddComponent<CommonTip>();
    tip->canvasGroup = group;
    tip->content = content;
  });
}

}  // namespace UI
