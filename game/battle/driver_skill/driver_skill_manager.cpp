#include "game/battle/driver_skill/driver_skill_manager.hpp"
