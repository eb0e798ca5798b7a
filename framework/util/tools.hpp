#pragma once
// Static tools: layer masks and indices, frame-stepped interpolation, float ranges, named
// stopwatches, small object and text helpers, and inspector attributes.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

namespace TevraUtility {

class LayerUtility {
 public:
  // The index i in 0..31 at which `layer` shifted right by i (sign kept) equals 1: the highest
  // set bit of the mask. A mask of 0, or one with bit 31 set, logs "获取layermask的序号时出错"
  // and gives -1.
  static int GetLayerIndex(int layer);
  // 1 shifted left by `index` modulo 32.
  static int GetLayerMaskFromIndex(int index);
  // Puts `g` on the layer of the mask `layer` (nothing more when the mask gives no index).
  static void SetLayer(engine::GameObject& g, int layer);
  // The same for `g` and every descendant, depth first: by mask, or by layer index (an index
  // outside 0..31 logs an error and changes nothing).
  static void SetLayerRecursion(engine::GameObject& g, int layer);
  static void SetLayerRecursionByIndex(engine::GameObject& g, int layer);
};

class MathUtility {
 public:
  // Adds the frame's scaled time step to `timer`, then interpolates linearly from `from` to
  // `to` at timer / time, clamped to 0..1 (a time of 0 or less counts as arrived). The
  // quaternion form normalises its result.
  static float UniformLerp(float from, float to, float& timer, float time);
  static engine::Quaternion UniformLerp(engine::Quaternion from, engine::Quaternion to, float& timer, float time);
  static engine::Vector3 UniformLerp(engine::Vector3 from, engine::Vector3 to, float& timer, float time);
  // Each Euler component moved toward its target angle by at most `t` degrees, the short way.
  static engine::Vector3 MoveTowardsAngle(engine::Vector3 from, engine::Vector3 to, float t);
};

struct RangeFloat {
  float min = 0;
  float max = 0;

  RangeFloat() = default;
  RangeFloat(float min_, float max_) : min(min_), max(max_) {}
  // min <= value < max.
  bool InsideRange(float value) const { return min <= value && value < max; }
  // A uniform random value between min and max (gameplay random stream).
  float Random() const;
};

// Named stopwatches for quick measurements in the log.
class StopWatchUtil {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Starts a stopwatch under `name`; std::invalid_argument when that name is running.
  static void Start(const std::string& name);
  // Logs `name` + " : " + the elapsed whole milliseconds, then forgets the stopwatch;
  // std::out_of_range for a name that is not running.
  static void Stop(const std::string& name);
  // Replaces the clock (tests); an empty function restores the steady clock. Forgets every
  // running stopwatch.
  static void SetClock(Clock clock);
};

class SUGUITools {
 public:
  // The object's component T, added when it has none.
  template <typename T>
  static T* AddMissingComponent(engine::GameObject& go) {
    if (T* found = go.GetComponent<T>()) return found;
    return go.AddComponent<T>();
  }
  // "<null>" for no object; else the object's type name (the part after its last "/" when
  // it has one), followed by "/" + method when method is not empty.
  static std::string GetFuncName(const engine::Object* obj, std::string_view method);
  // `ori` without any " ".
  static std::string RemoveSpaceInString(std::string_view ori);
  // Editor bookkeeping; nothing to do at run time.
  static void SetDirty(const engine::Object*) {}
  static void RegisterUndo(const engine::Object*, std::string_view) {}
};

// Inspector attributes: they describe how a field is shown in the editor and do nothing at
// run time.
struct RenameAttr {
  std::string showName;
  engine::Color color{1, 1, 1, 1};
  explicit RenameAttr(std::string name) : showName(std::move(name)) {}
  RenameAttr(std::string name, engine::Color c) : showName(std::move(name)), color(c) {}
};

struct WatchAttr {
  std::vector<std::string> ws;
  explicit WatchAttr(std::vector<std::string> watched) : ws(std::move(watched)) {}
};

// The type name of a live object, as the log and the tools show it ("TevraUtility::Pool").
std::string TypeNameOf(const engine::Object& obj);

}  // namespace TevraUtility
