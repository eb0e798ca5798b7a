#include "game/battle/trace.hpp"

#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "game/battle/bullets/base_bullet.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/player.hpp"
#include "game/battle/state_hash.hpp"
#include "game/opponents/enemies/base_enemy.hpp"

namespace Game {

namespace {

// splitmix64's finaliser: spreads the bits of one position over the word.
std::uint64_t Mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void Add(TraceGroup& group, const engine::GameObject& go) {
  const engine::Vector3 at = go.transform()->position();
  const std::uint64_t bits = (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(at.x)) << 32) |
                             std::bit_cast<std::uint32_t>(at.y);
  ++group.count;
  group.places += Mix(bits);
}

void Walk(engine::GameObject& go, TraceFrame& frame) {
  if (!go.activeSelf()) return;
  if (go.CompareTag("EnemyBullet")) {
    Add(frame.enemyBullets, go);
  } else if (go.layer() == layers::kPlayerBullet && go.GetComponent<BaseBullet>()) {
    Add(frame.playerBullets, go);
  } else if (go.GetComponent<BaseEnemy>()) {
    Add(frame.enemies, go);
  } else if (go.GetComponent<ItemBuff>()) {
    Add(frame.pickups, go);
  }
  for (engine::Transform* child : go.transform()->children()) Walk(*child->gameObject(), frame);
}

void WalkScene(const engine::Scene& scene, TraceFrame& frame) {
  if (!scene.IsValid()) return;
  for (engine::GameObject* root : scene.GetRootGameObjects())
    if (root) Walk(*root, frame);
}

std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

std::string Group(const char* name, const TraceGroup& g) {
  return std::string(" ") + name + "=" + std::to_string(g.count) + "/" + Hex(g.places);
}

// The shortest text that reads back as the same float.
std::string Real(float f) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
  return text;
}

}  // namespace

TraceFrame BattleTrace::Capture() {
  TraceFrame frame;
  const GameManager* game = GameManager::Ins();
  if (!game) return frame;
  frame.state = BattleStateHash::Compute();
  frame.gameState = static_cast<int>(game->gameState);
  frame.score = game->Score;
  frame.coins = game->coinTotalGet;
  frame.diamonds = game->diamond;
  if (const Player* player = Player::Ins()) {
    frame.hp = player->curHp;
    const engine::Vector3 at = player->transform()->position();
    const engine::Quaternion turn = player->transform()->rotation();
    frame.x = at.x;
    frame.y = at.y;
    frame.turnZ = turn.z;
    frame.turnW = turn.w;
  }
  WalkScene(engine::SceneManager::GetActiveScene(), frame);
  WalkScene(engine::SceneManager::PersistentScene(), frame);
  return frame;
}

std::string BattleTrace::Text(const TraceFrame& f) {
  std::string text = "state=" + Hex(f.state) + " gs=" + std::to_string(f.gameState) + " score=" +
                     std::to_string(f.score) + " coins=" + std::to_string(f.coins) + " diamonds=" +
                     std::to_string(f.diamonds) + " hp=" + Real(f.hp) + " plane=" + Real(f.x) + "," + Real(f.y) +
                     "," + Real(f.turnZ) + "," + Real(f.turnW);
  text += Group("pb", f.playerBullets);
  text += Group("eb", f.enemyBullets);
  text += Group("en", f.enemies);
  text += Group("pk", f.pickups);
  return text;
}

std::optional<TraceDifference> BattleTrace::FirstDifference(const std::vector<TraceFrame>& a,
                                                            const std::vector<TraceFrame>& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool inA = i < a.size(), inB = i < b.size();
    if (inA && inB && a[i] == b[i]) continue;
    return TraceDifference{i, inA ? Text(a[i]) : "(ended)", inB ? Text(b[i]) : "(ended)"};
  }
  return std::nullopt;
}

bool TraceFile::Open(const std::string& path, std::string& error) {
  Close();
  next_ = 0;
  failed_ = false;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void TraceFile::Write(const TraceFrame& frame) {
  if (!file_) return;
  const std::string line = std::to_string(next_++) + " " + BattleTrace::Text(frame) + "\n";
  if (std::fputs(line.c_str(), file_) < 0) failed_ = true;
}

bool TraceFile::Close() {
  if (!file_) return !failed_;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace Game
