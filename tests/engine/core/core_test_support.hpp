/*
 * Recorder's hooks go through Note into one list, which the tests read and clear through Events(),
 * usually to compare the exact order of calls. CoreTest supplies the engine that makes those calls
 * and empties the list around each test.
 */
#pragma once
// Shared fixtures of the engine core tests: an engine per test and a behaviour that records
// every hook it receives as "<object>.<Hook>".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine::testing {

// The function is inline, so every source file that includes this header shares the same list.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string label = {}) : label_(std::move(label)) {}
  // An object with one recorder can leave the label empty and go by its name; several recorders on
  // one object need labels to be told apart.
  std::string Label() const { return label_.empty() ? gameObject()->name() : label_; }
  void Note(const std::string& hook) const { Events().push_back(Label() + "." + hook); }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordUpdates) Note("FixedUpdate");
  }
  void Update() override {
    if (recordUpdates) Note("Update");
  }
  void LateUpdate() override {
    if (recordUpdates) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }

  // Off by default, so that a frame adds only the lifecycle hooks to the list.
  bool recordUpdates = false;

 private:
  std::string label_;
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Events().clear(); }
  // The engine is destroyed after this runs, so hooks called by its destruction can still add
  // lines; the SetUp of the next test drops them.
  void TearDown() override { Events().clear(); }

  engine::Engine engine_;
  RecordingLogSink log_;
};

}  // namespace engine::testing
