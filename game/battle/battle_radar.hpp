#pragma once
// BattleRadar: what on the board is dangerous or worth taking, for readers that look at the
// whole board at once (the automatic pilot). A RadarMark on an object lists it while the
// object is active: enemy bullets as threats, pickups as goods. Enemies are read from the
// spawner's board list.

#include <vector>

#include "engine/core/engine.hpp"

namespace Game {

enum class RadarKind { Threat, Good };

class RadarMark : public engine::Behaviour {
 public:
  explicit RadarMark(RadarKind kind = RadarKind::Threat) : kind_(kind) {}
  RadarKind kind() const { return kind_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RadarKind kind_;
};

class BattleRadar {
 public:
  // The marks of a kind that are active now, in the order they were enabled.
  static const std::vector<RadarMark*>& Marks(RadarKind kind);
};

}  // namespace Game
