// Sound files from a download or a patch are untrusted: any input must give a clip with a sane
// format and length, or a reason, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  std::string error;
  auto clip = engine::AudioClip::FromBytes(std::vector<std::uint8_t>(data, data + size), "fuzz input", &error);
  if (clip) {
    if (clip->channels() < 1 || clip->frequency() < 1 || !std::isfinite(clip->length()) || clip->length() < 0 ||
        clip->bytes().size() != size)
      std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
