#pragma once
// The engine log: info, warning, error and exception entries, written to the console and to
// any number of pluggable sinks. Safe to call from any thread; sinks are called under a lock,
// in the order they were added.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view ToString(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(std::string_view message);
  // Logs the exception's what() as an exception entry.
  static void Exception(const std::exception& error);
  static void Write(LogLevel level, std::string_view message);

  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);

  // Console output: entries at or above the threshold go to stderr (default: Info).
  // SKYRAID_LOG_LEVEL=info|warning|error|exception|none in the environment sets the default.
  static void SetConsoleThreshold(LogLevel level);
  static void SetConsoleEnabled(bool enabled);
};

// A sink that keeps every entry while it lives; tests assert exact lines with it.
class RecordingLogSink final : public LogSink {
 public:
  RecordingLogSink();
  ~RecordingLogSink() override;
  RecordingLogSink(const RecordingLogSink&) = delete;
  RecordingLogSink& operator=(const RecordingLogSink&) = delete;

  void Write(const LogEntry& entry) override;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Messages(LogLevel level) const;
  // True when some entry of that level holds the text.
  bool Contains(LogLevel level, std::string_view text) const;
  bool ContainsAny(std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear();

 private:
  struct State;
  State* state_;
};

}  // namespace engine
