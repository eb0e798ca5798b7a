// Opening the reward popup with ten rewards over a page: the backdrop and "UI/GetItemDialog" with
// ten reward slots built and granted (into an in-memory holder), one frame drawn headless, then
// closed with Back(true). Aim: under 5 ms per opening.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/data/item_holder.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/kit/screen_shell.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

// Keeps the item counts in a map, so grants touch no saved profile.
class Holder final : public IItemHolder {
 public:
  // Looks the type up with find, so asking for an item never held answers 0 and adds no entry.
  int GetItemCount(ItemType type) const override {
    const auto it = held_.find(type);
    return it == held_.end() ? 0 : it->second;
  }
  bool CheckItemAmount(ItemType type, int amount) const override { return GetItemCount(type) >= amount; }
  // A count never falls below zero: holding 3 and changing by -5 stores 0.
  void ChangeItemAmount(ItemType type, int change) override { held_[type] = std::max(0, GetItemCount(type) + change); }

 private:
  std::map<ItemType, int> held_;
};

void BM_OpenRewardPopupWithTenRewards(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  Holder holder;
  // The lambda refers to the local holder, so Current is set back to null before this function
  // returns.
  IItemHolder::Current = [&holder]() -> IItemHolder* { return &holder; };
  engine::Engine engine;
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>()->SetOrthographic(true);
  UI::ScreenShell::Build(false);
  engine::Templates::Register("UI/BenchPage", [](engine::GameObject& root) {
    UI::Kit kit(root, "UI/BenchPage");
    root.AddComponent<engine::ui::Image>();
  });
  engine.Frame();
  UI::ModMenu* menu = UI::ModMenu::Ins();
  // The page is put up once, outside the timing, and stays beneath the popup that each pass opens
  // and closes.
  menu->Cover({"UI/BenchPage"});
  std::vector<GeneralItem> rewards;
  // Ten different ids, five of each, so the popup has ten separate rewards to show.
  for (int id : {3001, 3002, 3003, 3006, 3009, 3012, 3101, 3201, 31001, 36002}) rewards.emplace_back(id, 5);
  engine.Frame();
  for (auto _ : state) {
    UI::GetItemDialog::Show(rewards);
    engine.Frame();
    // Closing is part of the measured time, and it lets the next pass open the popup afresh.
    menu->Back(true);
  }
  engine.Frame();
  // The engine shuts down while the template and the holder are still registered, in case its
  // objects use them until the end.
  engine.Shutdown();
  engine::Templates::Unregister("UI/BenchPage");
  IItemHolder::Current = nullptr;
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_OpenRewardPopupWithTenRewards)->Unit(benchmark::kMillisecond);

}  // namespace
