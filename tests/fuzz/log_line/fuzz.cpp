// Smoke target that keeps the fuzz pipeline exercised: arbitrary bytes through the log.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  engine::RecordingLogSink sink;
  engine::Log::Info(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
