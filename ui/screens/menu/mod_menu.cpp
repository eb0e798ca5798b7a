#include "ui/screens/menu/mod_menu.hpp"

namespace UI {

void ModMenu::RebuildScreens() {
  ModMenu* menu = Ins();
  if (!menu) {
    engine::Log::Warning("ModMenu: no screen stack to rebuild");
    return;
  }
  menu->Clean(true);
  menu->Cover({kHomePage}, false, {});
}

}  // namespace UI
