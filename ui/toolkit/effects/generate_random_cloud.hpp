#pragma once
// GenerateRandomCloud: spawns a copy of the cloud template at the world point (0, 8, 0),
// without rotation, first 2 s after it starts and then every 10 s of game time, while its
// object is active. The clouds move by themselves. A spawner without a usable template logs
// once and spawns nothing.

#include <string>

#include "engine/core/engine.hpp"

class GenerateRandomCloud : public engine::Behaviour {
 public:
  static constexpr double kFirstDelay = 2.0;
  static constexpr double kPeriod = 10.0;

  std::string cloudObj;  // template path of the cloud

  // One spawn; reached by the repeating invocation of that name.
  void StartGenerate();

 protected:
  void Start() override;

 private:
  bool warned_ = false;
};
