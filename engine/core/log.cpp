/*
 * Sends each log entry to stderr and then to the registered sinks, all under one process-wide
 * lock. The console settings filter stderr alone, so sinks receive entries of every level. Sinks
 * are held as plain pointers and never deleted here, so a sink has to be removed before it dies.
 * RecordingLogSink does this itself, registering in its constructor and unregistering in its
 * destructor, and guards its entries with a second mutex.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct LogState {
  // Recursive because a sink's Write runs with the lock held and may itself log or remove a sink
  // on the same thread; a plain mutex would deadlock there.
  std::recursive_mutex mutex;
  std::vector<LogSink*> sinks;
  bool consoleEnabled = true;
  LogLevel threshold = LogLevel::Info;

  // Runs once, when the log is first used. Unknown words keep the defaults, and "none" leaves the
  // threshold at Info, so a later SetConsoleEnabled(true) prints from Info up.
  LogState() {
    if (const char* env = std::getenv("SKYRAID_LOG_LEVEL")) {
      std::string_view v(env);
      if (v == "none") consoleEnabled = false;
      else if (v == "warning") threshold = LogLevel::Warning;
      else if (v == "error") threshold = LogLevel::Error;
      else if (v == "exception") threshold = LogLevel::Exception;
    }
  }
};

// Built on first use, so static initialisers in other source files can log too.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.consoleEnabled && level >= s.threshold) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()), ToString(level).data(),
                 static_cast<int>(message.size()), message.data());
  }
  if (s.sinks.empty()) return;
  LogEntry entry{level, std::string(message)};
  // A sink may remove itself while being called: iterate over a copy.
  const std::vector<LogSink*> sinks = s.sinks;
  for (LogSink* sink : sinks) {
    // An earlier sink in this loop may have removed and destroyed this one, so its address is
    // looked up in the current list before the call.
    if (std::find(s.sinks.begin(), s.sinks.end(), sink) != s.sinks.end()) sink->Write(entry);
  }
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(std::string_view message) { Write(LogLevel::Exception, message); }
void Log::Exception(const std::exception& error) { Write(LogLevel::Exception, error.what()); }

// Null and an already registered sink are ignored, so no sink gets the same entry twice.
void Log::AddSink(LogSink* sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (sink && std::find(s.sinks.begin(), s.sinks.end(), sink) == s.sinks.end()) s.sinks.push_back(sink);
}

// Taking the lock waits for a Write running on another thread, so once this returns the sink is
// out of use and can be destroyed.
void Log::RemoveSink(LogSink* sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::SetConsoleThreshold(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.threshold = level;
}

void Log::SetConsoleEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleEnabled = enabled;
}

struct RecordingLogSink::State {
  mutable std::mutex mutex;
  std::vector<LogEntry> entries;
};

RecordingLogSink::RecordingLogSink() : state_(new State) { Log::AddSink(this); }

RecordingLogSink::~RecordingLogSink() {
  // Must come before the delete, or a Write could still reach the freed state.
  Log::RemoveSink(this);
  delete state_;
}

void RecordingLogSink::Write(const LogEntry& entry) {
  std::lock_guard lock(state_->mutex);
  state_->entries.push_back(entry);
}

std::vector<LogEntry> RecordingLogSink::Entries() const {
  std::lock_guard lock(state_->mutex);
  return state_->entries;
}

std::vector<std::string> RecordingLogSink::Messages(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::string> out;
  for (const auto& e : state_->entries)
    if (e.level == level) out.push_back(e.message);
  return out;
}

// An empty text matches any entry of the level.
bool RecordingLogSink::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->entries.begin(), state_->entries.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  });
}

bool RecordingLogSink::ContainsAny(std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  return std::any_of(state_->entries.begin(), state_->entries.end(),
                     [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

std::size_t RecordingLogSink::Count(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<std::size_t>(std::count_if(state_->entries.begin(), state_->entries.end(),
                                                [&](const LogEntry& e) { return e.level == level; }));
}

void RecordingLogSink::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->entries.clear();
}

}  // namespace engine
