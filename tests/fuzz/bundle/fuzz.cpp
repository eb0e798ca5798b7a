// Arbitrary bytes opened as a resource bundle: every entry listed is loaded as bytes, text and
// image; nothing may crash, leak or read out of bounds. The bytes and every entry name are also
// tried as asset paths: a path that is accepted must stay inside its root.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/bundle.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"

namespace {

void CheckPath(std::string_view path) {
  if (!engine::IsSafeRelativePath(path)) return;
  const std::filesystem::path root = "/root/assets";
  const std::filesystem::path joined = (root / std::filesystem::path(std::string(path))).lexically_normal();
  auto [rootEnd, joinedPos] = std::mismatch(root.begin(), root.end(), joined.begin(), joined.end());
  if (rootEnd != root.end() || joinedPos == joined.end()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  CheckPath(std::string_view(reinterpret_cast<const char*>(data), size));
  auto bundle = engine::Bundle::FromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz");
  if (!bundle) return 0;
  for (const auto& name : bundle->Names()) {
    bundle->LoadBytes(name);
    bundle->LoadText(name);
    bundle->LoadImage(name);
    CheckPath(name);
  }
  return 0;
}
