// Arbitrary bytes opened as a resource bundle: every entry listed is loaded as bytes, text and
// image; nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/bundle.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  auto bundle = engine::Bundle::FromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz");
  if (!bundle) return 0;
  for (const auto& name : bundle->Names()) {
    bundle->LoadBytes(name);
    bundle->LoadText(name);
    bundle->LoadImage(name);
    engine::IsSafeRelativePath(name);
  }
  return 0;
}
