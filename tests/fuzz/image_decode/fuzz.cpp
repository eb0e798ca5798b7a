// Image bytes from a download or a patch are untrusted: any input must give an image within the pixel limit
// or a reason, never a crash or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/assets/image.hpp"
#include "engine/core/log.hpp"

// A smaller limit than the game's: inputs of legal size are decoded again and again, and the
// sanitizer's quarantine of their freed buffers would otherwise outgrow the fuzzer's memory limit.
constexpr std::uint64_t kFuzzMaxPixels = 512 * 512;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  std::string error;
  auto image = engine::DecodeImage(std::span<const std::uint8_t>(data, size), "fuzz input", &error, kFuzzMaxPixels);
  if (image) {
    const std::uint64_t pixels = std::uint64_t(image->width) * std::uint64_t(image->height);
    if (pixels == 0 || pixels > kFuzzMaxPixels || image->rgba.size() != pixels * 4) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
