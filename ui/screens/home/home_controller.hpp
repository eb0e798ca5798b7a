#pragma once
// HomeController: the home page "UI/BaseDialog", the page every screen of "Main" starts from:
// the buttons into every feature screen and the three mode screens, their red points and the
// mode locks, and the one way into a battle (PlayGame).

#include <functional>
#include <string>
#include <vector>

#include "client/host/client_event.hpp"
#include "engine/core/engine.hpp"
#include "game/battle/game_state.hpp"
#include "game/data/screen_seams.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

// The lock badge of a mode button.
class UnlockBtn : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> lockObj;
  engine::Ref<engine::GameObject> textObj;
  void CheckUnlock(bool unlock);
};

class SimpleDisplay;

class HomeController : public VelUI::SingleUiBehaviour<HomeController>, public IHomePage {
 public:
  static constexpr const char* kTemplate = "UI/BaseDialog";

  // Covers the main stack with the home page; without a main stack, a warning.
  static void Show();
  static void RegisterTemplate();
  // Counts the achievement PlayGame, saves the profile, loads the scene "Play" through
  // LoadingBehaviour.LoadingScene and, once it has loaded, GameManager.InitGame(mode). False
  // (logged) when there is no loader; nothing is counted or saved then.
  static bool PlayGame(GameMode mode);
  // Some dialog lies over the current page of the main stack.
  static bool IsDialogShowed();

  // Runs `cb` after `wait` seconds of game time, once no dialog lies over the page (looking
  // again every 0.5 s). A callback still waiting when the page is covered or its scene ends is
  // kept and runs once a home page is shown and free again.
  void WaitShowDialog(std::function<void()> cb, float wait) override;
  // Callbacks waiting for a free home page in this process.
  static std::size_t PendingCallbacks();

  // Lays the click guide "Guide/<name>" over the page; the mode button it points at closes it.
  void ShowClickGuide(const std::string& name);
  // The sign-in gift button, until every gift is taken.
  void CheckSignGift() override;
  void CheckTaskRedPoint(GameClient::ClientEvent&, const GameClient::EventArgs&);
  void CheckTaskRedPoint();
  void CheckOtherRedPoint() override;
  void CheckUnlockBtn();
  // The button groups slide into place: the left and right ones from 750 to their side, the
  // centre one from 300 below.
  void MoveTween();
  void InitGame();

  // Button handlers.
  void ShowExploreDialog();
  void ShowMagazineDialog();
  void ShowDailyCombatDialog();
  void ShowAbyssTrailDialog();
  void ShowEndlessDialog();
  void ShowSignDialog();
  void ShowSignGiftDialog();
  void ShowTaskDialog();
  void ShowLuckySpinDialog();
  void ShowTreasureDialog();
  void ShowLeaderBoard();
  void ShowPackageDialog();
  void ShowSettingDialog();
  void FeedbackClick();

  engine::Ref<engine::Transform> leftBtn, rightBtn, centerBtn;
  engine::Ref<engine::GameObject> taskRedPoint, signRedPoint, luckyRedPoint, feedbackRedPoint;
  engine::Ref<engine::GameObject> signGiftBtn;
  engine::Ref<engine::GameObject> giftEffect;
  engine::Ref<SimpleDisplay> displayPlane;
  engine::Ref<UnlockBtn> dailyCombatBtn, endlessBtn, abyssTrailBtn;
  bool showClickGuide = false;

  void OnUIPause(bool cover) override;
  void OnUIResume(bool cover) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Opens a mode screen once the player has passed its unlock level; else the tip.
  bool ModeOpen(int unlockLevel);
  engine::Routine WaitServices();
  void PumpPending();
};

}  // namespace UI
