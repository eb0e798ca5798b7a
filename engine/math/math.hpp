#pragma once
// Everything of the engine's math module in one include.

#include "engine/math/animation_curve.hpp"
#include "engine/math/color.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/matrix.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
