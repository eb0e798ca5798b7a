#include "game/battle/sounds/gaming_sound_controller.hpp"
