#pragma once
// BattleTrace: the battle frame by frame, to tell two runs apart. Each frame records the state
// digest (BattleStateHash), the state, score, coins, diamonds, the plane's hit points and pose,
// and for each kind of object on the board (player bullets, enemy bullets, enemies, pickups)
// how many are active and a digest of where they stand. A group's digest sums a mix of each
// object's position bits, so it does not depend on the order the objects are listed in; floats
// enter by their bits, so any change in the last place shows.
//
// Two traces are compared with FirstDifference: the first frame whose records differ, with
// both records as text (a run that ended earlier reads "(ended)"). A trace can also be written
// one line a frame to a file (skyraid --trace FILE), so two runs compare with a plain diff.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace Game {

struct TraceGroup {
  int count = 0;
  std::uint64_t places = 0;
  bool operator==(const TraceGroup&) const = default;
};

struct TraceFrame {
  std::uint64_t state = 0;  // BattleStateHash::Compute()
  int gameState = -1;       // -1 while no battle runs
  int score = 0;
  int coins = 0;
  int diamonds = 0;
  float hp = 0.0f;
  float x = 0.0f, y = 0.0f;          // the plane's position
  float turnZ = 0.0f, turnW = 1.0f;  // and its turn (the rotation's z and w)
  TraceGroup playerBullets, enemyBullets, enemies, pickups;
  bool operator==(const TraceFrame&) const = default;
};

struct TraceDifference {
  std::size_t frame = 0;  // index into the traces
  std::string first, second;
};

class BattleTrace {
 public:
  // The live battle now (a record with gameState -1 when none runs).
  static TraceFrame Capture();
  // One line: "state=... gs=... score=... coins=... diamonds=... hp=... plane=x,y,z,w
  // pb=count/digest eb=... en=... pk=...".
  static std::string Text(const TraceFrame& frame);
  static std::optional<TraceDifference> FirstDifference(const std::vector<TraceFrame>& a,
                                                        const std::vector<TraceFrame>& b);

  // Appends Capture().
  void Record() { frames_.push_back(Capture()); }
  const std::vector<TraceFrame>& frames() const { return frames_; }
  void Clear() { frames_.clear(); }

 private:
  std::vector<TraceFrame> frames_;
};

// Writes a trace to a file, one line a frame: "<frame index> <Text>".
class TraceFile {
 public:
  TraceFile() = default;
  ~TraceFile() { Close(); }
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Opens (truncates) `path`; false with `error` set when it cannot be written.
  bool Open(const std::string& path, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  void Write(const TraceFrame& frame);
  // Flushes and closes; false when a write failed.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t next_ = 0;
  bool failed_ = false;
};

}  // namespace Game
