#pragma once
// The template kit: what screen templates are built from in code. A Kit wraps the root of one
// template ("UI/BaseDialog": root object "BaseDialog") and adds elements under it: panels,
// buttons that play the click sound, labels, icons, lists, tab bars and back buttons. Art is
// the placeholder of the sprite's path; a label's text key is the template's name and the
// element's path below the root joined by "_" ("BaseDialog_Top_Title"), the pattern of the
// text tables.
//
// Positions and sizes are canvas units of the 720 x 1280 portrait reference, centred on the
// parent unless the element is stretched.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace UI {

class Kit {
 public:
  static constexpr float kWidth = 720.0f;
  static constexpr float kHeight = 1280.0f;

  // `root` is the template's root; `templatePath` its path ("UI/BaseDialog"). The root is
  // stretched over its parent.
  Kit(engine::GameObject& root, std::string_view templatePath);

  engine::GameObject* root() const { return root_; }
  const std::string& name() const { return name_; }
  // The text key of an element: the template's name and its path below the root.
  std::string KeyOf(const engine::GameObject* element) const;
  static std::string KeyOf(std::string_view templatePath, std::string_view elementPath);

  // An empty rectangle.
  engine::GameObject* Node(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos = {});
  // A rectangle stretched over its parent (insets in canvas units).
  engine::GameObject* Stretch(engine::GameObject* parent, std::string name, float inset = 0.0f);
  // A sliced panel picture ("UI/Panel/<template>_<name>" unless a sprite is given).
  engine::ui::Image* Panel(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos = {},
                           std::string sprite = {});
  // A picture of `sprite` (a placeholder when no file exists).
  engine::ui::Image* Icon(engine::GameObject* parent, std::string name, std::string_view sprite, engine::Vector2 size,
                          engine::Vector2 pos = {});
  // A text whose content is the text of its key in the current language.
  engine::ui::Text* Label(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos = {},
                          int fontSize = 32, engine::ui::TextAnchor anchor = engine::ui::TextAnchor::MiddleCenter);
  // A text whose content the screen sets (no key).
  engine::ui::Text* Value(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos = {},
                          int fontSize = 32, engine::ui::TextAnchor anchor = engine::ui::TextAnchor::MiddleCenter);
  // A button that plays the click sound; with `labelled`, a keyed label "Text" inside.
  engine::ui::Button* Button(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos = {},
                             bool labelled = true);
  // The back button at the top left: closes the top group of the main stack, and answers
  // Escape while that group is on top.
  engine::ui::Button* BackButton(engine::GameObject* parent, std::string name = "BackBtn");
  // A vertical list of rows.
  engine::GameObject* List(engine::GameObject* parent, std::string name, engine::Vector2 size, engine::Vector2 pos = {},
                           float spacing = 12.0f);
  // A horizontal bar of keyed tab buttons, in order.
  std::vector<engine::ui::Button*> TabBar(engine::GameObject* parent, std::string name, engine::Vector2 size,
                                          engine::Vector2 pos, const std::vector<std::string>& tabs);

  // Registers the common templates: "UI/AlphaBG" (the dialogs' backdrop) and "UI/CommonTip".
  static void RegisterCommonTemplates();

 private:
  engine::GameObject* root_;
  std::string name_;
};

}  // namespace UI
