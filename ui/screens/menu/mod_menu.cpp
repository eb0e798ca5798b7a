#include "ui/screens/menu/mod_menu.hpp"

namespace UI {
namespace {
engine::Ref<ModMenu>& Instance() {
  static engine::Ref<ModMenu> instance;
  return instance;
}
}  // namespace

ModMenu* ModMenu::Ins() { return Instance().Get(); }

void ModMenu::Awake() { Instance() = engine::Ref<ModMenu>(this); }

void ModMenu::OnDestroy() {
  if (Instance().Get() == this) Instance().Reset();
}

UIGroup* ModMenu::Overlay(const std::vector<std::string>& names, Args) {
  engine::Log::Warning("ModMenu: no screen stack to open " + (names.empty() ? std::string("nothing") : names.back()));
  return nullptr;
}

void ModMenu::Back(bool) { engine::Log::Warning("ModMenu: no screen stack to go back in"); }

}  // namespace UI
