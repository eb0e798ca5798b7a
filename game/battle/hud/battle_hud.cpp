/*
 * Draws the battle's HUD: score, coins, diamonds, wave bar, health label, the circle at the plane,
 * the pause mask and the help's position. Score and health arrive as EventManager events,
 * registered in Start and removed in OnDestroy, while GameManager pushes coins, diamonds and wave
 * progress by direct calls. Most changes are shown by short tweens whose handles are kept, so a
 * new one can end the last. Their callbacks hold Refs and look the object up again, because it may
 * be destroyed before the tween ends. GameData::NowBossInfo and the engine's time scale are shared
 * with the rest of the battle.
 */
#include "game/battle/hud/battle_hud.hpp"

#include <any>
#include <cmath>
#include <cstdio>

#include "engine/camera/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/shortcuts.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/player.hpp"
#include "game/data/game_data.hpp"
#include "game/data/utils.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace Game {

namespace {

bool InFlyIn() {
  const GameManager* game = GameManager::Ins();
  return game && game->gameState == GameState::Fly;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

// Writes `text` into `label` without a heap allocation while it fits the string's own buffer.
void Write(engine::ui::Text* label, std::string& buffer, const char* text) {
  // A missing label leaves the buffer untouched, and text equal to what the label already shows
  // returns before SetText.
  if (!label) return;
  buffer.assign(text);
  if (label->text() == buffer) return;
  label->SetText(buffer);
}

// any_cast matches the exact type only, so a float is also looked for as a double or an int: an
// int 1 reads as 1.0. Other types get no conversion, and a missing or mismatched argument gives
// the fallback.
template <class T>
T AnyArg(const GameClient::EventArgs& args, std::size_t i, T fallback) {
  if (i >= args.size()) return fallback;
  if (const T* v = std::any_cast<T>(&args[i])) return *v;
  if constexpr (std::is_same_v<T, float>) {
    if (const double* d = std::any_cast<double>(&args[i])) return static_cast<float>(*d);
    if (const int* n = std::any_cast<int>(&args[i])) return static_cast<float>(*n);
  }
  return fallback;
}

}  // namespace

// ---- UITopScore ----

void UITopScore::Start() {
  EventManager::playScoreChanged.Register(this, &UITopScore::ReflashScoreUI);
  listening_ = true;
}

void UITopScore::OnDestroy() {
  if (listening_) EventManager::playScoreChanged.Remove(this, &UITopScore::ReflashScoreUI);
  listening_ = false;
  // Static data that outlives the scene. Clearing it with the HUD keeps this battle's boss from
  // turning the next ordinary level into a boss battle.
  GameData::NowBossInfo.reset();
  Singleton::OnDestroy();
}

void UITopScore::ReflashScoreUI(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  // Ending the running pop first lets its OnKill put the scale back to 1. The new tween takes the
  // label's current scale as its end, so starting from a half-finished pop would otherwise aim at
  // an enlarged size.
  tw1.Kill();
  char text[24];
  // Pads to eight digits: 1234 shows as 00001234. Longer numbers are written in full.
  std::snprintf(text, sizeof text, "%08d", AnyArg<int>(args, 0, 0));
  engine::ui::Text* label = scoreText.Get();
  Write(label, buffer_, text);
  if (!label) return;
  engine::Transform* t = label->transform();
  engine::Ref<engine::Transform> ref(t);
  tw1 = engine::tweens::Scale(t, t->localScale(), 0.2f).From(engine::Vector3{1.3f, 1.3f, 1.0f}).OnKill([ref] {
    if (engine::Transform* live = ref.Get()) live->SetLocalScale({1.0f, 1.0f, 1.0f});
  });
}

// Coins and diamonds share the one handle tw, so a diamond gain cuts a running coin pop short; its
// OnKill still returns the coin icon to normal size.
void UITopScore::Pop(engine::Transform* icon) {
  tw.Kill();
  if (!icon) return;
  engine::Ref<engine::Transform> ref(icon);
  tw = engine::tweens::Scale(icon, icon->localScale(), 0.2f).From(engine::Vector3{1.3f, 1.3f, 1.0f}).OnKill([ref] {
    if (engine::Transform* live = ref.Get()) live->SetLocalScale({1.0f, 1.0f, 1.0f});
  });
}

// Takes the running total and not the gain, so the label needs no memory of earlier calls.
void UITopScore::FreshCoin(const _Scripts::Decimal& count) {
  Pop(CoinIcon.Get());
  _Scripts::Utils::FormatCoin(coinText.Get(), count, 2);
}

void UITopScore::FreshDiamond(int diamond) {
  Pop(diamondIcon.Get());
  char text[16];
  std::snprintf(text, sizeof text, "%d", diamond);
  Write(diamondText.Get(), buffer_, text);
}

void UITopScore::ShowHideObj() {
  // Only switches objects on; the boss info decides which of the two lists appears.
  const auto& objects = GameData::NowBossInfo ? hideByFlyObjInBoss : hideByFlyObjInNormal;
  for (const auto& object : objects) SetActive(object, true);
}

// Places the two marks where the first and second stage end. Stages of 4, 6 and 10 waves give a
// total of 20 and marks at 4 and 10 waves: 510 * 4 / 20 - 250 = -148 and 510 * 10 / 20 - 250 = 5.
// Call it before progress is reported, since SetSliderProgress compares against these wave counts.
void UITopScore::InitLevelProgressPoint(const std::vector<StageData>& stages) {
  if (stages.size() < 2)
    engine::Log::Error("UITopScore: the level has " + std::to_string(stages.size()) +
                       " stage(s); the wave bar needs two or more");
  totalWaves = 0;
  for (const StageData& stage : stages) totalWaves += stage.Waves;
  point1Waves = stages.empty() ? 0 : stages[0].Waves;
  point2Waves = stages.size() < 2 ? 0 : point1Waves + stages[1].Waves;
  const std::size_t placed = std::min<std::size_t>(stages.size(), 2);
  for (std::size_t k = 0; k < 2; ++k) {
    engine::ui::Image* point = progressPoints[k].Get();
    if (!point) continue;
    // With fewer stages the spare mark is hidden, and a total of 0 hides both, which also keeps
    // the division below from running.
    point->gameObject()->SetActive(k < placed && totalWaves > 0);
    if (k >= placed || totalWaves <= 0) continue;
    const int waves = k == 0 ? point1Waves : point2Waves;
    const float y = 510.0f * static_cast<float>(waves) / static_cast<float>(totalWaves) - 250.0f;
    point->transform()->SetLocalPosition({0.0f, y, 0.0f});
  }
  // The second mark stays grey until SetSliderProgress sees the first one reached.
  VelPlugin::UI::UGUIGrey::SetGreyMaterail(progressPoints[1].Get(), true);
  SetActive(bgTween[1], false);
}

void UITopScore::SetSliderProgress(float progress, int currentWave) {
  progress_ = progress;
  wave_ = currentWave;
  // Tests for equality, so a mark reacts only when a call carries exactly its wave number; a count
  // that jumped past it would leave the mark as it was.
  if (currentWave == point1Waves) {
    SetActive(bgTween[0], false);
    SetActive(bgTween[1], true);
    VelPlugin::UI::UGUIGrey::SetGreyMaterail(progressPoints[1].Get(), false);
  } else if (currentWave == point2Waves) {
    SetActive(bgTween[1], false);
  }
  engine::ui::Slider* slider = levelProgress.Get();
  if (!slider) return;
  // Called every tenth of a second while the last enemies live: the tween holds its accessors
  // and its callback in place (no std::function), so a call allocates nothing. It is bound to
  // the slider, so nothing runs once the slider is gone.
  engine::Ref<engine::ui::Image> fill = sliderFg;
  // The percentage is written on completion from the slider's own value, so it changes 0.2 s after
  // the call. It is cut, not rounded: 5/6 shows as 83%.
  engine::Ref<UITopScore> self(this);
  engine::tweens::detail::Bound<float>(
      slider, [from = slider->value()](engine::ui::Slider&) { return from; },
      [fill](engine::ui::Slider& s, float v) {
        s.SetValueWithoutNotify(v);
        if (engine::ui::Image* f = fill.Get()) f->SetFillAmount(v);
      },
      progress, 0.2f)
      .OnComplete([self] {
        UITopScore* me = self.Get();
        engine::ui::Slider* s = me ? me->levelProgress.Get() : nullptr;
        if (!s) return;
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(s->value() * 100.0f));
        Write(me->progressDes.Get(), me->buffer_, text);
      });
}

// ---- PlayerHpController ----

void PlayerHpController::Start() {
  EventManager::PlayerHpChanged.Register(this, &PlayerHpController::RefreshHp);
  listening_ = true;
  Write(hpLabel.Get(), buffer_, "100%");
  // Keeps the label hidden until the first health change.
  ChangeHp(false, false);
}

void PlayerHpController::OnDestroy() {
  if (listening_) EventManager::PlayerHpChanged.Remove(this, &PlayerHpController::RefreshHp);
  listening_ = false;
  Singleton::OnDestroy();
}

// Above the plane when _showTop is set, otherwise at an offset picked by the half of the board the
// plane is in; x = 0 counts as right. Without a plane the offsets start from the origin.
engine::Vector3 PlayerHpController::TargetPoint() const {
  const Player* player = Player::Ins();
  const engine::Vector3 plane = player ? player->transform()->position() : engine::Vector3{};
  engine::Vector3 at = plane + (_showTop ? _topVe : (plane.x >= 0.0f ? _rightVe : _leftVe));
  // The label stays in its canvas's plane.
  if (const engine::GameObject* holder = hpObj.Get()) at.z = holder->transform()->position().z;
  return at;
}

void PlayerHpController::ChangeHp(bool show, bool showTop) {
  _showHp = show;
  _showTop = showTop;
  engine::GameObject* holder = hpObj.Get();
  if (!holder) return;
  holder->transform()->SetPosition(TargetPoint());
  holder->SetActive(show);
  // A blink stopped in its dark half would leave the object off, so it is switched on again. Only
  // showing stops the routine: SharkHpObj itself ends by calling this with show false and must not
  // stop itself.
  if (show && blink_) {
    StopRoutine(blink_);
    blink_ = {};
    SetActive(hard, true);
  }
}

void PlayerHpController::Update() {
  if (!_showHp) return;
  engine::GameObject* holder = hpObj.Get();
  if (!holder) return;
  // 25 frame times, for example 0.5 s at 0.02 s a frame. As Update starts the move afresh each
  // frame, the label trails behind the plane; on top, a duration of 0 pins it to the target.
  const float duration = _showTop ? 0.0f : 25.0f * engine::Time::deltaTime();
  // Each frame's follow replaces the last one, so one tween moves the label at a time.
  follow_.Kill();
  follow_ = engine::tweens::Move(holder->transform(), TargetPoint(), duration);
}

void PlayerHpController::RefreshHp(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  const float ratio = AnyArg<float>(args, 0, 0.0f);
  const float change = AnyArg<float>(args, 1, 0.0f);
  char text[16];
  // Rounded down, so 0.999 shows 99% and 100% means full health.
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::floor(ratio * 100.0f)));
  Write(hpLabel.Get(), buffer_, text);
  // Must run before the new routine starts, as it stops the previous blink.
  ChangeHp(true, false);
  if (!gameObject()->activeInHierarchy()) return;
  // Only a negative change counts as damage; a change of 0 is treated like healing.
  blink_ = StartRoutine(SharkHpObj(change < 0.0f));
}

engine::Routine PlayerHpController::SharkHpObj(bool shark) {
  blinkTurns_ = 0;
  if (!shark) {
    // Set after RefreshHp asked for the side position, so a gain is shown above the plane for 3 s.
    _showTop = true;
    co_await engine::Wait::Seconds(3.0);
    ChangeHp(false, false);
  }
  float counter = 0.0f;
  // Each turn adds a nominal 0.3 s, so a _sharkTime of 1 gives four turns. The waits use real time
  // and keep their rhythm when the time scale is lowered.
  while (counter < _sharkTime) {
    co_await engine::Wait::RealSeconds(0.15);
    SetActive(hard, false);
    co_await engine::Wait::RealSeconds(0.15);
    SetActive(hard, true);
    ++blinkTurns_;
    counter += 0.3f;
  }
  co_await engine::Wait::Seconds(0.15);
  ChangeHp(false, false);
}

// ---- PlayerWaitCircle ----

void PlayerWaitCircle::Awake() {
  Singleton::Awake();
  if (engine::SpriteRenderer* circle = waitCircle.Get()) {
    // The scene's colour is kept because the fades change the alpha; both show methods start from
    // it again.
    _waitCircleColor = circle->color();
    circle->gameObject()->SetActive(false);
  }
}

void PlayerWaitCircle::ShowWaitCircleByBegin() {
  engine::SpriteRenderer* circle = waitCircle.Get();
  if (!circle) return;
  circle->gameObject()->SetActive(true);
  circle->SetColor(_waitCircleColor);
  startTw = engine::tweens::Fade(circle, 1.0f, 2.0f);
  engine::Transform* t = circle->transform();
  engine::tweens::Scale(t, t->localScale(), 1.0f).From(engine::Vector3{1.4f, 1.4f, 0.0f});
}

void PlayerWaitCircle::ShowWaitCircleByPause() {
  // Ends an earlier show tween before a new one takes over the handle.
  ShowTw.Kill();
  if (const Player* player = Player::Ins())
    transform()->SetPosition(player->transform()->position() - engine::Vector3{0.0f, 0.1f, 0.0f});
  engine::SpriteRenderer* circle = waitCircle.Get();
  if (!circle) return;
  // HideWaitCircle leaves the alpha at 0, so the stored colour must be restored before the circle
  // can be seen.
  circle->SetColor(_waitCircleColor);
  circle->gameObject()->SetActive(true);
  engine::Ref<engine::GameObject> object(circle->gameObject());
  ShowTw = engine::tweens::Scale(circle->transform(), engine::Vector3{1.0f, 1.0f, 0.0f}, 0.5f)
               .SetUpdate(true)
               .OnComplete([object] {
                 if (engine::GameObject* go = object.Get()) go->SetActive(true);
               });
  engine::tweens::Fade(circle, 1.0f, 0.2f).SetUpdate(true);
}

void PlayerWaitCircle::HideWaitCircle() {
  startTw.Kill();
  HideTw.Kill();
  engine::SpriteRenderer* circle = waitCircle.Get();
  if (!circle) return;
  engine::tweens::Scale(circle->transform(), engine::Vector3{1.5f, 1.5f, 0.0f}, 0.2f).SetUpdate(true);
  engine::Ref<engine::GameObject> object(circle->gameObject());
  // The object is switched off only when the fade is complete, otherwise the fade would not be
  // visible.
  HideTw = engine::tweens::Fade(circle, 0.0f, 0.2f).SetUpdate(true).OnComplete([object] {
    if (engine::GameObject* go = object.Get()) go->SetActive(false);
  });
}

// ---- PauseMask ----

void PauseMask::ShowMask() {
  if (InFlyIn()) return;
  tw.Kill();
  if (engine::SpriteRenderer* cover = mask.Get()) tw = engine::tweens::Fade(cover, 1.0f, 2.0f).SetUpdate(true);
  // Slows time only from the normal scale, so a scale of 0 set by the revival dialog is left
  // alone. HideMask mirrors this and restores 1 only from kSlowScale.
  if (engine::Time::timeScale() == 1.0f) engine::Time::SetTimeScale(kSlowScale);
  const GameData* profile = GameData::Ins();
  // The tip is shown until the profile's GameHelp is set, and also when there is no profile.
  if (!profile || !profile->GameHelp()) SetActive(tip, true);
  shown_ = true;
}

void PauseMask::HideMask() {
  if (InFlyIn()) return;
  SetActive(tip, false);
  tw.Kill();
  if (engine::Time::timeScale() == kSlowScale) engine::Time::SetTimeScale(1.0f);
  if (engine::SpriteRenderer* cover = mask.Get())
    tw = engine::tweens::Fade(cover, 0.0f, 0.5f).SetUpdate(true).SetEase(engine::Ease::InCubic);
  shown_ = false;
}

// ---- PlayHelp ----

void PlayHelp::Start() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || camera->pixelWidth() <= 0) return;
  // The ratio is cut to a whole number: 1080 x 2400 gives 2, while 1080 x 1920 gives 1 and returns
  // below, keeping the scene's position. At 2 the help sits 4.25 - 2 = 2.25 units above the plane.
  const int r = camera->pixelHeight() / camera->pixelWidth();
  if (r < 2) return;
  const Player* player = Player::Ins();
  if (!player) return;
  transform()->SetPosition(player->transform()->position() +
                           engine::Vector3{0.0f, 4.25f - static_cast<float>(r), 0.0f});
}

}  // namespace Game
