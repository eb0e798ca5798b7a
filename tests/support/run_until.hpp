#pragma once
// Bounded waiting for work that finishes on another thread (web transfers, worker jobs).

#include <chrono>
#include <thread>

namespace testsupport {

// Calls `step` about once a millisecond until `condition` holds; false if five seconds pass first.
template <typename Condition, typename Step>
bool RunUntil(Condition condition, Step step) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testsupport
