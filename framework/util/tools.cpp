/*
 * Gathers static helpers for layers, timed interpolation, stopwatches and object names. The layer
 * methods turn a mask into an index before touching an object, except the one that takes an index
 * directly. The interpolation methods keep their progress in a timer owned by the caller. The
 * stopwatches share one process-wide table and clock, without a lock.
 */
#include "framework/util/tools.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/math/mathf.hpp"

namespace TevraUtility {
namespace {

// Expects an index already checked by the caller. Sets the object before its children and recurses
// as deep as the hierarchy goes.
void SetLayerDepthFirst(engine::GameObject& g, int index) {
  g.SetLayer(index);
  for (engine::Transform* child : g.transform()->children()) SetLayerDepthFirst(*child->gameObject(), index);
}

// The interpolation factor after adding this frame's scaled step to `timer`.
float Advance(float& timer, float time) {
  // The caller sets the timer back to 0 for a new run. At 0.5 after this step, with a time of 2,
  // the factor is 0.25.
  timer += engine::Time::deltaTime();
  // Written as a negation so that NaN is caught along with zero and negative times; the result
  // jumps straight to the end value.
  if (!(time > 0)) return 1;
  return engine::Mathf::Clamp01(timer / time);
}

struct StopWatches {
  StopWatchUtil::Clock clock;
  std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> running;

  std::chrono::steady_clock::time_point Now() const { return clock ? clock() : std::chrono::steady_clock::now(); }
};

StopWatches& Watches() {
  static StopWatches watches;
  return watches;
}

}  // namespace

// ------------------------------------------------------------------ LayerUtility

int LayerUtility::GetLayerIndex(int layer) {
  // Finds the highest set bit of a positive mask: 256 gives 8, and 12 gives 3. A mask of 0 matches
  // nothing and ends in the error.
  for (int i = 0; i < 32; ++i)
    if ((layer >> i) == 1) return i;
  engine::Log::Error("获取layermask的序号时出错");
  return -1;
}

int LayerUtility::GetLayerMaskFromIndex(int index) {
  // Only the low five bits of the index count, so 33 gives the same mask as 1. The unsigned 1 lets
  // bit 31 be reached without signed overflow.
  return static_cast<int>(1u << (static_cast<unsigned>(index) & 31u));
}

void LayerUtility::SetLayer(engine::GameObject& g, int layer) {
  // `layer` is a mask here; when no index is found the object keeps its layer.
  const int index = GetLayerIndex(layer);
  if (index >= 0) g.SetLayer(index);
}

void LayerUtility::SetLayerRecursion(engine::GameObject& g, int layer) {
  const int index = GetLayerIndex(layer);
  if (index >= 0) SetLayerDepthFirst(g, index);
}

void LayerUtility::SetLayerRecursionByIndex(engine::GameObject& g, int layer) {
  // Here `layer` is an index, not a mask, so it is checked against the range instead of converted.
  if (layer < 0 || layer > 31) {
    engine::Log::Error("SetLayerRecursionByIndex: " + std::to_string(layer) + " is not a layer index 0..31 (" +
                       g.ToString() + ")");
    return;
  }
  SetLayerDepthFirst(g, layer);
}

// ------------------------------------------------------------------ MathUtility

float MathUtility::UniformLerp(float from, float to, float& timer, float time) {
  // The pace is even only if the caller passes the same `from` and `to` throughout a run; feeding
  // the last result back in as `from` would change it.
  return engine::Mathf::Lerp(from, to, Advance(timer, time));
}

engine::Quaternion MathUtility::UniformLerp(engine::Quaternion from, engine::Quaternion to, float& timer, float time) {
  // Normalised so that the blend is a unit quaternion again.
  return engine::Quaternion::Lerp(from, to, Advance(timer, time)).Normalized();
}

engine::Vector3 MathUtility::UniformLerp(engine::Vector3 from, engine::Vector3 to, float& timer, float time) {
  return engine::Vector3::Lerp(from, to, Advance(timer, time));
}

engine::Vector3 MathUtility::MoveTowardsAngle(engine::Vector3 from, engine::Vector3 to, float t) {
  // Each axis moves by itself with the same t, so the three may arrive on different calls.
  return {engine::Mathf::MoveTowardsAngle(from.x, to.x, t), engine::Mathf::MoveTowardsAngle(from.y, to.y, t),
          engine::Mathf::MoveTowardsAngle(from.z, to.z, t)};
}

// ------------------------------------------------------------------ RangeFloat

float RangeFloat::Random() const { return engine::Random::Range(min, max); }

// ------------------------------------------------------------------ StopWatchUtil

void StopWatchUtil::Start(const std::string& name) {
  StopWatches& w = Watches();
  // A name that is already running keeps its first start time; it must be stopped before it can
  // start again.
  if (w.running.contains(name)) throw std::invalid_argument("StopWatchUtil: \"" + name + "\" is already running");
  w.running.emplace(name, w.Now());
}

void StopWatchUtil::Stop(const std::string& name) {
  StopWatches& w = Watches();
  auto it = w.running.find(name);
  if (it == w.running.end()) throw std::out_of_range("StopWatchUtil: \"" + name + "\" is not running");
  // Read before the erase, which invalidates the iterator. Parts of a millisecond are dropped, so
  // 1.9 ms logs as 1.
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(w.Now() - it->second).count();
  w.running.erase(it);
  engine::Log::Info(name + " : " + std::to_string(elapsed));
}

void StopWatchUtil::SetClock(Clock clock) {
  StopWatches& w = Watches();
  w.clock = std::move(clock);
  // Start times from the former clock cannot be compared with the new one. Stopping a watch
  // started before this call therefore throws.
  w.running.clear();
}

// ------------------------------------------------------------------ SUGUITools

std::string TypeNameOf(const engine::Object& obj) {
  const char* mangled = typeid(obj).name();
  int status = 0;
  // The demangled text is allocated with malloc, so it must be released with free, not delete. If
  // demangling fails, the raw name is returned.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string SUGUITools::GetFuncName(const engine::Object* obj, std::string_view method) {
  if (!obj) return "<null>";
  std::string name = TypeNameOf(*obj);
  // Keeps what follows the last slash; namespaces stay. A type A::B with method "Run" gives
  // "A::B/Run".
  if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (!method.empty()) {
    name += '/';
    name += method;
  }
  return name;
}

std::string SUGUITools::RemoveSpaceInString(std::string_view ori) {
  std::string out;
  out.reserve(ori.size());
  for (char c : ori)
    if (c != ' ') out += c;
  return out;
}

}  // namespace TevraUtility
