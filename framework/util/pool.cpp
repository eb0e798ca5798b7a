/*
 * Tracks pooled instances at two levels: Pool maps a template path to its list and an instance ID
 * to the list that handed it out, while each PoolObjList holds its own handed-out and waiting
 * instances. A spawn runs list, record, parent, activate, notify; a return finds the list by ID,
 * deactivates, notifies and then reparents. Both levels must change together. An instance
 * destroyed while handed out stays in both until DespawnAll or Clean drops it.
 */
#include "framework/util/pool.hpp"

namespace TevraUtility {
namespace detail {
namespace {
// Letter case folded in ASCII only, as template paths are compared.
constexpr unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }
}  // namespace

// Folds letters exactly as CaseInsensitiveEqual does; keys that compare equal must hash alike, or
// "UI/Coin" and "ui/coin" would get separate lists.
std::size_t CaseInsensitiveHash::operator()(std::string_view s) const noexcept {
  std::size_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ Fold(c)) * 1099511628211ull;
  return h;
}

bool CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace detail

namespace {
// "fx/Spark" gives "Spark"; a path without a slash comes back whole.
std::string LastPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A live pointer is not enough: an object queued for destruction can still be reached through its
// Ref.
bool Usable(const engine::GameObject* go) { return go && !go->IsDestroyPending() && !go->IsDestroying(); }

void DestroyIfAlive(const engine::Ref<engine::GameObject>& ref) {
  if (engine::GameObject* go = ref.Get(); Usable(go)) engine::Destroy(go);
}
}  // namespace

// ------------------------------------------------------------------ PoolObjList

PoolObjList::PoolObjList(std::string templatePath) : path_(std::move(templatePath)), name_(LastPart(path_)) {}

engine::GameObject* PoolObjList::Spawn(PoolPlacement place, const PoolPose* pose) {
  while (!despawned_.empty()) {
    // Taken off the stack before it is checked, so an unusable instance is dropped for good and
    // the loop tries the next one.
    engine::Ref<engine::GameObject> ref = std::move(despawned_.back());
    despawned_.pop_back();
    // An instance already given to Destroy would vanish at the end of the frame while in
    // use, so it counts as destroyed too.
    engine::GameObject* go = ref.Get();
    if (Usable(go)) {
      if (pose) go->transform()->SetPositionAndRotation(pose->position, pose->rotation);
      place(*go->transform());
      spawned_.Insert(go->GetInstanceID(), std::move(ref));
      return go;
    }
    engine::Log::Error("生成物体:" + name_ + "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
  }
  engine::GameObject* go = pose ? engine::Instantiate(path_, pose->position, pose->rotation) : engine::Instantiate(path_);
  if (!go) return nullptr;
  // The Ref is made before `place` runs, because the raw pointer could not show that the copy was
  // destroyed meanwhile.
  engine::Ref<engine::GameObject> ref(go);
  if (ref) place(*go->transform());
  if (!ref) return nullptr;  // its own hooks destroyed it
  spawned_.Insert(go->GetInstanceID(), std::move(ref));
  return go;
}

void PoolObjList::Despawn(engine::GameObject* ins) {
  engine::Ref<engine::GameObject> ref;
  // An instance this list has no record of is still accepted, under a fresh Ref.
  if (!spawned_.Take(ins->GetInstanceID(), &ref)) ref = engine::Ref<engine::GameObject>(ins);
  despawned_.push_back(std::move(ref));
  ins->SetActive(false);
}

void PoolObjList::Clean(bool destroy) {
  if (destroy) {
    spawned_.ForEach([](std::int64_t, const engine::Ref<engine::GameObject>& ref) { DestroyIfAlive(ref); });
    for (const auto& ref : despawned_) DestroyIfAlive(ref);
  }
  spawned_.Clear();
  despawned_.clear();
}

// May return fewer than spawnedCount(), which also counts destroyed instances. Those merely queued
// for destruction are included.
std::vector<engine::GameObject*> PoolObjList::Spawned() const {
  std::vector<engine::GameObject*> out;
  out.reserve(spawned_.size());
  spawned_.ForEach([&](std::int64_t, const engine::Ref<engine::GameObject>& ref) {
    if (engine::GameObject* go = ref.Get()) out.push_back(go);
  });
  return out;
}

// ------------------------------------------------------------------ Pool

Pool::Pool() = default;
// Destroys no instances; the pools at the end of the file call Clean(true) in OnDestroy for that.
Pool::~Pool() = default;

// The first spelling of a path creates the list and stays its template path; later spellings
// differing only in case share it.
PoolObjList& Pool::ListFor(std::string_view templatePath) {
  auto it = templateToList_.find(templatePath);
  if (it == templateToList_.end())
    it = templateToList_.emplace(std::string(templatePath), std::make_unique<PoolObjList>(std::string(templatePath))).first;
  return *it->second;
}

const PoolObjList* Pool::FindList(std::string_view templatePath) const {
  auto it = templateToList_.find(templatePath);
  return it == templateToList_.end() ? nullptr : it->second.get();
}

engine::GameObject* Pool::Spawn(std::string_view templatePath, PoolPlacement place) {
  return SpawnFrom(templatePath, place, nullptr);
}

engine::GameObject* Pool::Spawn(std::string_view templatePath, engine::Vector3 pos, engine::Quaternion rot) {
  const PoolPose pose{pos, rot};
  return SpawnFrom(templatePath, {}, &pose);
}

engine::GameObject* Pool::SpawnFrom(std::string_view templatePath, PoolPlacement place, const PoolPose* pose) {
  PoolObjList& list = ListFor(templatePath);
  engine::GameObject* ins = list.Spawn(place, pose);
  if (!ins) return nullptr;
  const engine::Ref<engine::GameObject> ref(ins);
  // Recorded before activation, so that an OnEnable that returns the instance at once finds its
  // list.
  insToList_.Insert(ins->GetInstanceID(), &list);
  if (asParentWhenSpawn_ && !IsDestroying()) ins->transform()->SetParent(transform(), true);
  ins->SetActive(true);
  if (!ref) return nullptr;  // destroyed by its own OnEnable
  if (sendPoolMsg_)
    if (auto* listener = ins->GetComponent<IPoolObject>()) listener->OnPoolSpawn();
  // Read through the Ref again, so the caller gets nullptr if OnPoolSpawn destroyed the instance.
  return ref.Get();
}

void Pool::Despawn(const engine::Ref<engine::GameObject>& ins) {
  engine::GameObject* go = ins.Get();
  if (!go) throw ArgumentNullException("ins回收实例不能为空");
  const std::int64_t id = go->GetInstanceID();
  PoolObjList* list = nullptr;
  // Forgotten first, so that a return made again from the hooks below finds it unknown
  // instead of putting it among the waiting instances twice.
  if (!insToList_.Take(id, &list) || !list) {
    engine::Log::Error(go->ToString() + " 没有找到回收实例对应的列表,将会直接销毁该物体" + std::to_string(id));
    if (Usable(go)) engine::Destroy(go);
    return;
  }
  list->Despawn(go);
  // Deactivation runs the instance's own hooks, which may have destroyed it.
  if (!ins) return;
  if (sendPoolMsg_)
    if (auto* listener = go->GetComponent<IPoolObject>()) listener->OnPoolDespawn();
  // Reparenting comes last, so OnPoolDespawn still sees the parent the instance had while in use.
  if (ins && asParentAfterDespawn_ && !IsDestroying() && !go->IsDestroying())
    go->transform()->SetParent(transform(), true);
}

void Pool::DespawnAll(std::string_view templatePath) {
  auto it = templateToList_.find(templatePath);
  if (it == templateToList_.end()) throw ArgumentNullException("没有找到prefab对应的实例池" + std::string(templatePath));
  PoolObjList& list = *it->second;
  // Collected first and handled afterwards, because Despawn and Take remove entries from the map
  // that ForEach is walking.
  std::vector<engine::Ref<engine::GameObject>> spawned;
  std::vector<std::int64_t> destroyed;
  list.spawned_.ForEach([&](std::int64_t id, const engine::Ref<engine::GameObject>& ref) {
    if (ref)
      spawned.push_back(ref);
    else
      destroyed.push_back(id);
  });
  for (std::int64_t id : destroyed) {
    list.spawned_.Take(id);
    insToList_.Take(id);
  }
  for (const auto& ref : spawned)
    if (ref) Despawn(ref);
}

// insToList_ holds raw pointers to the lists, so it has to be emptied along with templateToList_.
// The templates are forgotten too: DespawnAll throws for a path until it is spawned again.
void Pool::Clean(bool destroy) {
  for (auto& [path, list] : templateToList_) list->Clean(destroy);
  templateToList_.clear();
  insToList_.Clear();
}

// ------------------------------------------------------------------ the game's pools

void BulletPool::OnDestroy() {
  // Reaches bullets that are not children of the pool, which would otherwise outlive it. The base
  // call must follow, as it clears Ins().
  Clean(true);
  PoolOf::OnDestroy();
}

// Every pool's Start overwrites the shared static, replacing a value set earlier.
void HitEffectPool::Start() { HitEffect = "BulletHit"; }

void HitEffectPool::OnDestroy() {
  Clean(true);
  PoolOf::OnDestroy();
}

void CoinPool::OnDestroy() {
  Clean(true);
  PoolOf::OnDestroy();
}

}  // namespace TevraUtility
