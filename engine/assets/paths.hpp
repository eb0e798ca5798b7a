#pragma once
// The game's folders on disk.
//
// - Resources: the shipped resources ("assets/resources"), read only.
// - Streaming: the streaming assets ("assets/streaming"), read only.
// - PersistentData: the player's writable data (preferences, downloads, the device id).
//
// The two shipped roots are found, in this order: the environment variable (SKYRAID_RESOURCES,
// SKYRAID_STREAMING); "assets/<name>" beside the executable or in one of its three parent
// folders (so build trees find the source checkout's copy through a copy or link); the source
// tree this program was built from. The persistent data folder is, in this order: the value
// given to SetPersistentDataDir (the command line's --data-dir); the environment variable
// SKYRAID_DATA_DIR; "$XDG_DATA_HOME/skyraid"; "$HOME/.local/share/skyraid". It is created on
// first use.
//
// Every setter is for start-up and tests; the folders are read from any thread.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Paths {
 public:
  static constexpr const char* kResourcesEnv = "SKYRAID_RESOURCES";
  static constexpr const char* kStreamingEnv = "SKYRAID_STREAMING";
  static constexpr const char* kDataDirEnv = "SKYRAID_DATA_DIR";
  static constexpr const char* kGameFolder = "skyraid";

  static std::filesystem::path ResourcesDir();
  static std::filesystem::path StreamingDir();
  static std::filesystem::path PersistentDataDir();

  // An empty path clears the override and goes back to the search above.
  static void SetResourcesDir(std::filesystem::path dir);
  static void SetStreamingDir(std::filesystem::path dir);
  static void SetPersistentDataDir(std::filesystem::path dir);

  // The folder of the running executable (empty when it cannot be told).
  static std::filesystem::path ExecutableDir();
};

// Joins a relative asset path to its root, keeping the result inside the root. The path uses
// "/" between its parts; it is refused (none, with an error logged under `what`) when it is
// empty or absolute, holds a backslash, a NUL, a drive or scheme colon, or an empty, "." or ".."
// part. `what` names the caller in the log line.
std::optional<std::filesystem::path> JoinInside(const std::filesystem::path& root, std::string_view relative,
                                                std::string_view what);
// The same test without a root and without logging.
bool IsSafeRelativePath(std::string_view relative);

}  // namespace engine
