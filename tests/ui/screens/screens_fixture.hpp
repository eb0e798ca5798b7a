#pragma once
// A profile in a temporary folder, an engine, the game's scenes and a log recorder; Boot loads
// "Main" the way the game starts. Walk drives the screens with the injected mouse and keys.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "client/host/native_module.hpp"
#include "client/services/service_hosts.hpp"
#include "engine/assets/paths.hpp"
#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/json/json_token.hpp"
#include "framework/localization/localized_dict.hpp"
#include "game/battle/play_scene.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_master.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "tests/support/temp_folder.hpp"
#include "ui/screens/daily/sign_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/toolkit/fonts/text_font_reassign.hpp"

namespace screens_test {

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() {
    engine::PlayerPrefs::SetDefaultFolder(prefs_.path);
    engine::Paths::SetPersistentDataDir(prefs_.path);
    GameClient::NativeModule::ResetForTests();
    UI::Services::Reset();
    UI::CommonService::UnlockLevel = nullptr;
    VelPlugin::Localization::LocalizedDict::UnLoad();
    UI::TextFontReassign::onFontReq = nullptr;
    UI::ModMenu::ResetPassUpdateTime();
    Game::PlayScene::Register();  // the plane models and guns the home page's preview shows
    GameMaster::RegisterTemplate();
    // The sign-in dialog opens by itself over a free home page once per process; the tests
    // that want it clear this.
    UI::DailySignDialog::AlreadyShow = true;
    GameClient::ServiceHosts::SetServices("");  // no remote service is asked during a test
  }
  ~ScreensTest() override {
    GameClient::ServiceHosts::Reset();
    engine::Input::SetSource(nullptr);
    engine::Input::Reset();  // a press the battle's pilot held ends with the test
    UI::Services::Reset();
    UI::CommonService::UnlockLevel = nullptr;
    VelPlugin::Localization::LocalizedDict::UnLoad();
    UI::TextFontReassign::onFontReq = nullptr;
    engine::PlayerPrefs::CloseDefault();
    GameClient::NativeModule::ResetForTests();
    engine::Paths::SetPersistentDataDir({});
  }

public:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
        desktop->WaitIdle();
      engine_.Frame();
    }
  }
protected:
  // Frames until `seconds` of real time have passed.
  void RunFor(double seconds) {
    const double end = engine::Time::realtimeSinceStartup() + seconds;
    while (engine::Time::realtimeSinceStartup() < end - 1e-9) Frames(1);
  }

  // The stored profile of a player who has finished the basic tutorial.
  static void MarkTutorialDone() {
    VelPlugin::Data::Json::JObject record;
    record.Set("IsGuideDone", true);
    _Scripts::Utils::SaveJson(UI::CommonService::kRecord, record);
  }

  void Boot() {
    engine::SceneManager::LoadScene(game::scenes::kMain);
    Frames(3);
  }

  // The template of the top group's last screen, or empty.
  static std::string TopScreen() {
    const UI::ModMenu* menu = UI::ModMenu::Ins();
    const VelUI::UIGroup* top = menu ? menu->TopGroup() : nullptr;
    return top && !top->items.empty() ? top->items.back().Prefab : std::string();
  }

  testsupport::TempFolder prefs_{"skyraid-screens"};
  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

// Clicks through the event system with the injected mouse, and presses keys.
class Walk {
 public:
  explicit Walk(ScreensTest& test) : test_(test) { engine::Input::SetSource(&input_); }
  ~Walk() { engine::Input::SetSource(nullptr); }

  engine::ScriptedInputSource& input() { return input_; }

  // The active object of this name in the top group of the main stack, or none.
  static engine::GameObject* Find(std::string_view name) {
    const UI::ModMenu* menu = UI::ModMenu::Ins();
    const VelUI::UIGroup* top = menu ? menu->TopGroup() : nullptr;
    if (!top) return nullptr;
    for (const VelUI::UIItem& item : top->items) {
      if (!item.IsLive()) continue;
      if (engine::GameObject* found = FindUnder(item.Instance.Get(), name)) return found;
    }
    return nullptr;
  }

  // Presses and releases the mouse over the centre of the named button. False when there is
  // no such button on top.
  bool Click(std::string_view name) {
    engine::GameObject* target = Find(name);
    if (!target) return false;
    // A button still sliding into place (a page's groups move in as it opens) is pressed once it
    // stands still, as a player would.
    engine::Vector3 centre = CentreOf(target);
    for (int settle = 0; settle < 120; ++settle) {
      test_.Frames(1);
      target = Find(name);
      if (!target) return false;
      const engine::Vector3 now = CentreOf(target);
      const bool still = now.x == centre.x && now.y == centre.y;
      centre = now;
      if (still) break;
    }
    TapWorld(centre);
    return true;
  }

  // The world centre of an interface object's rectangle.
  static engine::Vector3 CentreOf(engine::GameObject* go) {
    const auto corners = engine::RectTransform::Of(go)->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }

  // Moves the mouse to a screen point, presses and releases it there, a frame apart, and lets
  // two frames pass for what the click started.
  void Tap(engine::Vector2 at) {
    input_.PointerMove(at);
    test_.Frames(1);
    input_.PointerDown(at);
    test_.Frames(1);
    input_.PointerUp(at);
    test_.Frames(2);
  }

  // The same at a world point, seen through the main camera.
  void TapWorld(engine::Vector3 world) {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 screen = camera ? camera->WorldToScreenPoint(world) : world;
    Tap({screen.x, screen.y});
  }

  void Escape() {
    input_.PressKey(engine::KeyCode::Escape);
    test_.Frames(1);
    input_.ReleaseKey(engine::KeyCode::Escape);
    test_.Frames(2);
  }

 private:
  static engine::GameObject* FindUnder(engine::GameObject* go, std::string_view name) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (int i = 0; i < go->transform()->childCount(); ++i)
      if (engine::GameObject* found = FindUnder(go->transform()->GetChild(i)->gameObject(), name)) return found;
    return nullptr;
  }

  ScreensTest& test_;
  engine::ScriptedInputSource input_;
};

}  // namespace screens_test
