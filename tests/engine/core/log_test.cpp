/*
 * Logs through the engine's static log functions and checks that a recording sink captures entries
 * from its construction to its destruction, filed by level and searchable by substring.
 */
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Log, RecordingSinkSeesEntriesWhileItLives) {
  engine::Log::SetConsoleEnabled(false);
  {
    engine::RecordingLogSink sink;
    engine::Log::Info("hello");
    engine::Log::Error("broken thing");
    engine::Log::Exception(std::runtime_error("boom"));
    ASSERT_EQ(sink.Entries().size(), 3u);
    EXPECT_EQ(sink.Messages(engine::LogLevel::Info), std::vector<std::string>{"hello"});
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "broken"));
    EXPECT_FALSE(sink.Contains(engine::LogLevel::Warning, "broken"));
    EXPECT_EQ(sink.Messages(engine::LogLevel::Exception), std::vector<std::string>{"boom"});
  }
  // Built after the three earlier entries, so a count of 1 shows that it starts empty.
  engine::RecordingLogSink later;
  engine::Log::Warning("after");
  EXPECT_EQ(later.Entries().size(), 1u);
  engine::Log::SetConsoleEnabled(true);
}

}  // namespace
