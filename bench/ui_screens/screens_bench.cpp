// Opening a dialog over a page on the game's screen stack: the backdrop and a kit-built dialog
// (a panel, a title, twelve rows of an icon, a label and a button, a back button) overlaid on a
// kit-built page, one frame drawn headless, then closed with Back(true) so that every opening
// builds the dialog anew in the current language. Aim: under 8 ms per opening.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/kit/screen_shell.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

void RegisterTemplates() {
  engine::Templates::Register("UI/BenchPage", [](engine::GameObject& root) {
    UI::Kit kit(root, "UI/BenchPage");
    root.AddComponent<engine::ui::Image>();
    kit.BackButton(&root);
    for (int i = 0; i < 6; ++i) kit.Button(&root, "Entry" + std::to_string(i), {300, 90}, {0, 300.0f - 120.0f * i});
  });
  engine::Templates::Register("UI/BenchDialog", [](engine::GameObject& root) {
    UI::Kit kit(root, "UI/BenchDialog");
    engine::ui::Image* panel = kit.Panel(&root, "Panel", {640, 1000});
    kit.Label(panel->gameObject(), "Title", {500, 80}, {0, 440}, 44);
    engine::GameObject* list = kit.List(panel->gameObject(), "List", {600, 800}, {0, -40});
    for (int i = 0; i < 12; ++i) {
      engine::GameObject* row = kit.Node(list, "Row" + std::to_string(i), {600, 60});
      kit.Icon(row, "Icon", "Atlas/ItemIcon/3001", {56, 56}, {-260, 0});
      kit.Value(row, "Name", {300, 50}, {-40, 0}, 26)->SetText("row " + std::to_string(i));
      kit.Button(row, "Get", {140, 50}, {220, 0});
    }
    kit.BackButton(panel->gameObject());
  });
}

void BM_OpenDialogOverPage(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>()->SetOrthographic(true);
  UI::ScreenShell::Build(false);
  RegisterTemplates();
  engine.Frame();
  UI::ModMenu* menu = UI::ModMenu::Ins();
  menu->Cover({"UI/BenchPage"});
  engine.Frame();
  for (auto _ : state) {
    menu->Overlay({"UI/AlphaBG", "UI/BenchDialog"});
    engine.Frame();
    menu->Back(true);
  }
  engine.Frame();
  engine.Shutdown();
  engine::Templates::Unregister("UI/BenchPage");
  engine::Templates::Unregister("UI/BenchDialog");
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_OpenDialogOverPage)->Unit(benchmark::kMillisecond);

}  // namespace
