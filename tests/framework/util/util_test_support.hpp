#pragma once
// Shared fixture of the utility tests: a headless engine and a recording log sink.

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

namespace utiltest {

class EngineTest : public ::testing::Test {
 protected:
  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

// A plain component to host routines.
class Host : public engine::Behaviour {};

}  // namespace utiltest
