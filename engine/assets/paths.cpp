/*
 * Finds the game's folders and joins relative asset paths to a root. Each folder is worked out on
 * its first request and kept in one shared PathState, so later changes to the environment go
 * unnoticed until a setter empties the entry. Getters and setters take the same mutex, and getters
 * return copies, so no caller holds a reference into the shared state.
 */
#include "engine/assets/paths.hpp"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PathState {
  std::mutex mutex;
  fs::path resources;
  fs::path streaming;
  fs::path data;
  bool dataCreated = false;
};

// A function-local static is built on first use, thread-safely, so it is ready even for calls from
// other static initialisers.
PathState& State() {
  static PathState state;
  return state;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

fs::path FindShippedRoot(const char* envName, const char* folder) {
  // The variable is taken as given, without a check that the folder exists.
  if (std::string env = Env(envName); !env.empty()) return fs::path(env);
  std::error_code ec;
  fs::path dir = Paths::ExecutableDir();
  // From /a/b/c/d this tries /a/b/c/d, /a/b/c, /a/b and /a. The root is its own parent, which ends
  // the walk early.
  for (int up = 0; up < 4 && !dir.empty(); ++up) {
    fs::path candidate = dir / "assets" / folder;
    if (fs::is_directory(candidate, ec)) return candidate;
    if (!dir.has_parent_path() || dir.parent_path() == dir) break;
    dir = dir.parent_path();
  }
  return fs::path(SKYRAID_SOURCE_DIR) / "assets" / folder;
}

fs::path DefaultDataDir() {
  if (std::string env = Env(Paths::kDataDirEnv); !env.empty()) return fs::path(env);
  // A relative XDG_DATA_HOME is ignored, as the XDG specification asks.
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / Paths::kGameFolder;
  }
  if (std::string home = Env("HOME"); !home.empty()) return fs::path(home) / ".local" / "share" / Paths::kGameFolder;
  return fs::current_path() / ".skyraid-data";
}

}  // namespace

fs::path Paths::ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

fs::path Paths::ResourcesDir() {
  PathState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.resources.empty()) s.resources = FindShippedRoot(kResourcesEnv, "resources");
  return s.resources;
}

fs::path Paths::StreamingDir() {
  PathState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.streaming.empty()) s.streaming = FindShippedRoot(kStreamingEnv, "streaming");
  return s.streaming;
}

fs::path Paths::PersistentDataDir() {
  PathState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.data.empty()) s.data = DefaultDataDir();
  // The flag is set only on success, so a failed creation is logged and tried again on the next
  // call; the path is returned either way.
  if (!s.dataCreated) {
    std::error_code ec;
    fs::create_directories(s.data, ec);
    if (ec) Log::Error("Paths: cannot create the data folder " + s.data.string() + ": " + ec.message());
    else s.dataCreated = true;
  }
  return s.data;
}

void Paths::SetResourcesDir(fs::path dir) {
  PathState& s = State();
  std::lock_guard lock(s.mutex);
  s.resources = std::move(dir);
}

void Paths::SetStreamingDir(fs::path dir) {
  PathState& s = State();
  std::lock_guard lock(s.mutex);
  s.streaming = std::move(dir);
}

void Paths::SetPersistentDataDir(fs::path dir) {
  PathState& s = State();
  std::lock_guard lock(s.mutex);
  s.data = std::move(dir);
  // If this stayed true, PersistentDataDir would not create the new folder.
  s.dataCreated = false;
}

// Judges the text alone and never touches the disk, so the file need not exist. Both "a//b" and
// "a/" fail on an empty part.
bool IsSafeRelativePath(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
  for (char c : relative) {
    if (c == '\\' || c == '\0' || c == ':') return false;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t end = relative.find('/', start);
    std::string_view part = relative.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> JoinInside(const fs::path& root, std::string_view relative, std::string_view what) {
  if (!IsSafeRelativePath(relative)) {
    // The refused text is shortened and its control characters replaced, so that it cannot break
    // up the log line.
    std::string shown(relative.substr(0, 200));
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    Log::Error(std::string(what) + ": refused the path \"" + shown + "\": it must stay inside " + root.string());
    return std::nullopt;
  }
  // With an absolute right-hand side, operator/ would drop root, so the test has to come first.
  return root / fs::path(std::string(relative));
}

}  // namespace engine
