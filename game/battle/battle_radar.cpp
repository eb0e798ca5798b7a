#include "game/battle/battle_radar.hpp"

#include <algorithm>

namespace Game {
namespace {
std::vector<RadarMark*>& List(RadarKind kind) {
  static std::vector<RadarMark*> threats;
  static std::vector<RadarMark*> goods;
  return kind == RadarKind::Threat ? threats : goods;
}
}  // namespace

void RadarMark::OnEnable() { List(kind_).push_back(this); }

void RadarMark::OnDisable() {
  auto& list = List(kind_);
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<RadarMark*>& BattleRadar::Marks(RadarKind kind) { return List(kind); }

}  // namespace Game
