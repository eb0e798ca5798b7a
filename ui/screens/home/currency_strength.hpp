#pragma once
// The balance widgets of the screen templates: coins, diamonds, and the stamina widget, which
// carries the game's only stamina regeneration: one point every 180 s up to 30, counted from
// the stored time "LastRecoverTime" (Unix seconds), while the widget is enabled and, by a
// catch-up, for the time it was not.
//
// Each enabled stamina widget runs its own countdown and credits its own point, so a screen
// state never shows two enabled at once; EnabledCount lets tests hold every layout to it, and
// a second one enabling logs a warning.

#include <cstdint>
#include <optional>
#include <string>

#include "client/host/client_event.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace UI {

// Coins in the compact coin format with two decimals; follows CoinChanged.
class CurrencyCoin : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> text;
  void UpdateBalance();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CoinChanged(GameClient::ClientEvent&, const GameClient::EventArgs&) { UpdateBalance(); }
};

// Diamonds as a plain number; follows RubyChanged.
class CurrencyRuby : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> text;
  void UpdateBalance();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RubyChanged(GameClient::ClientEvent&, const GameClient::EventArgs&) { UpdateBalance(); }
};

class CurrencyStrength : public engine::Behaviour {
 public:
  static constexpr int TimeRecoverOneStrength = 180;
  static constexpr int DailyStrength = 30;
  static constexpr const char* kLastRecoverTime = "LastRecoverTime";

  struct CatchUp {
    int stamina = 0;
    std::optional<std::int64_t> store;  // the time to store under "LastRecoverTime", if any
    int restSeconds = 0;                // the countdown to the next point; 0 at the cap
  };
  // The catch-up at `now` with `last` stored (0 when absent). A clock behind the stored time
  // adds nothing and stores now, so the countdown starts over from the present.
  static CatchUp AddRecoverLevel(int stamina, std::int64_t last, std::int64_t now);
  // "mm:ss"; minutes without a leading zero from 600 s on.
  static std::string ForMatTimeDes(int second);
  // The stored time: absent, or not a number, reads as 0.
  static std::int64_t ReadLastRecoverTime(const std::string& stored);

  // How many stamina widgets are enabled now.
  static int EnabledCount() { return enabled_; }

  engine::Ref<engine::ui::Text> text;      // "12/30"
  engine::Ref<engine::ui::Text> desLabel;  // the countdown "mm:ss"; empty at the cap
  engine::Ref<engine::GameObject> icon;    // shown while regenerating
  engine::Ref<engine::ui::Image> progressImg;  // optional: fill = stamina / 30
  int restSecondsToRecover = 0;

  void UpdateBalance();
  void SetStrengthInfo();
  // The catch-up on the profile and the stored time, then the countdown (or none at the cap).
  void AddRecoverLevel();
  void SetProgress();
  bool CountingDown() const { return counting_; }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void StrengthChanged(GameClient::ClientEvent&, const GameClient::EventArgs&) { UpdateBalance(); }
  void OnStrengthChanged(GameClient::ClientEvent&, const GameClient::EventArgs&);
  void AtCap();
  engine::Routine Timer();
  void TakeText();

  bool registered_ = false;
  bool counting_ = false;
  bool inTimer_ = false;
  inline static int enabled_ = 0;
};

}  // namespace UI
