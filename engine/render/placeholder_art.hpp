#pragma once
// Placeholder art: the game ships no images, so a sprite whose file is missing is drawn by a
// deterministic generator keyed by its path. The words of the path choose the shape (planes,
// enemies and bosses, bullets, pickups, icons, panels and buttons, backgrounds), a hash of the
// whole path the colour, so the same path always gives the same pixels.

#include <memory>
#include <string_view>

#include "engine/math/vector.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class PlaceholderKind { Plane, Enemy, Boss, Bullet, Pickup, Icon, Panel, Background, Effect, Generic };

struct PlaceholderArt {
  PlaceholderKind kind = PlaceholderKind::Generic;
  std::shared_ptr<Texture2D> texture;
  // Nine-slice border in pixels (left, bottom, right, top); panels have one.
  Vector4 border;
};

PlaceholderKind ClassifyPlaceholder(std::string_view path);
PlaceholderArt GeneratePlaceholder(std::string_view path);

}  // namespace engine
