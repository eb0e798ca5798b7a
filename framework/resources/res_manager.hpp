#pragma once
// The resource manager: loads by path from downloaded patch bundles first and from the shipped
// resources second, caches what came from bundles for the life of one scene, merges concurrent
// asynchronous loads of one path, resolves streaming assets to downloaded copies, keeps
// downloaded scene bundles open, and keeps a file cache of URL reads.
//
// The download directory (FullDownloadDir) is the persistent data folder followed by "/Update/".
// Every file directly inside it is indexed by its file name (DownloadedFiles):
//   - a resource path "Atlas/ItemIcon" is served by the bundle file "Atlas_!_ItemIcon", which
//     holds the asset named ItemIcon (a zip bundle, engine/assets/bundle.hpp);
//   - a scene "Play" by the bundle file "Play";
//   - a streaming asset "Config.json" by the file "Config" (its name without extension);
//   - any other downloaded file by its name (ReqFile(".patchIndex")).
//
// Asynchronous work is done by routines on the manager, so callbacks always run on the main
// thread, in a later frame unless stated otherwise. Every callback given to an asynchronous
// operation is called exactly once (none is skipped when ReadDownloadDir runs meanwhile); an
// exception it raises is logged and the other callbacks still run.
//
// Web reads (engine/net) of the streaming and URL operations are handed back finished: done,
// with an empty error text on success and the error text otherwise. The synchronous reads block
// the main thread for at most kSyncReadLimit; a read that takes longer is aborted and handed
// back with its error.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/bundle.hpp"
#include "engine/core/engine.hpp"
#include "engine/net/web_request.hpp"
#include "framework/resources/res_object.hpp"

namespace VelPlugin::Update {

// A file in the download directory.
struct FileInfo {
  std::string Name;                 // the file name with extension
  std::filesystem::path FullName;   // its full path
};

using LoadCallback = std::function<void(ResObject)>;
using SceneCallback = std::function<void(bool)>;
using WebCallback = std::function<void(engine::WebRequestPtr)>;

class ResManager final : public engine::Behaviour {
 public:
  static constexpr std::string_view DOWNLOAD_DIR_NAME = "/Update/";
  static constexpr std::string_view DIR_SPLIT = "_!_";
  static constexpr std::string_view OBJECT_NAME = "ResManager(AUTO)";
  static constexpr std::chrono::milliseconds kSyncReadLimit{30000};

  // The manager, made on first use on a persistent object "ResManager(AUTO)"; null (logged)
  // when no engine runs.
  static ResManager* Ins();
  // The download directory: the persistent data folder followed by "/Update/".
  static std::string FullDownloadDir();
  // The bundle file name of a resource path: every "/" written "_!_".
  static std::string BundleKey(std::string_view path);
  // The URL file cache's name of a URL: a 32-bit FNV-1a hash of its UTF-8 bytes, read as a
  // signed number. The same in every run: the cache files outlive the process.
  static std::int32_t UrlHash(std::string_view url);
  // `dir` directly followed by the decimal text of UrlHash(url) (no separator added).
  static std::string CacheFilePath(std::string_view dir, std::string_view url);

  // ---- Loads by resource path; a null type asks for any type (ResTypes::All order) ----
  // Synchronous. From the cache, else from a downloaded bundle (cached; no fall-back to the
  // shipped resources when the bundle lacks the asset), else from the shipped resources (not
  // cached). None when nothing is found.
  ResObject Load(std::string_view path, const ResType* type = nullptr);
  // Asynchronous. A cached object is handed over at once, inside this call; otherwise the
  // callback waits for the one load of that path in flight, or starts it. Callbacks waiting
  // for one load are called in the order they came, all with the same result.
  void LoadAsync(std::string_view path, const ResType* type, LoadCallback onDone);

  // ---- Scene bundles ----
  // Opens the downloaded scene bundle named `path` when none is open for it, and keeps it open
  // when it holds a scene of that name (an entry "<folders>/<path>.scene"). Scenes are built
  // by code, so the answer is whether the engine has the scene `path` registered.
  bool ReqScene(std::string_view path);
  void ReqSceneAsync(std::string_view path, SceneCallback onDone);
  // Whether a bundle for the scene is open now.
  bool HasSceneBundle(std::string_view path) const;

  // ---- Downloaded files ----
  // The downloaded file named exactly `name`, as last indexed.
  std::optional<FileInfo> ReqFile(std::string_view name) const;
  const std::map<std::string, FileInfo, std::less<>>& DownloadedFiles() const { return downloadedFiles_; }
  // Forgets every cache and waiting queue (open scene bundles are closed) and indexes the
  // download directory again, creating it when missing. Loads in flight still answer their
  // callbacks, and what they load is not cached.
  void ReadDownloadDir();

  // ---- Streaming assets ----
  // "file://" + the downloaded copy (keyed by the file name without extension) when there is
  // one, else the shipped streaming asset ("file://" + its path).
  std::string GetUpdatedStreamingAssetPath(std::string_view path) const;
  engine::WebRequestPtr LoadStreamingAsset(std::string_view path);
  void LoadStreamingAssetAsync(std::string_view path, WebCallback onDone);

  // ---- URL file cache ----
  // Reads the cache file of `url` under `dir` when it exists, else `url` itself.
  engine::WebRequestPtr LoadAsset(std::string_view dir, std::string_view url);
  void LoadAssetAsync(std::string_view dir, std::string_view url, WebCallback onDone);
  // Stores the read's bytes as the cache file unless it exists (true either way). A read that
  // is missing, not done, failed, or shorter than its announced length is not stored: false,
  // with a log line. Write errors: logged as an exception, false.
  bool SaveAsset(std::string_view dir, std::string_view url, const engine::WebRequestPtr& www);
  // True when the cache file is gone afterwards.
  bool RemoveAsset(std::string_view dir, std::string_view url);

  // For diagnostics and tests.
  std::size_t CachedObjectCount() const { return cachedObjects_.size(); }
  bool IsCached(std::string_view path) const { return cachedObjects_.find(path) != cachedObjects_.end(); }
  std::size_t LoadsInFlight() const { return asyncLoadingQueue_.size(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  struct LoadJob {
    std::deque<LoadCallback> waiters;
  };
  struct SceneJob {
    std::deque<SceneCallback> waiters;
  };

  ResObject LoadFromBundleFile(const FileInfo& file, std::string_view path, const ResType* type);
  static ResObject LoadShipped(std::string_view path, const ResType* type);
  static ResObject LoadFromBundle(const engine::Bundle& bundle, std::string_view path, const ResType* type);
  engine::Routine LoadRoutine(std::string path, const ResType* type, std::optional<std::vector<std::uint8_t>> bytes,
                              std::string what, std::shared_ptr<LoadJob> job, std::uint64_t generation);
  engine::Routine SceneRoutine(std::string path, std::vector<std::uint8_t> bytes, std::shared_ptr<SceneJob> job,
                               std::uint64_t generation);
  engine::Routine WebRoutine(engine::WebRequestPtr request, WebCallback onDone);
  // Runs WebRoutine for the read; when no routine can start, aborts the read and answers
  // `onDone` at once with none.
  void StartWebRead(engine::WebRequestPtr request, WebCallback onDone);
  engine::Routine ClearAfterSceneLoad();
  // Records the bundle when it holds the scene; false (bundle closed) otherwise.
  bool RecordSceneBundle(std::string_view path, std::unique_ptr<engine::Bundle> bundle);
  void OnSceneLoaded();
  static engine::WebRequestPtr ReadNow(std::string url);

  static ResManager* ins_;

  std::map<std::string, FileInfo, std::less<>> downloadedFiles_;
  std::map<std::string, ResObject, std::less<>> cachedObjects_;
  // A closed bundle stays as a null entry until the cache is emptied.
  std::map<std::string, std::unique_ptr<engine::Bundle>, std::less<>> cachedSceneBundles_;
  std::map<std::string, std::shared_ptr<LoadJob>, std::less<>> asyncLoadingQueue_;
  std::map<std::string, std::shared_ptr<SceneJob>, std::less<>> asyncLoadingSceneQueue_;
  // Counts ReadDownloadDir calls: work begun under an older index does not fill the caches.
  std::uint64_t generation_ = 0;
  int sceneListener_ = 0;
};

}  // namespace VelPlugin::Update
