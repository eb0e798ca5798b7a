#pragma once
// Object pools: a Pool hands out copies of object templates and takes them back, so that
// bullets, hit effects and pickups are reused instead of being made and destroyed one by one.
//
// One pool serves any number of templates (paths, letter case ignored as for Instantiate) and
// keeps one PoolObjList per template. An instance is, for its pool, handed out (active), waiting
// (inactive, normally under the pool) or unknown (made by someone else, or forgotten by Clean).
//
// Reuse order: the waiting instance returned last is handed out first. There is no
// pre-filling: copies are made at the first hand-outs, so a pool grows to the largest number
// of instances of a template out at one time; waiting instances are only removed by Clean.
// Hand-out and return are constant-time and, once the pool has grown, allocate nothing.
//
// Errors: returning nothing (or a destroyed instance) throws ArgumentNullException; returning
// an unknown instance logs and destroys it; a waiting instance destroyed by other code is
// logged and skipped at the next hand-out of its template.
//
// PoolOf<T> adds one static instance per concrete pool class (T::Ins()); BulletPool,
// HitEffectPool and CoinPool are the game's pools and destroy all their instances with them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "framework/util/argument_null.hpp"

namespace TevraUtility {

// Components of a pooled object may implement this to hear when they are handed out and
// taken back (only when the pool sends pool messages).
class IPoolObject {
 public:
  virtual ~IPoolObject() = default;
  virtual void OnPoolSpawn() = 0;
  virtual void OnPoolDespawn() = 0;
};

// Places a handed-out instance (its world position and rotation) before it is activated: a
// non-owning reference to a callable taking the instance's Transform. Empty: no placement.
class PoolPlacement {
 public:
  PoolPlacement() = default;
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, PoolPlacement> &&
                                                    std::is_invocable_v<F&, engine::Transform&>>>
  PoolPlacement(F&& place)  // NOLINT(google-explicit-constructor)
      : target_(const_cast<void*>(static_cast<const void*>(std::addressof(place)))),
        call_([](void* target, engine::Transform& t) { (*static_cast<std::remove_reference_t<F>*>(target))(t); }) {}

  explicit operator bool() const { return call_ != nullptr; }
  void operator()(engine::Transform& t) const {
    if (call_) call_(target_, t);
  }

 private:
  void* target_ = nullptr;
  void (*call_)(void*, engine::Transform&) = nullptr;
};

// A world position and rotation to hand an instance out at.
struct PoolPose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};

namespace detail {

// A hash map whose erased nodes are kept and reused by later inserts, so that a map that
// only churns (never grows past its largest size) allocates nothing.
template <typename K, typename V>
class RecyclingMap {
 public:
  void Insert(const K& key, V value) {
    if (spare_.empty()) {
      map_.insert_or_assign(key, std::move(value));
      return;
    }
    auto node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = key;
    node.mapped() = std::move(value);
    auto result = map_.insert(std::move(node));
    if (!result.inserted) {  // the key was present: keep the new value, recycle the node
      result.position->second = std::move(result.node.mapped());
      Recycle(std::move(result.node));
    }
  }
  // Removes the entry and gives its value back (a default value when there was none).
  bool Take(const K& key, V* out = nullptr) {
    auto node = map_.extract(key);
    if (!node) return false;
    if (out) *out = std::move(node.mapped());
    Recycle(std::move(node));
    return true;
  }
  V* Find(const K& key) {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }
  std::size_t size() const { return map_.size(); }
  void Clear() {
    map_.clear();
    spare_.clear();
  }
  template <typename F> void ForEach(F&& f) const {
    for (const auto& [key, value] : map_) f(key, value);
  }

 private:
  using Map = std::unordered_map<K, V>;
  void Recycle(typename Map::node_type node) {
    node.mapped() = V{};
    spare_.push_back(std::move(node));
  }
  Map map_;
  std::vector<typename Map::node_type> spare_;
};

struct CaseInsensitiveHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept;
};
struct CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

}  // namespace detail

// The instances of one template: those handed out and those waiting for reuse.
class PoolObjList {
 public:
  explicit PoolObjList(std::string templatePath);

  // A waiting instance (the one returned last), placed and recorded as handed out; or, with
  // none usable, a new copy of the template. nullptr when the template cannot be made.
  // Waiting instances destroyed by other code are logged and skipped. With a pose, a reused
  // instance is moved there and a new copy is made there (before its own hooks run); `place`
  // runs after that in both cases.
  engine::GameObject* Spawn(PoolPlacement place, const PoolPose* pose = nullptr);
  // Moves a handed-out instance to the waiting ones and deactivates it.
  void Despawn(engine::GameObject* ins);
  // Forgets every instance; with `destroy`, destroys them first.
  void Clean(bool destroy);

  const std::string& templatePath() const { return path_; }
  // The name of the template's root object (the last part of the path).
  const std::string& templateName() const { return name_; }
  std::size_t spawnedCount() const { return spawned_.size(); }
  std::size_t despawnedCount() const { return despawned_.size(); }
  // The handed-out instances that still exist.
  std::vector<engine::GameObject*> Spawned() const;

 private:
  friend class Pool;
  std::string path_;
  std::string name_;
  detail::RecyclingMap<std::int64_t, engine::Ref<engine::GameObject>> spawned_;
  std::vector<engine::Ref<engine::GameObject>> despawned_;  // last returned at the back
};

class Pool : public engine::Behaviour {
 public:
  Pool();
  ~Pool() override;

  // Hands out an instance of `templatePath`: placed by `place`, recorded, put under the pool
  // when asParentWhenSpawn (keeping its world placement), activated, and told OnPoolSpawn
  // when sendPoolMsg. nullptr (logged by Instantiate) for an unknown template.
  engine::GameObject* Spawn(std::string_view templatePath, PoolPlacement place);
  // The same at a world position and rotation (identity rotation, origin when left out).
  engine::GameObject* Spawn(std::string_view templatePath, engine::Vector3 pos, engine::Quaternion rot);
  engine::GameObject* Spawn(std::string_view templatePath, engine::Vector3 pos) {
    return Spawn(templatePath, pos, engine::Quaternion::Identity());
  }
  engine::GameObject* Spawn(std::string_view templatePath) {
    return Spawn(templatePath, engine::Vector3{}, engine::Quaternion::Identity());
  }
  // Takes an instance back (see the errors above).
  void Despawn(const engine::Ref<engine::GameObject>& ins);
  // Takes back every handed-out instance of one template; throws ArgumentNullException for a
  // template this pool never served. Handed-out instances already destroyed are dropped.
  void DespawnAll(std::string_view templatePath);
  // Forgets everything; with `destroy`, destroys every instance first. Without it the
  // instances stay as they are, and returning one later destroys it.
  void Clean(bool destroy);

  // Settings (scene or template data; defaults true, true, false).
  bool asParentWhenSpawn() const { return asParentWhenSpawn_; }
  void SetAsParentWhenSpawn(bool value) { asParentWhenSpawn_ = value; }
  bool asParentAfterDespawn() const { return asParentAfterDespawn_; }
  void SetAsParentAfterDespawn(bool value) { asParentAfterDespawn_ = value; }
  bool sendPoolMsg() const { return sendPoolMsg_; }
  void SetSendPoolMsg(bool value) { sendPoolMsg_ = value; }

  // For tests and diagnostics.
  const PoolObjList* FindList(std::string_view templatePath) const;
  std::size_t spawnedCount() const { return insToList_.size(); }

 protected:
  void Awake() override {}

 private:
  PoolObjList& ListFor(std::string_view templatePath);
  engine::GameObject* SpawnFrom(std::string_view templatePath, PoolPlacement place, const PoolPose* pose);

  bool asParentWhenSpawn_ = true;
  bool asParentAfterDespawn_ = true;
  bool sendPoolMsg_ = false;
  std::unordered_map<std::string, std::unique_ptr<PoolObjList>, detail::CaseInsensitiveHash,
                     detail::CaseInsensitiveEqual>
      templateToList_;
  detail::RecyclingMap<std::int64_t, PoolObjList*> insToList_;
};

// A pool with one static instance per concrete class T (T derives from PoolOf<T>): the one
// that came to life last, until it is destroyed.
template <typename T>
class PoolOf : public Pool {
 public:
  static T* Ins() { return instance_.Get(); }

 protected:
  void Awake() override {
    instance_ = engine::Ref<T>(static_cast<T*>(this));
    Pool::Awake();
  }
  void OnDestroy() override {
    if (instance_.Get() == static_cast<T*>(this)) instance_.Reset();
  }

 private:
  inline static engine::Ref<T> instance_;
};

// The player's and the boss's bullets.
class BulletPool : public PoolOf<BulletPool> {
 protected:
  void OnDestroy() override;
};

// The hit sparks; HitEffect is the spark template, "BulletHit" once a pool has started.
class HitEffectPool : public PoolOf<HitEffectPool> {
 public:
  inline static std::string HitEffect;

 protected:
  void Start() override;
  void OnDestroy() override;
};

class CoinPool : public PoolOf<CoinPool> {
 protected:
  void OnDestroy() override;
};

}  // namespace TevraUtility
