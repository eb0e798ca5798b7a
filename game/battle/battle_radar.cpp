/*
 * Keeps one list per kind of the enabled marks; each mark remembers its slot, so leaving needs no
 * search.
 */
#include "game/battle/battle_radar.hpp"

namespace Game {

BattleRadar::List& BattleRadar::Of(RadarKind kind) {
  static List threats;
  static List goods;
  return kind == RadarKind::Threat ? threats : goods;
}

void BattleRadar::List::Add(RadarMark* mark) {
  // With 10 slots and 5 holes the list closes up first, and the new mark takes slot 5.
  if (holes > 0 && holes * 2 >= marks.size()) Close();
  mark->slot_ = marks.size();
  marks.push_back(mark);
}

void BattleRadar::List::Remove(RadarMark* mark) {
  // A mark that is not listed, or has already left, does not match its slot and changes nothing.
  if (mark->slot_ >= marks.size() || marks[mark->slot_] != mark) return;
  marks[mark->slot_] = nullptr;
  ++holes;
}

void BattleRadar::List::Close() {
  std::size_t kept = 0;
  for (RadarMark* mark : marks) {
    if (!mark) continue;
    mark->slot_ = kept;
    marks[kept++] = mark;
  }
  marks.resize(kept);
  holes = 0;
}

void RadarMark::OnEnable() { BattleRadar::Of(kind_).Add(this); }

void RadarMark::OnDisable() { BattleRadar::Of(kind_).Remove(this); }

const std::vector<RadarMark*>& BattleRadar::Marks(RadarKind kind) {
  List& list = Of(kind);
  if (list.holes > 0) list.Close();
  return list.marks;
}

}  // namespace Game
