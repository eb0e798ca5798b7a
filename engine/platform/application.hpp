#pragma once
// The application hooks (OpenURL, Quit and their handlers) are part of engine::Application,
// declared with the rest of it in the core.

#include "engine/core/application.hpp"
