/*
 * A repeating timer drives the spawning, and each turn checks again that the object is active and
 * the template exists.
 */
#include "ui/toolkit/effects/generate_random_cloud.hpp"

void GenerateRandomCloud::Start() {
  InvokeRepeating("StartGenerate", kFirstDelay, kPeriod, [this] { StartGenerate(); });
}

void GenerateRandomCloud::StartGenerate() {
  // Tested first, so an inactive spawner does not log either.
  if (!gameObject()->activeInHierarchy()) return;
  if (cloudObj.empty() || !engine::Templates::Contains(cloudObj)) {
    if (!warned_) engine::Log::Error(ToString() + ": no cloud template \"" + cloudObj + "\"; no clouds are spawned");
    warned_ = true;
    return;
  }
  engine::Instantiate(cloudObj, engine::Vector3{0.0f, 8.0f, 0.0f}, engine::Quaternion::Identity());
}
