#pragma once
// Private to engine/tween: the tween nodes behind the handles, and the per-engine manager.

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween.hpp"

namespace engine::detail {

class TweenManager;
// seconds when finite and >= 0, else 0 with a warning naming `what`.
double CleanSeconds(float seconds, const char* what);
using TweenFloats = std::array<float, kMaxTweenComponents>;

class TweenNode : public std::enable_shared_from_this<TweenNode> {
 public:
  enum class Kind { Value, Shake, Path, Sequence };
  enum Callback { kOnStart = 0, kOnUpdate = 1, kOnComplete = 2, kOnKill = 3 };

  explicit TweenNode(Kind kind) : kind(kind) {}
  virtual ~TweenNode() = default;
  TweenNode(const TweenNode&) = delete;
  TweenNode& operator=(const TweenNode&) = delete;

  // Whole timeline length (loops included); 0 for a zero-length loop; infinite for endless.
  double Total() const;
  // Moves along the timeline to `target` (clamped to 0..Total), writing values and, unless
  // silent, running callbacks. Returns early when the node is killed meanwhile.
  void MoveTo(double target, bool silent);
  // Reads the start value (once).
  void EnsureStartup();
  // Releases callbacks, accessors and children (breaks reference cycles once ended).
  virtual void Release();
  bool TargetDestroyed() const { return targetLife && !targetLife->alive; }
  void Fire(int which);

  const Kind kind;
  // ---- settings ----
  Ease ease = kDefaultEase;
  double duration = 0;  // one loop
  double delay = 0;
  int loops = 1;        // -1: endless
  LoopType loopType = LoopType::Restart;
  bool independent = false;
  bool relative = false;
  std::string id;
  const Object* targetPtr = nullptr;
  std::shared_ptr<detail::LifeToken> targetLife;
  TweenCallback callbacks[4];

  // ---- state ----
  std::weak_ptr<TweenManager> manager;
  TweenNode* parent = nullptr;   // the sequence holding it
  bool active = true;            // not killed, ended or completed-and-removed
  bool quiet = false;            // ended because its target was destroyed
  bool started = false;          // OnStart ran (first step after the delay)
  bool startedUp = false;        // start values read
  bool stepped = false;          // took a step (settings are locked from then on)
  bool atEnd = false;            // at the end of its timeline
  bool complete = false;         // reached the end of its last loop (top level: then removed)
  bool updating = false;         // inside MoveTo (top-level nodes)
  bool completeRequested = false;
  bool released = false;
  bool delayDone = false;
  double elapsedDelay = 0;
  double position = 0;
  std::int64_t createdFrame = 0;

 protected:
  virtual void Startup() {}
  // Writes the value for eased progress p (0..1, may overshoot) of loop `loopIndex`.
  virtual void Apply(double p, int loopIndex) = 0;
  // Sequences replace the whole move.
  virtual void MoveSequence(double /*target*/, bool /*silent*/) {}
};

// A tween of up to four floats behind an accessor.
class ValueTween : public TweenNode {
 public:
  ValueTween(Kind kind, TweenAccess access) : TweenNode(kind), access_(std::move(access)) {}
  void Release() override;
  // From: nullptr from = play from the end value back to the current one.
  void SetFrom(const float* from, bool fromRelative);
  void Write(const TweenFloats& v);

  TweenFloats endValue{};  // as given
 protected:
  void Startup() override;
  void Apply(double p, int loopIndex) override;
  TweenFloats Read();

  TweenAccess access_;
  TweenFloats start_{}, change_{};
  bool hasFrom_ = false, fromSwap_ = false, fromRelative_ = false;
  TweenFloats from_{};
};

struct SequenceItem {
  double start = 0;
  std::shared_ptr<TweenNode> node;   // a tween, or none for a callback
  std::function<void()> callback;
};

class SequenceNode final : public TweenNode {
 public:
  SequenceNode() : TweenNode(Kind::Sequence) { ease = Ease::Linear; }
  void Release() override;
  bool Add(double at, const std::shared_ptr<TweenNode>& node, const char* what);
  void AddCallback(double at, std::function<void()> callback, const char* what);
  bool CheckOpen(const char* what) const;

  std::vector<SequenceItem> items;
  double lastInsert = 0;

 protected:
  void Apply(double, int) override {}
  void MoveSequence(double target, bool silent) override;

 private:
  // Applies the items between sequence times a and b (a > b: backwards).
  void ApplyRange(double a, double b, bool silent);
  double MapTime(int loopIndex, double local) const;
  void Rewind(bool toEnd);
  std::vector<std::size_t> order_;
  int loop_ = 0;          // current loop
  double local_ = 0;      // raw time within the loop
  double seqTime_ = 0;    // the item time last applied
  bool fresh_ = true;     // the start of this pass has not been applied yet
  bool ordered_ = false;
};

// A shake around the value the tween starts from.
class ShakeTween final : public ValueTween {
 public:
  ShakeTween(TweenAccess access, const TweenFloats& strength, int vibrato, float randomness, bool snapping,
             bool fadeOut);

 protected:
  void Startup() override;
  void Apply(double p, int loopIndex) override;

 private:
  TweenFloats strength_;
  int vibrato_;
  float randomness_;
  bool snapping_, fadeOut_;
  TweenFloats base_{};
  std::vector<TweenFloats> offsets_;  // first and last are zero
};

// A path through points, at an even speed.
class PathCurve {
 public:
  PathCurve() = default;
  PathCurve(std::vector<std::array<double, 3>> points, PathType type, int resolution);
  // The point at fraction f (0..1) of the path's length.
  std::array<double, 3> Evaluate(double f) const;
  double length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }

 private:
  std::array<double, 3> Point(std::size_t segment, double u) const;
  std::vector<std::array<double, 3>> points_;
  PathType type_ = PathType::Linear;
  int samples_ = 1;                  // per segment
  std::vector<double> cumulative_;   // length at each sample
};

class PathTween final : public ValueTween {
 public:
  PathTween(TweenAccess access, std::vector<std::array<float, 3>> points, PathType type, PathMode mode,
            int resolution);

 protected:
  void Startup() override;
  void Apply(double p, int loopIndex) override;

 private:
  std::vector<std::array<float, 3>> given_;
  PathType type_;
  PathMode mode_;
  int resolution_;
  PathCurve curve_;
  std::array<double, 3> first_{}, shift_{};  // the start, and last minus first (incremental loops)
};

// The tweens of one Engine, advanced by its FramePhase::Tweens system.
class TweenManager : public std::enable_shared_from_this<TweenManager> {
 public:
  // The running engine's manager (made and registered on first use); nullptr with a log line
  // naming `what` when no engine runs.
  static std::shared_ptr<TweenManager> Current(const char* what);

  TweenManager() = default;
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Adopt(const std::shared_ptr<TweenNode>& node);
  // Takes a node out of the top-level list (it joined a sequence).
  void Detach(TweenNode* node);
  void Update();
  void Kill(TweenNode* node, bool complete);
  void Complete(TweenNode* node);
  // Removes a node that ended quietly (or by Clear) from play without callbacks.
  void EndQuietly(TweenNode* node);
  int KillWhere(const std::function<bool(const TweenNode&)>& match, bool complete);
  void Clear();
  int ActiveCount() const;

 private:
  void Finish(TweenNode* node);      // completed: OnKill and removal
  void KillNow(TweenNode* node);     // OnKill (children first) and removal
  void ScheduleRelease(TweenNode* node);
  void Flush();

  std::vector<std::shared_ptr<TweenNode>> roots_;
  std::vector<std::shared_ptr<TweenNode>> ended_;  // released once no update runs
  std::deque<std::vector<std::shared_ptr<TweenNode>>> flushScratch_;
  std::size_t flushDepth_ = 0;
  std::vector<std::shared_ptr<TweenNode>> snapshot_;  // Update's copy of roots_
  bool updating_ = false;
  int depth_ = 0;
};

}  // namespace engine::detail
