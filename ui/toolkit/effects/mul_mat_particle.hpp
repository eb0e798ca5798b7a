#pragma once
// MulMatParticle: the materials a particle renderer is given while a template is edited. It
// does nothing at run time.

#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"

class MulMatParticle : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::Material>> mats;
};
