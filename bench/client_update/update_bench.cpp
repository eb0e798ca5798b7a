// The verification the update client runs after a passed check: every downloaded patch file of
// the local index read and its MD5 compared with the recorded one (PatchIndex::VerifyPatches,
// one core). Two sets of 64 files in a temporary data folder: 32 MB in all (512 KB each) and
// 32 MB each (2 GB in all; SKYRAID_BENCH_LARGE=0 skips it). The files were just written, so
// they are read from the page cache, as right after a download. The folder is deleted at the
// end of each run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/resources/patch_index.hpp"
#include "framework/resources/res_manager.hpp"
#include "framework/security/bytes.hpp"
#include "framework/security/md5_util.hpp"

namespace {

namespace fs = std::filesystem;
using VelPlugin::Update::Patch;
using VelPlugin::Update::PatchIndex;
using VelPlugin::Update::ResManager;

constexpr int kFiles = 64;

// A temporary data folder whose download directory holds `kFiles` files of `bytes` each, and
// the local index that records them.
class Downloads {
 public:
  explicit Downloads(std::size_t bytes) : bytes_(bytes) {
    std::string pattern = (fs::temp_directory_path() / "update-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    engine::Log::SetConsoleEnabled(false);
    engine::Paths::SetPersistentDataDir(root_);
    const fs::path dir = root_ / "Update";
    fs::create_directories(dir);
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> block(bytes / sizeof(std::uint64_t) + 1);
    for (int i = 0; i < kFiles; ++i) {
      for (std::uint64_t& word : block) word = random();
      const auto* data = reinterpret_cast<const std::uint8_t*>(block.data());
      const std::string name = "Patch_!_File" + std::to_string(i);
      std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(bytes));
      const std::string md5 = VelPlugin::Security::MD5Util::GetMD5(VelPlugin::Security::ByteView(data, bytes));
      index_.UpdatePatch(name, Patch(1, static_cast<float>(bytes), md5));
    }
  }
  ~Downloads() {
    engine::Paths::SetPersistentDataDir({});
    std::error_code error;
    fs::remove_all(root_, error);
  }
  const PatchIndex& Index() const { return index_; }
  std::int64_t TotalBytes() const { return static_cast<std::int64_t>(bytes_) * kFiles; }

 private:
  std::size_t bytes_;
  fs::path root_;
  PatchIndex index_;
};

void BM_VerifyPatches(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0)) * 1024;
  Downloads downloads(bytes);
  engine::Engine engine;
  ResManager::Ins()->ReadDownloadDir();
  if (!downloads.Index().VerifyPatches().empty()) state.SkipWithError("the files do not verify");
  for (auto _ : state) {
    auto damaged = downloads.Index().VerifyPatches();
    benchmark::DoNotOptimize(damaged);
  }
  state.SetBytesProcessed(downloads.TotalBytes() * static_cast<std::int64_t>(state.iterations()));
}

bool Large() {
  const char* value = std::getenv("SKYRAID_BENCH_LARGE");
  return !value || std::string(value) != "0";
}

BENCHMARK(BM_VerifyPatches)->Arg(512)->Unit(benchmark::kMillisecond);
const bool kLarge = [] {
  if (Large())
    benchmark::RegisterBenchmark("BM_VerifyPatches", BM_VerifyPatches)->Arg(32 * 1024)->Unit(benchmark::kMillisecond)->Iterations(2);
  return true;
}();

}  // namespace
