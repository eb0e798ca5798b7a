#pragma once
// The game's two screen stacks: ModMenu for screens and dialogs, ModTip for tips. Each is a
// UIMod with one static instance, ModMenu::Ins() and ModTip::Ins(), from the moment its object
// comes to life in its scene until the object is destroyed.
//
// ModMenu also roots the game's screens. Coming to life it makes the start-up object from its
// template when none lives (so any scene can be entered first) and, in the scene "Main", opens
// the home page unless the tutorial stands at its first step (the tutorial then leads the new
// player into the first battle). It is the hot-update client's listener: a check at most every
// three hours and again on resume once one has passed, announced patches fetched at once, and
// a restart into "Main" once a fetched patch has passed the follow-up check.
//
// The listener is the screen stack of the scene on show. A stack that goes with its scene while
// it listens (a new player's first battle starts before the start-up's check is answered) hands
// the update, with its patch state, to the next scene's stack. A restart never cuts a battle
// short: one that falls due outside "Main" waits until "Main" is back. Before restarting, the
// progress is saved and the services' tables are dropped, so the new start-up reads the
// patched texts and tables.

#include <cstdint>
#include <string>

#include "client/update/update_listener.hpp"
#include "client/update/update_manager.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/stack/ui_mod.hpp"

namespace UI {

// The update a listening screen stack left behind, with its patch state.
struct UpdateHandover {
  engine::Ref<VelPlugin::Update::UpdateManager> updates;
  int hasPatch = 0;
};

class ModMenu : public VelUI::UIMod<ModMenu>, public VelPlugin::Update::IUpdateListener {
 public:
  static constexpr const char* kHomePage = "UI/BaseDialog";
  // Seconds after a passed check before the next one.
  static constexpr std::int64_t kUpdateInterval = 10800;

  // The template of the start-up object (empty: none is made).
  std::string gameMaster;
  engine::Ref<engine::ui::Text> versionLabel;

  // The language switch's rebuild: destroys every instance of the main stack's pool, shown or
  // idle, then covers the stack with a fresh home page. Pages left below keep their items,
  // whose instances are gone. Without a main stack: a warning, nothing rebuilt.
  static void RebuildScreens();

  // Starts an update check when none has passed within kUpdateInterval seconds.
  void CheckUpdateIfNeed();
  // Restarts the game when a fetched patch has passed its follow-up check.
  void RestartIfUpdate();

  // 0 none, 1 a patch is being fetched, 2 the patch is in place (restart due).
  int hasPatch() const { return hasPatch_; }
  // Unix seconds of the last check that found nothing to update; 0 before the first. One
  // value for the process.
  static std::int64_t passUpdateTime() { return passUpdateTime_; }
  // Also forgets an update handed on by a stack that has gone (tests start afresh).
  static void ResetPassUpdateTime() {
    passUpdateTime_ = 0;
    handover_ = {};
    reloadTables_ = false;
  }

  void OnPassUpdate() override;
  void OnFindMainUpdate(const std::string& info) override;
  void OnFindPatchUpdate(const std::string& info, float size) override;
  void OnPatchDownloadProgress(const std::string& patchName, float currentProgress, int currentPatch,
                               int totalPatch) override;
  void OnPatchDownloadFail(const std::string& error) override { (void)error; }
  void OnPatchDownloadFinish() override {}
  void OnVerifyStart() override {}
  void OnVerifyFail() override {}
  void OnVerifySuccess() override {}
  void OnError(const std::string& error) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pauseStatus) override;

 private:
  // Takes over the update a stack now gone was listening to.
  void TakeOver(VelPlugin::Update::UpdateManager& updates, int hasPatch);

  int hasPatch_ = 0;
  inline static std::int64_t passUpdateTime_ = 0;
  // The update a listening stack left behind when no other stack lived to take it.
  inline static UpdateHandover handover_;
  // A restart into the patched game is under way: the next stack to come to life drops the
  // services' tables before the new start-up.
  inline static bool reloadTables_ = false;
};

class ModTip : public VelUI::UIMod<ModTip> {};

}  // namespace UI
