/*
 * Shows and builds a plain home page of backdrop and title, whose component applies the music
 * setting when it awakes.
 */
#include "ui/screens/home/home_page.hpp"

#include "ui/screens/audio/music.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace UI {

void HomePage::Show() {
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning("HomePage: no screen stack to open the home page on");
    return;
  }
  menu->Cover({kTemplate});
}

void HomePage::Awake() {
  if (Music* music = Music::Ins()) music->UpdateSetting();
}

void HomePage::RegisterTemplate() {
  // HomeController registers under the same template name, so whichever comes first keeps it and
  // the other leaves it alone.
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    engine::ui::Image* back = root.AddComponent<engine::ui::Image>();
    back->SetSprite(engine::Sprites::Load("UI/BG/bg_home"));
    kit.Label(&root, "Title", {640, 120}, {0, 480}, 56);
    root.AddComponent<HomePage>();
  });
}

}  // namespace UI
