#include "framework/resources/res_manager.hpp"

#include <unistd.h>

#include <fstream>
#include <system_error>

#include "engine/assets/paths.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"

namespace VelPlugin::Update {

namespace fs = std::filesystem;
using engine::Log;

ResManager* ResManager::ins_ = nullptr;

namespace {

std::string LastComponent(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

template <class Callback, class Value>
void Deliver(std::deque<Callback>& waiters, const Value& value, std::string_view what) {
  while (!waiters.empty()) {
    Callback callback = std::move(waiters.front());
    waiters.pop_front();
    if (!callback) continue;
    try {
      callback(value);
    } catch (const std::exception& e) {
      Log::Exception("ResManager: a callback of " + std::string(what) + " failed: " + e.what());
    } catch (...) {
      Log::Exception("ResManager: a callback of " + std::string(what) + " failed");
    }
  }
}

template <class Callback, class Value>
void DeliverOne(Callback& callback, const Value& value, std::string_view what) {
  std::deque<Callback> one;
  one.push_back(std::move(callback));
  Deliver(one, value, what);
}

std::string FileUrl(const fs::path& file) {
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  return "file://" + (ec ? file : absolute).string();
}

}  // namespace

// ------------------------------------------------------------------ names

ResManager* ResManager::Ins() {
  if (ins_) return ins_;
  engine::GameObject* host = engine::GameObject::Create(std::string(OBJECT_NAME));
  if (!host) return nullptr;
  if (engine::Application::isPlaying()) engine::DontDestroyOnLoad(host);
  host->AddComponent<ResManager>();
  return ins_;
}

std::string ResManager::FullDownloadDir() {
  return engine::Paths::PersistentDataDir().string() + std::string(DOWNLOAD_DIR_NAME);
}

std::string ResManager::BundleKey(std::string_view path) {
  std::string key;
  key.reserve(path.size());
  for (char c : path) {
    if (c == '/')
      key += DIR_SPLIT;
    else
      key += c;
  }
  return key;
}

std::int32_t ResManager::UrlHash(std::string_view url) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : url) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

std::string ResManager::CacheFilePath(std::string_view dir, std::string_view url) {
  return std::string(dir) + std::to_string(UrlHash(url));
}

// ------------------------------------------------------------------ lifecycle

void ResManager::Awake() {
  ins_ = this;
  ReadDownloadDir();
  sceneListener_ = engine::SceneManager::AddSceneLoaded([this](engine::Scene) { OnSceneLoaded(); });
}

void ResManager::OnDestroy() {
  if (ins_ == this) ins_ = nullptr;
  if (sceneListener_ != 0) engine::SceneManager::RemoveSceneLoaded(sceneListener_);
  sceneListener_ = 0;
}

void ResManager::OnSceneLoaded() {
  for (auto& [name, bundle] : cachedSceneBundles_) bundle.reset();
  StartRoutine("ClearAfterSceneLoad", ClearAfterSceneLoad());
}

engine::Routine ResManager::ClearAfterSceneLoad() {
  co_await engine::Wait::NextFrame();
  cachedObjects_.clear();
  cachedSceneBundles_.clear();
}

void ResManager::ReadDownloadDir() {
  ++generation_;
  downloadedFiles_.clear();
  cachedObjects_.clear();
  cachedSceneBundles_.clear();
  asyncLoadingQueue_.clear();
  asyncLoadingSceneQueue_.clear();

  const fs::path dir = FullDownloadDir();
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) Log::Error("ResManager: cannot create the download directory " + dir.string() + ": " + ec.message());
    return;
  }
  fs::directory_iterator it(dir, ec);
  if (ec) {
    Log::Error("ResManager: cannot read the download directory " + dir.string() + ": " + ec.message());
    return;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    downloadedFiles_[name] = FileInfo{name, it->path()};
  }
  if (ec) Log::Error("ResManager: reading the download directory " + dir.string() + " stopped: " + ec.message());
}

// ------------------------------------------------------------------ loads

ResObject ResManager::LoadShipped(std::string_view path, const ResType* type) {
  if (type) return type->LoadShipped(path);
  for (const ResType* each : ResTypes::All())
    if (ResObject found = each->LoadShipped(path)) return found;
  return {};
}

ResObject ResManager::LoadFromBundle(const engine::Bundle& bundle, std::string_view path, const ResType* type) {
  const std::string name = LastComponent(path);
  if (type) return type->LoadFromBundle(bundle, name);
  for (const ResType* each : ResTypes::All())
    if (ResObject found = each->LoadFromBundle(bundle, name)) return found;
  return {};
}

ResObject ResManager::LoadFromBundleFile(const FileInfo& file, std::string_view path, const ResType* type) {
  auto bytes = engine::ReadWholeFile(file.FullName, false);
  if (!bytes) return {};
  auto bundle = engine::Bundle::FromBytes(std::move(*bytes), file.Name);
  if (!bundle) return {};
  return LoadFromBundle(*bundle, path, type);
}

ResObject ResManager::Load(std::string_view path, const ResType* type) {
  if (auto cached = cachedObjects_.find(path); cached != cachedObjects_.end()) return cached->second;
  auto file = downloadedFiles_.find(BundleKey(path));
  if (file == downloadedFiles_.end()) return LoadShipped(path, type);
  ResObject found = LoadFromBundleFile(file->second, path, type);
  if (found) cachedObjects_.emplace(std::string(path), found);
  return found;
}

void ResManager::LoadAsync(std::string_view path, const ResType* type, LoadCallback onDone) {
  if (auto cached = cachedObjects_.find(path); cached != cachedObjects_.end()) {
    DeliverOne(onDone, cached->second, path);
    return;
  }
  if (auto waiting = asyncLoadingQueue_.find(path); waiting != asyncLoadingQueue_.end()) {
    waiting->second->waiters.push_back(std::move(onDone));
    return;
  }
  auto job = std::make_shared<LoadJob>();
  job->waiters.push_back(std::move(onDone));
  asyncLoadingQueue_.emplace(std::string(path), job);

  // The bundle's bytes are read now; opening it and taking the asset out happen in the routine.
  std::optional<std::vector<std::uint8_t>> bytes;
  std::string what;
  if (auto file = downloadedFiles_.find(BundleKey(path)); file != downloadedFiles_.end()) {
    what = file->second.Name;
    bytes = engine::ReadWholeFile(file->second.FullName, false).value_or(std::vector<std::uint8_t>{});
  }
  if (!StartRoutine(LoadRoutine(std::string(path), type, std::move(bytes), std::move(what), job, generation_))) {
    // The manager cannot run routines (its object was deactivated): answer now with none.
    if (auto it = asyncLoadingQueue_.find(path); it != asyncLoadingQueue_.end() && it->second == job)
      asyncLoadingQueue_.erase(it);
    Deliver(job->waiters, ResObject(), path);
  }
}

engine::Routine ResManager::LoadRoutine(std::string path, const ResType* type,
                                        std::optional<std::vector<std::uint8_t>> bytes, std::string what,
                                        std::shared_ptr<LoadJob> job, std::uint64_t generation) {
  co_await engine::Wait::NextFrame();
  ResObject result;
  if (bytes) {
    std::unique_ptr<engine::Bundle> bundle = engine::Bundle::FromBytes(std::move(*bytes), what);
    if (bundle) {
      co_await engine::Wait::NextFrame();
      result = LoadFromBundle(*bundle, path, type);
      bundle.reset();
    }
    // A load begun before the directory was indexed again may have read a replaced file.
    if (result && generation == generation_ && !IsCached(path)) cachedObjects_.emplace(path, result);
  } else {
    result = LoadShipped(path, type);
  }
  if (auto it = asyncLoadingQueue_.find(path); it != asyncLoadingQueue_.end() && it->second == job)
    asyncLoadingQueue_.erase(it);
  Deliver(job->waiters, result, path);
}

// ------------------------------------------------------------------ scenes

bool ResManager::HasSceneBundle(std::string_view path) const {
  auto it = cachedSceneBundles_.find(path);
  return it != cachedSceneBundles_.end() && it->second != nullptr;
}

bool ResManager::RecordSceneBundle(std::string_view path, std::unique_ptr<engine::Bundle> bundle) {
  for (const std::string& entry : bundle->Names()) {
    const fs::path name(entry);
    if (name.extension() == ".scene" && name.stem() == path) {
      cachedSceneBundles_[std::string(path)] = std::move(bundle);
      return true;
    }
  }
  return false;
}

bool ResManager::ReqScene(std::string_view path) {
  if (!HasSceneBundle(path)) {
    if (auto file = downloadedFiles_.find(path); file != downloadedFiles_.end()) {
      if (auto bytes = engine::ReadWholeFile(file->second.FullName, false)) {
        if (auto bundle = engine::Bundle::FromBytes(std::move(*bytes), file->second.Name))
          RecordSceneBundle(path, std::move(bundle));
      }
    }
  }
  return engine::SceneManager::IsRegistered(path);
}

void ResManager::ReqSceneAsync(std::string_view path, SceneCallback onDone) {
  if (HasSceneBundle(path) || downloadedFiles_.find(path) == downloadedFiles_.end()) {
    DeliverOne(onDone, engine::SceneManager::IsRegistered(path), path);
    return;
  }
  if (auto waiting = asyncLoadingSceneQueue_.find(path); waiting != asyncLoadingSceneQueue_.end()) {
    waiting->second->waiters.push_back(std::move(onDone));
    return;
  }
  auto job = std::make_shared<SceneJob>();
  job->waiters.push_back(std::move(onDone));
  asyncLoadingSceneQueue_.emplace(std::string(path), job);
  const FileInfo& file = downloadedFiles_.find(path)->second;
  std::vector<std::uint8_t> bytes = engine::ReadWholeFile(file.FullName, false).value_or(std::vector<std::uint8_t>{});
  if (!StartRoutine(SceneRoutine(std::string(path), std::move(bytes), job, generation_))) {
    if (auto it = asyncLoadingSceneQueue_.find(path); it != asyncLoadingSceneQueue_.end() && it->second == job)
      asyncLoadingSceneQueue_.erase(it);
    Deliver(job->waiters, engine::SceneManager::IsRegistered(path), path);
  }
}

engine::Routine ResManager::SceneRoutine(std::string path, std::vector<std::uint8_t> bytes,
                                         std::shared_ptr<SceneJob> job, std::uint64_t generation) {
  co_await engine::Wait::NextFrame();
  if (auto bundle = engine::Bundle::FromBytes(std::move(bytes), path)) {
    if (generation == generation_ && !HasSceneBundle(path)) RecordSceneBundle(path, std::move(bundle));
  }
  if (auto it = asyncLoadingSceneQueue_.find(path); it != asyncLoadingSceneQueue_.end() && it->second == job)
    asyncLoadingSceneQueue_.erase(it);
  Deliver(job->waiters, engine::SceneManager::IsRegistered(path), path);
}

// ------------------------------------------------------------------ files and web reads

std::optional<FileInfo> ResManager::ReqFile(std::string_view name) const {
  auto it = downloadedFiles_.find(name);
  if (it == downloadedFiles_.end()) return std::nullopt;
  return it->second;
}

std::string ResManager::GetUpdatedStreamingAssetPath(std::string_view path) const {
  const std::string key = fs::path(std::string(path)).stem().string();
  if (auto it = downloadedFiles_.find(key); it != downloadedFiles_.end()) return FileUrl(it->second.FullName);
  auto shipped = engine::StreamingAssets::PathOf(path);
  if (!shipped) return std::string();  // refused and logged; reading it fails with an error
  const std::string combined = shipped->string();
  if (combined.find("://") != std::string::npos) return combined;
  return FileUrl(*shipped);
}

engine::WebRequestPtr ResManager::ReadNow(std::string url) {
  engine::WebRequests& requests = engine::WebRequests::Main();
  engine::WebRequestPtr request = requests.Get(std::move(url));
  if (!requests.Wait(request, kSyncReadLimit)) {
    Log::Warning("ResManager: a read took longer than " + std::to_string(kSyncReadLimit.count()) +
                 " ms and was aborted");
    request->Abort();
    requests.Wait(request, std::chrono::milliseconds(1000));
  }
  return request;
}

engine::Routine ResManager::WebRoutine(engine::WebRequestPtr request, WebCallback onDone) {
  do {
    co_await engine::Wait::NextFrame();
    if (!request->IsDone()) engine::WebRequests::Main().Poll();
  } while (!request->IsDone());
  DeliverOne(onDone, request, "a web read");
}

engine::WebRequestPtr ResManager::LoadStreamingAsset(std::string_view path) {
  return ReadNow(GetUpdatedStreamingAssetPath(path));
}

void ResManager::LoadStreamingAssetAsync(std::string_view path, WebCallback onDone) {
  StartWebRead(engine::WebRequests::Main().Get(GetUpdatedStreamingAssetPath(path)), std::move(onDone));
}

void ResManager::StartWebRead(engine::WebRequestPtr request, WebCallback onDone) {
  // The callback stays here until the routine has started, so a routine that cannot start
  // leaves it to be answered.
  auto callback = std::make_shared<WebCallback>(std::move(onDone));
  const bool started = static_cast<bool>(StartRoutine(WebRoutine(request, [callback](engine::WebRequestPtr read) {
    if (*callback) (*callback)(std::move(read));
  })));
  if (started) return;
  // The manager cannot run routines (its object was deactivated): answer now with none.
  request->Abort();
  DeliverOne(*callback, engine::WebRequestPtr(), "a web read");
}

engine::WebRequestPtr ResManager::LoadAsset(std::string_view dir, std::string_view url) {
  const fs::path cache = CacheFilePath(dir, url);
  std::error_code ec;
  return ReadNow(fs::exists(cache, ec) ? FileUrl(cache) : std::string(url));
}

void ResManager::LoadAssetAsync(std::string_view dir, std::string_view url, WebCallback onDone) {
  const fs::path cache = CacheFilePath(dir, url);
  std::error_code ec;
  StartWebRead(engine::WebRequests::Main().Get(fs::exists(cache, ec) ? FileUrl(cache) : std::string(url)),
               std::move(onDone));
}

bool ResManager::SaveAsset(std::string_view dir, std::string_view url, const engine::WebRequestPtr& www) {
  const fs::path cache = CacheFilePath(dir, url);
  try {
    if (fs::exists(cache)) return true;
    std::string refusal;
    if (!www)
      refusal = "there is no read";
    else if (!www->IsDone())
      refusal = "the read has not finished";
    else if (!www->Error().empty())
      refusal = "the read failed: " + www->Error();
    else if (www->ExpectedBytes() >= 0 && static_cast<std::int64_t>(www->DownloadedBytes()) != www->ExpectedBytes())
      refusal = "the read is incomplete (" + std::to_string(www->DownloadedBytes()) + " of " +
                std::to_string(www->ExpectedBytes()) + " bytes)";
    if (!refusal.empty()) {
      Log::Warning("ResManager: not caching " + cache.string() + ": " + refusal);
      return false;
    }
    if (cache.has_parent_path()) fs::create_directories(cache.parent_path());
    // Written beside the target and renamed into place, so the cache never holds half a file.
    fs::path partial = cache;
    partial += ".part" + std::to_string(::getpid());
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      if (!out) throw fs::filesystem_error("cannot create", partial, std::make_error_code(std::errc::io_error));
      const auto& bytes = www->Bytes();
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw fs::filesystem_error("cannot write", partial, std::make_error_code(std::errc::io_error));
      }
    }
    fs::rename(partial, cache);
    return true;
  } catch (const std::exception& e) {
    Log::Exception("ResManager: SaveAsset failed: " + std::string(e.what()));
    return false;
  }
}

bool ResManager::RemoveAsset(std::string_view dir, std::string_view url) {
  const fs::path cache = CacheFilePath(dir, url);
  std::error_code ec;
  if (!fs::exists(cache, ec)) return !ec;
  fs::remove(cache, ec);
  return !ec;
}

}  // namespace VelPlugin::Update
