#pragma once
// BattleRadar: what on the board is dangerous or worth taking, for readers that look at the
// whole board at once (the automatic pilot). A RadarMark on an object lists it while the
// object is active: enemy bullets as threats, pickups as goods. Enemies are read from the
// spawner's board list.

#include <cstddef>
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
  friend class BattleRadar;
  RadarKind kind_;
  std::size_t slot_ = 0;  // where the mark stands in its kind's list while it is active
};

class BattleRadar {
 public:
  // The marks of a kind that are active now, in the order they were enabled.
  static const std::vector<RadarMark*>& Marks(RadarKind kind);

 private:
  friend class RadarMark;
  // A mark that goes leaves a hole in its list, closed up (keeping the order) when the list is
  // next read or when holes make up half of it: thousands of bullets leaving in one frame cost
  // one pass, not one pass each.
  struct List {
    std::vector<RadarMark*> marks;
    std::size_t holes = 0;
    void Add(RadarMark* mark);
    void Remove(RadarMark* mark);
    void Close();
  };
  static List& Of(RadarKind kind);
};

}  // namespace Game
