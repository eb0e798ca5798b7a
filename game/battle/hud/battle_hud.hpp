#pragma once
// The battle HUD: the top bar UITopScore (score, coins, diamonds, the wave bar with its two
// stage markers and the objects shown after the fly-in), the hit-point label
// PlayerHpController that follows the plane, the ring PlayerWaitCircle under the plane, the
// slow-motion mask PauseMask and the help overlay's placement PlayHelp.
//
// Clocks: the score, counter and wave-bar tweens and the heal display's 3 s run in scaled time;
// the label's blink waits 0.15 s of real time, and the mask and circle tweens run in real time,
// so they go on under the mask's 0.1 and while the battle is frozen at 0.
//
// Every scene reference is a weak handle filled by the scene; one that is missing is skipped.

#include <array>
#include <string>
#include <vector>

#include "client/host/client_event.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "framework/util/singleton.hpp"
#include "game/data/decimal.hpp"
#include "game/opponents/stage_data.hpp"

namespace Game {

class UITopScore : public Singleton<UITopScore> {
 public:
  engine::Ref<engine::ui::Text> scoreText, coinText, diamondText;
  engine::Ref<engine::Transform> CoinIcon, diamondIcon;
  engine::Ref<engine::ui::Slider> levelProgress;
  engine::Ref<engine::ui::Image> sliderFg;
  engine::Ref<engine::ui::Text> progressDes;
  std::vector<engine::Ref<engine::GameObject>> hideByFlyObjInNormal, hideByFlyObjInBoss;
  std::array<engine::Ref<engine::ui::Image>, 2> progressPoints;
  std::array<engine::Ref<engine::GameObject>, 2> bgTween;
  int totalWaves = 0, point1Waves = 0, point2Waves = 0;
  engine::TweenHandle tw, tw1;

  // Places the stage markers from the level's stages (two or more; fewer is a data error:
  // what exists is placed and the error logged).
  void InitLevelProgressPoint(const std::vector<StageData>& stages);
  // The wave bar moves to `progress` (0..1) in 0.2 s; the highlights follow `currentWave`.
  void SetSliderProgress(float progress, int currentWave);
  void FreshCoin(const _Scripts::Decimal& count);
  void FreshDiamond(int diamond);
  // Shows the boss set (a boss fight) or the normal set of objects after the fly-in.
  void ShowHideObj();
  // Listener of EventManager.playScoreChanged: [0] the score.
  void ReflashScoreUI(GameClient::ClientEvent& event, const GameClient::EventArgs& args);

  // The last target the bar was given and its wave.
  float progress() const { return progress_; }
  int wave() const { return wave_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Pop(engine::Transform* icon);
  float progress_ = 0.0f;
  int wave_ = 0;
  bool listening_ = false;
  std::string buffer_;
};

class PlayerHpController : public Singleton<PlayerHpController> {
 public:
  engine::Ref<engine::GameObject> hpObj, hard;
  engine::Ref<engine::ui::Text> hpLabel;
  engine::Vector3 _topVe{0.0f, 0.7f, 0.0f};
  engine::Vector3 _rightVe{-0.8f, 0.4f, 0.0f};
  engine::Vector3 _leftVe{0.8f, 0.4f, 0.0f};
  bool _showHp = false, _showTop = false;
  float _sharkTime = 3.0f;

  // Shows or hides the label, above the plane (showTop) or beside it, placed at once.
  void ChangeHp(bool show, bool showTop);
  // Listener of EventManager.PlayerHpChanged: [0] health after / full, [1] the change.
  void RefreshHp(GameClient::ClientEvent& event, const GameClient::EventArgs& args);
  // Where the label goes for the plane's position now.
  engine::Vector3 TargetPoint() const;
  bool shown() const { return _showHp; }
  // Blink turns (hard hidden and shown again) made by the running or last blink.
  int blinkTurns() const { return blinkTurns_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine SharkHpObj(bool shark);
  engine::RoutineHandle blink_;
  engine::TweenHandle follow_;
  bool listening_ = false;
  int blinkTurns_ = 0;
  std::string buffer_;
};

class PlayerWaitCircle : public Singleton<PlayerWaitCircle> {
 public:
  engine::Ref<engine::SpriteRenderer> waitCircle;
  engine::Color _waitCircleColor{1, 1, 1, 1};
  engine::TweenHandle startTw, ShowTw, HideTw;

  void ShowWaitCircleByBegin();
  void ShowWaitCircleByPause();
  void HideWaitCircle();

 protected:
  void Awake() override;
};

class PauseMask : public Singleton<PauseMask> {
 public:
  static constexpr float kSlowScale = 0.1f;
  engine::Ref<engine::SpriteRenderer> mask;
  engine::Ref<engine::GameObject> tip;
  engine::TweenHandle tw;

  // Slows a battle running at 1 down to 0.1 under the mask; nothing during the fly-in.
  void ShowMask();
  // Lifts the mask; undoes only its own slow motion (1 only while the time scale is still the
  // 0.1 it set), so a battle another part froze stays frozen. Nothing during the fly-in.
  void HideMask();
  bool shown() const { return shown_; }

 private:
  bool shown_ = false;
};

// Places the help overlay above the plane on tall screens (height / width ≥ 2).
class PlayHelp : public engine::Behaviour {
 protected:
  void Start() override;
};

}  // namespace Game
