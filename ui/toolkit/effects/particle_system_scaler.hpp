#pragma once
// ParticleSystemScaler: holds a particle scale, copied when it starts; no effect at run time.

#include "engine/core/engine.hpp"

class ParticleSystemScaler : public engine::Behaviour {
 public:
  float particlesScale = 1.0f;

  float oldScale() const { return oldScale_; }

 protected:
  void Start() override { oldScale_ = particlesScale; }

 private:
  float oldScale_ = 1.0f;
};
