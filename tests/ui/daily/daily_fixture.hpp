#pragma once
// The game booted into "Main" at a fixed clock in UTC, for the sign-in, tasks and settings
// tests: the clock moves only when a test moves it.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "tests/ui/items/items_fixture.hpp"
#include "framework/util/time_util.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace daily_test {

class DailyTest : public items_test::ItemsTest {
 protected:
  // The start of the test's day, 2026-06-01 00:00 UTC.
  static constexpr std::int64_t kToday = 1780272000;
  static constexpr std::int64_t kDay = 86400;

  DailyTest() {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    now_ = kToday + 9 * 3600;
    UI::TimeUtil::SetClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_)); });
  }
  ~DailyTest() override {
    GameData::SetConfigSource(nullptr);
    UI::TimeUtil::SetClock(nullptr);
    if (savedTz_) {
      ::setenv("TZ", savedTz_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

  // The shipped configuration object with `patch` applied to it.
  static void PatchConfig(std::function<void(JObject&)> patch) {
    const game::tables::TextSource shipped = game::tables::ResourceText();
    GameData::SetConfigSource([shipped, patch](std::string_view path) -> std::optional<std::string> {
      std::optional<std::string> text = shipped(path);
      if (!text) return text;
      auto config = JObject::Parse(*text);
      patch(*config);
      return config->ToString();
    });
  }

  // Closes every group above the home page.
  void CloseAll() {
    for (int i = 0; i < 10 && TopScreen() != UI::ModMenu::kHomePage; ++i) {
      UI::ModMenu::Ins()->Back(true);
      Frames(2);
    }
  }

  // The groups on the top page of the main stack.
  static std::size_t Groups() {
    const UI::ModMenu* menu = UI::ModMenu::Ins();
    return menu && !menu->Pages().empty() ? menu->Pages().back()->groups.size() : 0;
  }

  // The reward popup on top, or none.
  static UI::GetItemDialog* Popup() {
    const VelUI::UIGroup* group = UI::ModMenu::Ins()->TopGroup();
    if (!group || group->items.empty()) return nullptr;
    engine::GameObject* go = group->items.back().Instance.Get();
    return go ? go->GetComponent<UI::GetItemDialog>() : nullptr;
  }

  // How many times the tip `text` was shown.
  int Tips(const std::string& text) const {
    int n = 0;
    for (const std::string& line : log_.Messages(engine::LogLevel::Info))
      if (line == "[CommonTip] " + text) ++n;
    return n;
  }

  std::int64_t now_ = 0;

 private:
  std::optional<std::string> savedTz_;
};

}  // namespace daily_test
