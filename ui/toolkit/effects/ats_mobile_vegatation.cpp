/*
 * Pushes the wind to all shaders at once through global colours, computed anew from the clock each
 * frame, so no phase is stored.
 */
#include "ui/toolkit/effects/ats_mobile_vegatation.hpp"

#include <cmath>

#include "engine/render/material.hpp"

namespace Game {
namespace {

engine::Color Waved(engine::Vector4 wind, float s) { return {wind.x * s, wind.y * s, wind.z * s, wind.w}; }

}  // namespace

void AtsMobileVegatation::Start() {
  engine::Shader::SetGlobalColor("_Wind", Waved(Wind, 1.0f));
  engine::Shader::SetGlobalColor("_GrassWind", Waved(Wind, 1.0f));
}

void AtsMobileVegatation::Update() {
  const auto t = static_cast<float>(engine::Time::realtimeSinceStartup());
  // The sine runs from -1 to 1, so the wind reverses; at 0.75 a full swing takes about 8.4 s.
  engine::Shader::SetGlobalColor("_Wind", Waved(Wind, std::sin(t * WindFrequency)));
  engine::Shader::SetGlobalColor("_GrassWind", Waved(Wind, std::sin(t * GrassWindFrequency)));
}

}  // namespace Game
