// Loads of one text asset by path: a cached bundle asset, the same asset with the cache
// emptied before each load (the file read, the bundle opened and the asset taken out), and a
// shipped resource; and the URL cache's hash of a typical address.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/resources/uresources.hpp"

namespace {

namespace fs = std::filesystem;
using VelPlugin::Update::ResManager;
using VelPlugin::Update::UResources;

// A temporary game folder with a shipped table and a downloaded bundle of the same size.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "resources-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    engine::Log::SetConsoleEnabled(false);
    engine::Paths::SetResourcesDir(root_ / "resources");
    engine::Paths::SetPersistentDataDir(root_ / "data");
    const std::string table(64 * 1024, 'x');
    fs::create_directories(root_ / "resources" / "Tables");
    std::ofstream(root_ / "resources" / "Tables" / "Shipped.json") << table;
    fs::create_directories(root_ / "data" / "Update");
    const fs::path bundle = root_ / "data" / "Update" / "Tables_!_Patched";
    int error = 0;
    zip_t* archive = zip_open(bundle.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    void* copy = std::malloc(table.size());
    std::memcpy(copy, table.data(), table.size());
    zip_file_add(archive, "Patched.json", zip_source_buffer(archive, copy, table.size(), 1), 0);
    zip_close(archive);
  }
  ~Folder() {
    engine::Paths::SetResourcesDir({});
    engine::Paths::SetPersistentDataDir({});
    fs::remove_all(root_);
  }

 private:
  fs::path root_;
};

void BM_CachedBundleAsset(benchmark::State& state) {
  Folder folder;
  engine::Engine engine;
  if (!UResources::Load("Tables/Patched")) state.SkipWithError("no patched table");
  for (auto _ : state) benchmark::DoNotOptimize(UResources::Load("Tables/Patched"));
}
BENCHMARK(BM_CachedBundleAsset);

void BM_BundleAssetUncached(benchmark::State& state) {
  Folder folder;
  engine::Engine engine;
  ResManager* manager = ResManager::Ins();
  for (auto _ : state) {
    manager->ReadDownloadDir();
    benchmark::DoNotOptimize(UResources::Load("Tables/Patched"));
  }
}
BENCHMARK(BM_BundleAssetUncached)->Unit(benchmark::kMicrosecond);

void BM_ShippedAsset(benchmark::State& state) {
  Folder folder;
  engine::Engine engine;
  for (auto _ : state) benchmark::DoNotOptimize(UResources::Load("Tables/Shipped"));
}
BENCHMARK(BM_ShippedAsset)->Unit(benchmark::kMicrosecond);

void BM_UrlHash(benchmark::State& state) {
  const std::string url = "https://cdn.example/adverts/2026/12/banner_1280x720.png?v=3";
  for (auto _ : state) benchmark::DoNotOptimize(ResManager::UrlHash(url));
}
BENCHMARK(BM_UrlHash);

}  // namespace
