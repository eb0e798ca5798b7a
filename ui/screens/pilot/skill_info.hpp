#pragma once
// ISkillInfo: what the skill detail popup shows of a skill, whichever kind it is: its picture,
// its name and its text. Plane skills (SkillInfo, beside the popup) and pilot skills
// (DriverSkillInfo of the pilot service) both answer it.

#include <memory>
#include <string>

#include "engine/render/sprite.hpp"

namespace UI {

class ISkillInfo {
 public:
  virtual ~ISkillInfo() = default;
  // The skill's picture; none when the atlas lacks it.
  virtual std::shared_ptr<engine::Sprite> Sprite() const = 0;
  virtual std::string Name() const = 0;
  virtual std::string Desc() const = 0;
};

}  // namespace UI
